// Key codes and modifier bits, as hosts report keys to the director.
#pragma once

namespace vela {

// The keys a host reports. Hosts map their own codes onto these; a key that is not here is not
// reported at all.
enum class KeyCode {
    NONE,
    ESCAPE,
    BACKSPACE,
    ENTER,
    SPACE,
    TAB,
    LEFT,
    RIGHT,
    UP,
    DOWN,
    PAGE_UP,
    PAGE_DOWN,
    HOME,
    END,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// Modifier keys held with a key, as a bit set.
namespace KeyModifier {
constexpr int NONE = 0;
constexpr int SHIFT = 1;
constexpr int CTRL = 2;
constexpr int ALT = 4;
constexpr int META = 8;  // the command or system key
}  // namespace KeyModifier

}  // namespace vela
