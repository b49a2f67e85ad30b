/*
 * Translates SDL's key and wheel events and passes them to the running game through keyGame and
 * wheelGame. The result of handleKeyInput says whether the event was of a kind handled here, not
 * whether the game received anything: repeats, unmapped keys and wheel events without vertical
 * movement are taken and dropped.
 */
#include "hosts/desktop/KeyInput.h"

#include "hosts/common/GameHost.h"

namespace lanes::desktop {

vela::KeyCode keyCodeFor(SDL_Keycode key) {
    using vela::KeyCode;
    // SDL's letter codes run in ASCII order, so the offset carries over: SDLK_c is 2 past SDLK_a
    // and gives A + 2. This needs the game's letter codes to be consecutive too.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a device's back button
            return KeyCode::ESCAPE;
        case SDLK_BACKSPACE:
            return KeyCode::BACKSPACE;
        // Both return keys and the keypad's Enter become one code, so the game can't tell them
        // apart.
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return KeyCode::ENTER;
        case SDLK_SPACE:
            return KeyCode::SPACE;
        case SDLK_TAB:
            return KeyCode::TAB;
        case SDLK_LEFT:
            return KeyCode::LEFT;
        case SDLK_RIGHT:
            return KeyCode::RIGHT;
        case SDLK_UP:
            return KeyCode::UP;
        case SDLK_DOWN:
            return KeyCode::DOWN;
        case SDLK_PAGEUP:
            return KeyCode::PAGE_UP;
        case SDLK_PAGEDOWN:
            return KeyCode::PAGE_DOWN;
        case SDLK_HOME:
            return KeyCode::HOME;
        case SDLK_END:
            return KeyCode::END;
        default:
            return KeyCode::NONE;
    }
}

int keyModifiersFor(Uint16 modifiers) {
    int bits = vela::KeyModifier::NONE;
    // Each SDL mask covers the left and right key, so either one sets the bit. Lock keys such as
    // Caps Lock are left out.
    if (modifiers & KMOD_SHIFT) bits |= vela::KeyModifier::SHIFT;
    if (modifiers & KMOD_CTRL) bits |= vela::KeyModifier::CTRL;
    if (modifiers & KMOD_ALT) bits |= vela::KeyModifier::ALT;
    if (modifiers & KMOD_GUI) bits |= vela::KeyModifier::META;
    return bits;
}

bool handleKeyInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return true;
            const vela::KeyCode key = keyCodeFor(event.key.keysym.sym);
            if (key != vela::KeyCode::NONE) {
                // Press and release share this path, and the last argument tells them apart.
                host::keyGame(key, keyModifiersFor(event.key.keysym.mod), event.type == SDL_KEYDOWN);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // SDL counts away from the user as positive, as the game does, unless the system
            // turns it round ("natural" scrolling), which SDL says.
            float notches = static_cast<float>(event.wheel.y);
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // A purely sideways turn has y at 0 and makes no call. A flipped y of 2 reaches the
            // game as -2.
            if (notches != 0.0f) host::wheelGame(notches);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace lanes::desktop
