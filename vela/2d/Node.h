// The scene-graph node. A parent retains its children; children draw in order of local z,
// then of insertion (a child re-ordered to a new z goes after the others at that z).
// Positions are design points, origin bottom-left; the anchor is a fraction of the content size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vela/base/Redraw.h"
#include "vela/base/Ref.h"
#include "vela/base/Scheduler.h"
#include "vela/math/Affine.h"
#include "vela/math/Types.h"

namespace vela {

class Action;
class ActionManager;
class DrawList;
class EventDispatcher;
class Scene;

// What a visit carries down the graph.
struct VisitContext {
    DrawList* list = nullptr;
    Affine toFrame;  // design points -> framebuffer pixels
};

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;

    // The class name shown by the dump ("Node", "Sprite", "GameScene"...).
    virtual const char* getKind() const { return "Node"; }

    // The construction step run by create(); false makes create() return null.
    virtual bool init() { return true; }

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup: stop the child's actions, timers and listeners (it may be re-added later otherwise).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return _parent; }
    // Children in draw order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The scene this node is in, or null.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set (scenes, layers) the node is placed by its lower-left corner, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) {
        changeTo(_scaleX, scaleX);
        changeTo(_scaleY, scaleY);
    }
    void setScaleX(float s) { changeTo(_scaleX, s); }
    void setScaleY(float s) { changeTo(_scaleY, s); }
    float getScale() const { return _scaleX; }  // meaningful when X and Y agree
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees. Skew X leans the node's y axis (x grows with y), skew Y leans its x axis.
    void setSkewX(float degrees) { changeTo(_skewX, degrees); }
    void setSkewY(float degrees) { changeTo(_skewY, degrees); }
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // Local (node space) -> parent space.
    Affine getNodeToParentTransform() const;
    // Local -> design points of the scene.
    Affine getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // Content rectangle in design points of the scene.
    Rect getWorldBoundingBox() const;

    // --- look
    virtual void setVisible(bool visible) { changeTo(_visible, visible); }
    bool isVisible() const { return _visible; }
    // Visible with every ancestor visible.
    bool isVisibleInWorld() const;

    virtual void setOpacity(uint8_t opacity) { changeTo(_opacity, opacity); }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { changeTo(_color, color); }
    const Color3B& getColor() const { return _color; }
    // When on, children draw with their opacity (colour) multiplied by this node's displayed one.
    void setCascadeOpacityEnabled(bool on) { changeTo(_cascadeOpacity, on); }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { changeTo(_cascadeColor, on); }
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    // The opacity and colour the node is drawn with, cascades applied.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Introspection for the dump: the frame name of a sprite, the text of a label, "" otherwise.
    virtual std::string getDescriptionFrame() const { return std::string(); }
    virtual std::string getDescriptionText() const { return std::string(); }

    // --- life cycle: the node is running while it is in the running scene.
    virtual void onEnter();
    // The entrance hook: the scene has entered and its transition (if any) has finished.
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers
    // Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // --- drawing
    // Draws this node and its children into the context's draw list.
    virtual void visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Draws this node's own content; `world` maps node space to design points.
    virtual void draw(VisitContext& context, const Affine& world, uint8_t opacity, const Color3B& color);

    // Draw order is kept sorted lazily; this is the order the next visit uses.
    void sortAllChildren();

    EventDispatcher* getEventDispatcher() const;
    ActionManager* getActionManager() const;
    Scheduler* getScheduler() const;

  protected:
    // Sets a drawn property; a new value marks the frame for redrawing.
    template <typename T>
    static void changeTo(T& property, const T& value) {
        if (property == value) return;
        property = value;
        markRedraw();
    }
    void insertChild(Node* child, int z);
    // The exit hooks (while running), the cleanup when asked, and no parent; the caller takes
    // the child out of the list and releases it.
    void leaveChild(Node* child, bool cleanup);
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    mutable bool _reorderDirty = false;
    unsigned _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    float _skewX = 0.0f, _skewY = 0.0f;
    bool _ignoreAnchor = false;

    int _localZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    bool _running = false;
    bool _transitionFinished = false;
    bool _updateScheduled = false;
};

// Allocates, runs init() and autoreleases; null when init() fails. For classes whose create()
// takes no arguments: `static GameScene* create() { return vela::createNode<GameScene>(); }`.
template <typename T>
T* createNode() {
    T* node = new T();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace vela
