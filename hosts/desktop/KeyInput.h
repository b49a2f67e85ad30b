// The keyboard and the mouse wheel of the window, as the game's keys and wheel turns.
#pragma once

#include <SDL.h>

#include "vela/event/KeyCode.h"

namespace lanes::desktop {

// The game's code for an SDL key, KeyCode::NONE for keys the game has no use for.
vela::KeyCode keyCodeFor(SDL_Keycode key);
// The game's modifier bits for SDL's.
int keyModifiersFor(Uint16 modifiers);

// Hands a key or wheel event to the game; false for any other event. The system's repeats of a
// held key are left out: one press is one action.
bool handleKeyInput(const SDL_Event& event);

}  // namespace lanes::desktop
