/*
 * Picks the control that the keyboard acts on and draws a ring around it. Free functions do the
 * geometry and the choice of colour on plain lists of targets; the ring node keeps the state
 * between calls. follow() stores the sorted targets and settles which id has the focus, move()
 * changes that id, and both end in show(), which places and paints the ring or hides it. The focus
 * is held as an id, not an index, so it survives a new list in another order.
 */
#include "game/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "game/ui/Style.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Sprite.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

using vela::Vec2;

namespace {

constexpr float kBoxPadding = 4.0f;  // points between a button and its ring
constexpr float kBoxLine = 2.5f;
// The outline frame is a little larger than the tile it rings.
constexpr float kDiamondGrow = 1.3f;

Vec2 centreOf(const vela::Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

// With duplicate ids the first one counts, so ids have to be unique within a list for the focus to
// reach each target.
int indexOf(const std::vector<FocusTarget>& targets, int id) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].id == id) return static_cast<int>(i);
    return -1;
}

// The nearest target that lies in direction (dx, dy) from `from`, or -1. Along the direction
// counts once, across it twice, so that a target straight ahead beats a nearer one off to the side.
int nearestToward(const std::vector<FocusTarget>& targets, const Vec2& from, float dx, float dy, int skip) {
    int best = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (static_cast<int>(i) == skip) continue;
        const Vec2 d = centreOf(targets[i].rect) - from;
        // (dx, dy) has to be a unit vector along an axis: the dot product then gives the distance
        // ahead in points, and the cross product the distance to the side.
        const float along = d.x * dx + d.y * dy;
        const float across = std::fabs(d.x * dy - d.y * dx);
        // Drops what lies behind or level with the start, such as the neighbours in the same row
        // when the move is up or down.
        if (along <= 0.5f) continue;
        // Going right, a target at offset (100, 0) scores 100 and one at (40, 40) scores 40 + 2 *
        // 40 = 120, so the one straight ahead wins. On a tie the earlier index stays.
        const float score = along + 2.0f * across;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// Compares squared distances, which order the same way as real ones and spare the root. Gives -1
// only for an empty list.
int nearestTo(const std::vector<FocusTarget>& targets, const Vec2& point) {
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Vec2 d = centreOf(targets[i].rect) - point;
        const float distance = d.x * d.x + d.y * d.y;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

FocusMove getFocusMove(const vela::EventKeyboard& key) {
    switch (key.getKeyCode()) {
        case vela::KeyCode::TAB:
            return key.hasModifier(vela::KeyModifier::SHIFT) ? FocusMove::PREVIOUS : FocusMove::NEXT;
        case vela::KeyCode::LEFT:
            return FocusMove::LEFT;
        case vela::KeyCode::RIGHT:
            return FocusMove::RIGHT;
        case vela::KeyCode::UP:
            return FocusMove::UP;
        case vela::KeyCode::DOWN:
            return FocusMove::DOWN;
        default:
            return FocusMove::NONE;
    }
}

void sortInReadingOrder(std::vector<FocusTarget>& targets) {
    // Design points run upward; rows closer than a point are one row.
    std::stable_sort(targets.begin(), targets.end(), [](const FocusTarget& a, const FocusTarget& b) {
        const float ay = a.rect.getMidY();
        const float by = b.rect.getMidY();
        if (std::fabs(ay - by) >= 1.0f) return ay > by;
        return a.rect.getMidX() < b.rect.getMidX();
    });
}

int moveFocus(const std::vector<FocusTarget>& targets, int current, FocusMove move, const Vec2& origin) {
    if (targets.empty()) return -1;
    const int count = static_cast<int>(targets.size());
    const int at = indexOf(targets, current);
    int next = at;
    // A current id that is no longer among the targets counts as no focus, and the move then
    // starts from origin.
    const Vec2 from = at >= 0 ? centreOf(targets[at].rect) : origin;
    auto toward = [&](float dx, float dy) {
        const int found = nearestToward(targets, from, dx, dy, at);
        if (found >= 0) return found;
        // From no focus at all, an arrow that finds nothing that way still shows the ring.
        return at >= 0 ? at : nearestTo(targets, origin);
    };
    switch (move) {
        case FocusMove::NONE:
            return current;
        case FocusMove::NEXT:
            next = at < 0 ? 0 : (at + 1) % count;
            break;
        case FocusMove::PREVIOUS:
            // Adding count keeps the left side of % from going negative: from index 0 of 4
            // targets, (0 + 4 - 1) % 4 = 3, the last one.
            next = at < 0 ? count - 1 : (at + count - 1) % count;
            break;
        case FocusMove::LEFT:
            next = toward(-1, 0);
            break;
        case FocusMove::RIGHT:
            next = toward(1, 0);
            break;
        case FocusMove::UP:
            next = toward(0, 1);
            break;
        case FocusMove::DOWN:
            next = toward(0, -1);
            break;
    }
    // next is a valid index here: the list is not empty, NONE has already returned, and the arrows
    // fall back to the current or the nearest target.
    return targets[next].id;
}

vela::Color3B getRingColor(const std::vector<vela::Color3B>& candidates,
                           const std::vector<vela::Color3B>& under) {
    vela::Color3B best = candidates.empty() ? vela::Color3B() : candidates.front();
    double bestLowest = -1.0;
    for (const vela::Color3B& c : candidates) {
        // With nothing in under, every candidate keeps this starting value; the strict comparison
        // below then leaves the first candidate as the choice, so the order of the candidates
        // matters.
        double lowest = 21.0;
        for (const vela::Color3B& u : under) lowest = std::min(lowest, getContrastRatio(c, u));
        if (lowest > bestLowest) {
            best = c;
            bestLowest = lowest;
        }
    }
    return best;
}

// --- the ring

namespace {

// The colour of the last colour layer or sprite of `node`'s tree drawn at `point`, if any.
void topmostAt(const vela::Node* node, const vela::Vec2& point, const vela::Color3B*& colour) {
    // Sorts a copy, leaving the node's own list as it is. The sort is stable so that children of
    // equal z-order keep their order in the list.
    std::vector<const vela::Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const vela::Node* a, const vela::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    // Each hit overwrites the one before, and a child is tested before its own subtree, so the
    // last match in this walk is the one that remains. An invisible child is skipped with
    // everything below it.
    for (const vela::Node* child : children) {
        if (!child->isVisible()) continue;
        if (dynamic_cast<const vela::LayerColor*>(child) || dynamic_cast<const vela::Sprite*>(child)) {
            // The child's bounding box is in its parent's space, hence the transform of node and
            // not that of the child.
            if (node->getNodeToWorldTransform().applyToRect(child->getBoundingBox()).containsPoint(point))
                colour = &child->getColor();
        }
        topmostAt(child, point, colour);
    }
}

}  // namespace

std::vector<vela::Color3B> getColoursUnder(const vela::Node* root, const vela::Rect& box) {
    std::vector<vela::Color3B> colours;
    // The ring's outline: its corners and the middles of its sides.
    for (float fx : {0.0f, 0.5f, 1.0f}) {
        for (float fy : {0.0f, 0.5f, 1.0f}) {
            // Skips the centre, which the ring goes around. For a box of 100 by 40 at the origin,
            // the eight points left have x of -4, 50 or 104 and y of -4, 20 or 44.
            if (fx == 0.5f && fy == 0.5f) continue;
            const vela::Color3B* colour = nullptr;
            const float w = box.size.width + 2 * kBoxPadding, h = box.size.height + 2 * kBoxPadding;
            topmostAt(root,
                      vela::Vec2(box.getMinX() - kBoxPadding + fx * w, box.getMinY() - kBoxPadding + fy * h),
                      colour);
            if (colour && std::find(colours.begin(), colours.end(), *colour) == colours.end())
                colours.push_back(*colour);
        }
    }
    return colours;
}

KeyFocusRing* KeyFocusRing::create(const vela::Color3B& colour, std::vector<vela::Color3B> palette) {
    auto* ring = new KeyFocusRing();
    ring->_palette = std::move(palette);
    // A failed init may leave the ring without its touch listener, which is why the destructor
    // checks for null.
    if (!ring->initWithColor(colour)) {
        delete ring;
        return nullptr;
    }
    ring->autorelease();
    return ring;
}

KeyFocusRing::~KeyFocusRing() {
    if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

bool KeyFocusRing::initWithColor(const vela::Color3B& colour) {
    if (!vela::Node::init()) return false;
    setName("keyFocus");
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setVisible(false);

    _colour = colour;
    _diamond = vela::Sprite::createWithSpriteFrameName("Border.png");
    _diamond->setName("keyFocusDiamond");
    addChild(_diamond);
    for (vela::LayerColor*& edge : _edges) {
        // The size of 1 by 1 is a placeholder: show() sizes the edges for each target that gets a
        // box.
        edge = vela::LayerColor::create(vela::Color4B(colour, 255), 1, 1);
        addChild(edge);
    }
    paint(colour);

    // Any touch hides the ring and lets the touch go on to whatever it was for.
    _touchListener = vela::EventListenerTouchOneByOne::create();
    // Our own reference keeps the listener alive between onExit(), which takes it off the
    // dispatcher, and a later onEnter(), which adds it again. The destructor releases it.
    _touchListener->retain();
    _touchListener->onTouchBegan = [this](vela::Touch*, vela::Event*) {
        // Hiding alone would not last: the next follow() would show the ring again while _active
        // is set.
        _active = false;
        setVisible(false);
        return false;
    };
    return true;
}

void KeyFocusRing::paint(const vela::Color3B& colour) {
    _diamond->setColor(colour);
    for (vela::LayerColor* edge : _edges) edge->setColor(colour);
}

vela::Color3B KeyFocusRing::getRingColour() const {
    return _diamond->getColor();
}

void KeyFocusRing::onEnter() {
    vela::Node::onEnter();
    if (!_touchListener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void KeyFocusRing::onExit() {
    getEventDispatcher()->removeEventListener(_touchListener);
    vela::Node::onExit();
}

// The pointer leads into _targets and is good only until follow() replaces that list. Null when
// the focused id is not in it.
const FocusTarget* KeyFocusRing::focused() const {
    const int at = indexOf(_targets, _focusId);
    return at >= 0 ? &_targets[at] : nullptr;
}

void KeyFocusRing::follow(int context, std::vector<FocusTarget> targets) {
    // Returns before the context, the focus id or the last centre is touched, so the ring finds
    // its place again when targets come back.
    if (targets.empty()) {
        setVisible(false);
        return;
    }
    sortInReadingOrder(targets);
    if (context != _context) {
        // The place of the current context lives in the members and goes into the map only when
        // another context takes over. A _context of -1 means that none has been followed yet, so
        // there is nothing to keep.
        if (_context >= 0) _places[_context] = {_focusId, _lastCentre, _hasLastCentre};
        const Place place = _places.count(context) ? _places[context] : Place();
        _focusId = place.focusId;
        _lastCentre = place.centre;
        _hasLastCentre = place.hasCentre;
        _context = context;
    }
    _targets = std::move(targets);
    // The id is gone, or this context is new. With a remembered centre the nearest target takes
    // over; otherwise index 0, the first in reading order. This happens even while the ring is
    // inactive, so a later activation finds a focus already chosen.
    if (!focused()) {
        const int at = _hasLastCentre ? nearestTo(_targets, _lastCentre) : 0;
        _focusId = _targets[std::max(at, 0)].id;
    }
    show();
}

void KeyFocusRing::takeFocusFrom(const KeyFocusRing& old) {
    _active = old._active;
    _context = old._context;
    _focusId = old._focusId;
    // Centres measured in the old frame would point to the wrong spot in this one. Without them an
    // id that is missing from the new targets gives way to the first target.
    _hasLastCentre = false;
    _places.clear();
    for (const auto& [context, place] : old._places) _places[context] = {place.focusId, {}, false};
}

void KeyFocusRing::forgetContext(int context) {
    _places.erase(context);
    // Erasing the map entry is not enough for the current context, whose live place is in the
    // members.
    if (context == _context) {
        _focusId = -1;
        _hasLastCentre = false;
    }
}

void KeyFocusRing::move(FocusMove how, const Vec2& origin) {
    // A focus id that is not among the targets is passed as -1, so that the move starts from
    // origin.
    _focusId = moveFocus(_targets, focused() ? _focusId : -1, how, origin);
    show();
}

void KeyFocusRing::show() {
    const FocusTarget* target = focused();
    if (!_active || !target) {
        setVisible(false);
        return;
    }
    const vela::Rect& r = target->rect;
    // Recorded only while the ring is shown; follow() uses it to find the nearest target once the
    // focused one has gone.
    _lastCentre = centreOf(r);
    _hasLastCentre = true;
    // The ring lies in the scene's space, whose points are world points.
    setPosition(_lastCentre);
    // Repainted at each show, since the previous target may have had other colours under it.
    paint(target->under.empty() || _palette.empty() ? _colour : getRingColor(_palette, target->under));
    _diamond->setVisible(target->diamond);
    for (vela::LayerColor* edge : _edges) edge->setVisible(!target->diamond);
    if (target->diamond) {
        // The content size is the target's own rect, so the bounding box fits the tile while the
        // frame sprite reaches beyond it.
        setContentSize(r.size);
        const vela::Size frame = _diamond->getContentSize();
        if (frame.width > 0 && frame.height > 0) {
            // A tile 100 wide with a frame image 200 wide gives a scale of 100 * 1.3 / 200 = 0.65.
            // The check above avoids a division by zero.
            _diamond->setScaleX(r.size.width * kDiamondGrow / frame.width);
            _diamond->setScaleY(r.size.height * kDiamondGrow / frame.height);
        }
        _diamond->setPosition(r.size.width / 2, r.size.height / 2);
    } else {
        const float w = r.size.width + 2 * kBoxPadding;
        const float h = r.size.height + 2 * kBoxPadding;
        setContentSize(vela::Size(w, h));
        // Bottom, top, left and right bars, measured from the ring's lower left corner. A target
        // of 100 by 40 gives a ring of 108 by 48, with the right bar starting at x = 105.5 and the
        // top one at y = 45.5.
        const vela::Rect sides[4] = {{0, 0, w, kBoxLine},
                                     {0, h - kBoxLine, w, kBoxLine},
                                     {0, 0, kBoxLine, h},
                                     {w - kBoxLine, 0, kBoxLine, h}};
        for (int i = 0; i < 4; ++i) {
            _edges[i]->setPosition(sides[i].origin);
            _edges[i]->setContentSize(sides[i].size);
        }
    }
    setVisible(true);
}
