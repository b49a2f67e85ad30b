// Keyboard focus: which control Enter and Space press, shown as a ring, and how Tab, Shift+Tab
// and the arrows move it over a screen's targets (blocks that can move, a pop-up's buttons, the
// levels of a set).
//
// The ring is a node named "keyFocus" whose bounding box is centred on the target it marks. It
// comes with the first key press (activate()) and goes with the next touch anywhere on the
// screen; the scene asks it to follow whenever what can be focused changes (follow()). While the
// scene's input is off the scene passes no targets, so the ring is hidden and comes back where it
// was once input returns.
#pragma once

#include <map>
#include <vector>

#include "vela/2d/Node.h"
#include "vela/math/Types.h"

namespace vela {
class EventKeyboard;
class EventListenerTouchOneByOne;
class LayerColor;
class Sprite;
}  // namespace vela

struct FocusTarget {
    int id = -1;           // the scene's own key for it: a tile index, a button's place in its menu
    vela::Rect rect;       // world design points
    bool diamond = false;  // a block or level tile, ringed by its outline; else a box around it
    // What the ring lies on where that is not the scene's background (a pop-up's bands): the ring
    // then takes the colour of its palette that reads best on these.
    std::vector<vela::Color3B> under;
};

enum class FocusMove { NONE, NEXT, PREVIOUS, LEFT, RIGHT, UP, DOWN };

// The focus move a key asks for: Tab, Shift+Tab and the four arrows; NONE for any other key.
FocusMove getFocusMove(const vela::EventKeyboard& key);

// Reading order: top row first (on screen), then left to right.
void sortInReadingOrder(std::vector<FocusTarget>& targets);

// Where `move` leads from the target `current` (an id among `targets`, in reading order).
// NEXT and PREVIOUS step through them and wrap; an arrow goes to the nearest target whose centre
// lies that way (straight lines weigh more than slants), and stays put when none does. Without a
// current target the move starts from `origin`: an arrow to the nearest target that way from it,
// NEXT to the first, PREVIOUS to the last. -1 when there are no targets.
int moveFocus(const std::vector<FocusTarget>& targets, int current, FocusMove move, const vela::Vec2& origin);

// Of `candidates`, the colour that reads best against every colour of `under` (the background
// and what the ring goes around): the highest of the lowest contrast ratios.
vela::Color3B getRingColor(const std::vector<vela::Color3B>& candidates,
                           const std::vector<vela::Color3B>& under);

// What a ring drawn around `box` (world points) lies on: the colours of the topmost visible colour
// layers and sprites of `root`'s tree along its outline.
std::vector<vela::Color3B> getColoursUnder(const vela::Node* root, const vela::Rect& box);

class KeyFocusRing : public vela::Node {
  public:
    // `colour` draws the ring; over a target with colours of its own `under`, the colour of
    // `palette` that reads best on them. A tile's ring is the tile outline frame "Border.png".
    static KeyFocusRing* create(const vela::Color3B& colour, std::vector<vela::Color3B> palette = {});
    const char* getKind() const override { return "KeyFocusRing"; }

    // A key was pressed: the ring shows from now on, until the next touch.
    void activate() { _active = true; }
    bool isActive() const { return _active; }

    // What the scene offers now: `context` tells screens apart (a pop-up's buttons, the board...);
    // targets in any order. Keeps the focus on its target when it is still there, else takes the
    // one nearest to where the ring was in that context, or the first; hides the ring when
    // inactive or without targets (and keeps its place for when they come back).
    void follow(int context, std::vector<FocusTarget> targets);
    // The next follow() of `context` starts from its first target (a pop-up opened again).
    void forgetContext(int context);
    // Moves the focus by a key over the targets last given to follow().
    void move(FocusMove move, const vela::Vec2& origin);
    // The focused target's id, -1 when the ring is hidden.
    int getFocusId() const { return isVisible() ? _focusId : -1; }
    // Focus on `id` of the current context at the next follow() (a block's cell after it moves).
    void setFocusId(int id) { _focusId = id; }
    int getContext() const { return _context; }
    // The colour the ring is drawn in now.
    vela::Color3B getRingColour() const;
    // Carries the focus of `old` over to this ring, of a scene built again for a new frame: whether
    // it shows and what it marks in each context (the places it was at are of the old frame).
    void takeFocusFrom(const KeyFocusRing& old);

    void onEnter() override;
    void onExit() override;

  private:
    KeyFocusRing() = default;
    ~KeyFocusRing() override;
    bool initWithColor(const vela::Color3B& colour);
    void paint(const vela::Color3B& colour);
    void show();
    const FocusTarget* focused() const;

    struct Place {
        int focusId = -1;
        vela::Vec2 centre;
        bool hasCentre = false;
    };
    vela::Color3B _colour;
    std::vector<vela::Color3B> _palette;
    bool _active = false;
    int _context = -1;
    int _focusId = -1;
    vela::Vec2 _lastCentre;
    bool _hasLastCentre = false;
    std::map<int, Place> _places;  // where the focus was in the contexts left
    std::vector<FocusTarget> _targets;
    vela::Sprite* _diamond = nullptr;
    vela::LayerColor* _edges[4] = {};
    vela::EventListenerTouchOneByOne* _touchListener = nullptr;
};
