// The game's music and sound effects, synthesised from a few simple voices.
#pragma once

#include "tools/sound/OggWriter.h"

namespace sound {

constexpr int kRate = 44100;

// Peak levels, as shares of full scale. The game plays the music at full volume and may lay any
// of the effects over it at once; together they stay below full scale, so the mix never clips.
// The music sits under the effects, which must be heard over it.
constexpr double kMusicPeak = 0.30;
constexpr double kButtonPeak = 0.17;
constexpr double kMovePeak = 0.18;
constexpr double kFinishPeak = 0.25;
static_assert(kMusicPeak + kButtonPeak + kMovePeak + kFinishPeak <= 0.9,
              "room for the encoder's overshoot");

// A calm stereo piece whose end runs straight into its start: every note that rings past
// the end is folded back onto the beginning, so it loops without a seam.
Pcm music();
// Short mono effects.
Pcm buttonEffect();
Pcm moveEffect();
Pcm finishEffect();

}  // namespace sound
