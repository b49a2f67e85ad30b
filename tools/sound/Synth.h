// The game's music and sound effects, synthesised from a few simple voices.
#pragma once

#include "tools/sound/OggWriter.h"

namespace sound {

constexpr int kRate = 44100;

// A calm stereo piece whose end runs straight into its start: every note that rings past
// the end is folded back onto the beginning, so it loops without a seam.
Pcm music();
// Short mono effects.
Pcm buttonEffect();
Pcm moveEffect();
Pcm finishEffect();

}  // namespace sound
