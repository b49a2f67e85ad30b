/*
 * Keeps a tree of retained nodes, places them with affine transforms and draws them back to front.
 * Adding a child to a running parent, or removing it, fires the enter and exit hooks, which resume
 * or pause the node's timers and actions in the services shared through the director. Property
 * setters only store a value and mark the frame for redrawing; transforms, displayed colours and
 * draw order are worked out when asked for or during a visit. visit() goes from parent to child,
 * handing down the world transform, opacity and colour.
 */
#include "vela/2d/Node.h"

#include <cmath>

#include "vela/2d/Scene.h"
#include "vela/action/Action.h"
#include "vela/action/ActionManager.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/event/EventDispatcher.h"

namespace vela {

namespace {
// One counter serves all nodes, so a larger number means a later arrival; it breaks ties between
// siblings of equal z.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

Node* Node::create() {
    return createNode<Node>();
}

Node::Node() : _orderOfArrival(nextOrderOfArrival()) {}

Node::~Node() {
    // A child that something else retains outlives this node, so its back pointer is cleared
    // before the release.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* director = Director::getInstance();
    // The update timer's lambda captures this node, so the director's services must drop their
    // entries before its memory goes.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

// --- hierarchy

void Node::addChild(Node* child) {
    // Passing the child's own z keeps a value set before the add. A null child goes through as 0
    // so that the overload below logs it.
    addChild(child, child ? child->_localZOrder : 0);
}

// The other overloads end here through a virtual call, so a subclass overriding this one also sees
// their adds.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("vela: addChild with a null child ignored");
        return;
    }
    // A node has one parent at a time: remove it from the old one before adding it elsewhere.
    if (child->_parent) {
        log("vela: addChild of a node that already has a parent ignored");
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

// Appends the child and leaves sorting to the next visit or getChildren(). The hooks come last,
// when the child is linked and its z is set, so onEnter() can use its parent. If this node's
// transition has not finished yet, the child gets that hook later, with its siblings.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    _children.push_back(child);
    _reorderDirty = true;
    markRedraw();
    if (_running) {
        child->onEnter();
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

// The exit hooks and the cleanup run while the parent pointer is still set, so overrides can reach
// the parent. Without cleanup, the timers and actions stay paused and resume if the child enters
// again.
void Node::leaveChild(Node* child, bool cleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    markRedraw();
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    leaveChild(child, cleanup);
    _children.erase(_children.begin() + static_cast<long>(index));
    // This may be the last reference, so the child must not be used after it.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i] == child) {
            detachChild(child, i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) {
        // Taking the last child each time avoids shifting the rest of the list.
        Node* child = _children.back();
        leaveChild(child, cleanup);
        _children.pop_back();
        child->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node may be gone when the call returns.
    if (_parent) _parent->removeChild(this, cleanup);
}

const std::vector<Node*>& Node::getChildren() const {
    // The sort changes only the order of the list, not its members, so it is done lazily even
    // through a const node.
    const_cast<Node*>(this)->sortAllChildren();
    return _children;
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    // Insertion sort: stable, no allocation, and cheap on the nearly sorted lists we keep.
    for (size_t i = 1; i < _children.size(); ++i) {
        Node* node = _children[i];
        size_t j = i;
        // Moves larger siblings up until the node's slot is found. With z 0, 1, 0 in order of
        // arrival, the third node passes the z 1 node and stops behind the first, which arrived
        // earlier.
        while (j > 0 && (_children[j - 1]->_localZOrder > node->_localZOrder ||
                         (_children[j - 1]->_localZOrder == node->_localZOrder &&
                          _children[j - 1]->_orderOfArrival > node->_orderOfArrival))) {
            _children[j] = _children[j - 1];
            --j;
        }
        _children[j] = node;
    }
    _reorderDirty = false;
}

// Looks at direct children only. When several share the tag, the first in the stored list wins,
// and that list may not be in draw order yet.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    // The topmost ancestor counts only if it is a Scene; a detached subtree gives null.
    return const_cast<Scene*>(dynamic_cast<const Scene*>(node));
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again returns early and so keeps the node's place among its siblings; a
    // new z takes a fresh arrival number.
    if (z == _localZOrder) return;
    _localZOrder = z;
    _orderOfArrival = nextOrderOfArrival();
    if (_parent) _parent->_reorderDirty = true;
    markRedraw();
}

// --- geometry

void Node::setPosition(const Vec2& position) {
    changeTo(_position, position);
}
void Node::setAnchorPoint(const Vec2& anchor) {
    changeTo(_anchorPoint, anchor);
}
void Node::setContentSize(const Size& size) {
    changeTo(_contentSize, size);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    changeTo(_ignoreAnchor, ignore);
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

// Builds the matrix that puts the anchor point exactly on the position, so scale and skew act
// around the anchor. For position (200, 100), size 100 by 40, anchor (0.5, 0.5) and scale 2, the
// anchor is (50, 20) and the translation is (200 - 100, 100 - 40) = (100, 60).
Affine Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x;
    float y = _position.y;
    // Adding the unscaled anchor cancels its subtraction below at scale 1, so the lower-left
    // corner lands on the position; scaling still happens around the anchor.
    if (_ignoreAnchor) {
        x += anchor.x;
        y += anchor.y;
    }
    Affine m;
    m.a = _scaleX;
    m.d = _scaleY;
    if (_skewX != 0.0f || _skewY != 0.0f) {
        // scale * skew, skew first: x' = x + tan(skewX) y, y' = tan(skewY) x + y.
        m.b = _scaleY * std::tan(_skewY * kDegToRad);
        m.c = _scaleX * std::tan(_skewX * kDegToRad);
    }
    m.tx = x - (m.a * anchor.x + m.c * anchor.y);
    m.ty = y - (m.b * anchor.x + m.d * anchor.y);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine m = getNodeToParentTransform();
    // Each ancestor multiplies on the left, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = _parent; p; p = p->_parent) m = p->getNodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- look

bool Node::isVisibleInWorld() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

// Climbs only while the parent cascades, with the same truncating arithmetic as visit(): 128 under
// a displayed 128 gives 128 * 128 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (_parent && _parent->_cascadeOpacity)
        return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
    return _opacity;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColor) {
        const Color3B p = _parent->getDisplayedColor();
        return {static_cast<uint8_t>(_color.r * p.r / 255), static_cast<uint8_t>(_color.g * p.g / 255),
                static_cast<uint8_t>(_color.b * p.b / 255)};
    }
    return _color;
}

// --- life cycle

void Node::onEnter() {
    _running = true;
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onEnter();
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

void Node::onEnterTransitionDidFinish() {
    _transitionFinished = true;
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    // Indexing with a fresh size test stays in bounds if a hook changes the list, where iterators
    // would be invalidated.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    _running = false;
    _transitionFinished = false;
    // Paused, not removed, so onEnter() can resume them; cleanup() is what drops them.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->cleanup();
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running starts paused, and onEnter() resumes it.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers

void Node::scheduleUpdate() {
    // The lambda calls the virtual update(), so a subclass only has to override that method.
    getScheduler()->scheduleUpdate(this, 0, [this](float dt) { update(dt); });
    if (!_running) getScheduler()->pauseTarget(this);
    _updateScheduled = true;
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
    _updateScheduled = false;
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !_running,
                             key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero repeats means a single call, made after the delay.
    getScheduler()->schedule(std::move(callback), this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
    _updateScheduled = false;
    // Pauses again after the removal, keeping the rule that a node outside the running scene is
    // paused in the scheduler.
    if (!_running) getScheduler()->pauseTarget(this);
}

// --- drawing

void Node::visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // A hidden node hides its whole subtree, since the children are visited only from here.
    if (!_visible) return;
    const Affine world = parentToWorld * getNodeToParentTransform();
    const uint8_t opacity = static_cast<uint8_t>(_opacity * parentOpacity / 255);
    const Color3B color(static_cast<uint8_t>(_color.r * parentColor.r / 255),
                        static_cast<uint8_t>(_color.g * parentColor.g / 255),
                        static_cast<uint8_t>(_color.b * parentColor.b / 255));
    // With cascading off, children get full opacity and white, which leave their own values
    // unchanged in the products above; ancestors' values stop here too.
    const uint8_t childOpacity = _cascadeOpacity ? opacity : 255;
    const Color3B childColor = _cascadeColor ? color : Color3B::WHITE;
    // Must come before the loops: the first one stops at the first child whose z is not negative,
    // which splits the list correctly only when it is sorted.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(context, world, childOpacity, childColor);
    // The node's own content goes between the two groups: children at z -1 lie behind it, those at
    // 0 and 2 in front.
    draw(context, world, opacity, color);
    for (; i < _children.size(); ++i) _children[i]->visit(context, world, childOpacity, childColor);
}

void Node::draw(VisitContext&, const Affine&, uint8_t, const Color3B&) {}

}  // namespace vela
