// The director: owns the running scene, the scheduler, the action manager and the event
// dispatcher, and turns host frames into updates and drawing.
//
// A host (or a test) calls step(dt) once per frame: the scheduler (and with it every action)
// advances by dt times the time scale, queued touches are delivered (so what they start first
// moves on the next frame), a pending scene switch takes place, and the autorelease pool is
// drained. The scene is drawn into the draw list and handed to the renderer (if any) only when
// something drawn has changed since the last frame drawn (see Redraw.h) or a transition runs; the
// last frame stays on screen otherwise. Each list drawn carries its damage: where it differs from
// the list drawn before it (Damage.h), the whole frame unless the host keeps its buffer. While the
// frame loop is stopped (the app is in the background) step() only delivers input and drains the
// pool: no updates, no actions, no drawing.
//
// A host may skip steps while the director is still (isStill()): nothing moves, nothing is due
// every frame and nothing waits to be drawn, so the frames it skips would change nothing. It
// sleeps until input comes or getSecondsToNextEvent() passes, then steps with the time gone by.
#pragma once

#include <vector>

#include "vela/base/Redraw.h"
#include "vela/event/Event.h"
#include "vela/math/Types.h"
#include "vela/render/DrawList.h"

namespace vela {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
  public:
    static Director* getInstance();

    // --- view and resolution
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }
    // Texture pixels per design point of the chosen artwork (1, 2 or 4).
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // --- frame loop
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // True when the step drew a frame (the host then has a new picture to show).
    bool step(float dt);
    // Seconds advanced by steps while running (before the time scale).
    double getTotalTime() const { return _totalTime; }
    // Steps taken while running, and the frames of them that drew.
    unsigned getTotalFrames() const { return _totalFrames; }
    unsigned getDrawnFrames() const { return _drawnFrames; }

    // Whether the next step, and every step after it until input comes or the next event is due,
    // would change nothing and draw nothing: no action runs, no update or per-frame timer is
    // scheduled, no transition, no queued touch, no scene switch, no sound's end waiting and
    // nothing marked for redrawing.
    bool isStill() const;
    // Seconds until the next timer or sound end in frame time comes due; infinity when none.
    double getSecondsToNextEvent() const;
    // The next step draws even if nothing changed (the window was exposed or resized), and draws
    // the whole frame.
    void setNeedsRedraw() {
        markRedraw();
        _wholeFrameNext = true;
    }

    // --- scenes
    // Shows the first scene at once (it enters and its entrance hook runs).
    void runWithScene(Scene* scene);
    // The switch happens at the next step, after the scheduler has run.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // A scene asked for by replaceScene that the next step will switch to.
    bool hasPendingScene() const { return _nextScene != nullptr; }
    // Ends the running scene and asks the host to quit.
    void end();
    bool isEnded() const { return _ended; }

    // --- services
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    TextureCache* getTextureCache() const;

    // --- drawing
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    void setClearColor(const Color4B& color) {
        if (color != _drawList.clearColor) markRedraw();
        _drawList.clearColor = color;
    }
    // The list built by the latest step (frame pixels, origin bottom-left).
    const DrawList& getDrawList() const { return _drawList; }
    // Builds the draw list from the running scene without advancing time, numbered one past the
    // list before it, with its damage against that list.
    void drawScene();
    // Whether the host's buffer still holds the last frame when the next one is drawn (a
    // preserved back buffer, an offscreen target). Without it (the default) every frame's damage
    // is the whole frame; with it, only a scene change, a transition, a resize, a new clear colour
    // or setNeedsRedraw() are.
    void setBufferKept(bool kept);
    bool isBufferKept() const { return _bufferKept; }

    // --- touches from the host: frame pixels, origin top-left. Queued until the next step.
    void handleTouchBegin(int id, float frameX, float frameY);
    void handleTouchMove(int id, float frameX, float frameY);
    void handleTouchEnd(int id, float frameX, float frameY);
    void handleTouchCancel(int id, float frameX, float frameY);
    // --- keys and the mouse wheel from the host, queued with the touches in the order they came.
    // `modifiers` is a set of KeyModifier bits; `notches` of the wheel are positive away from
    // the player.
    void handleKeyDown(KeyCode key, int modifiers);
    void handleKeyUp(KeyCode key, int modifiers);
    void handleScroll(float notches);
    // Delivers queued touches, keys and wheel turns now (step() does this after the update).
    void dispatchQueuedTouches();

    // Drops every scene, listener, action, timer and cache (tests; the host at exit).
    void reset();

  private:
    Director();
    struct TouchRecord {
        enum class Kind { TOUCH, KEY_DOWN, KEY_UP, SCROLL };
        EventTouch::Code code;
        int id;
        float x, y;  // the touch's point; y is the wheel's notches
        Kind kind = Kind::TOUCH;
        KeyCode key = KeyCode::NONE;
        int modifiers = 0;
    };
    void setNextScene();
    void deliverTouch(const TouchRecord& record);
    void coverOutsideDesignArea(const Rect& area);

    GLView* _view = nullptr;
    float _contentScaleFactor = 1.0f;
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;
    bool _animating = true;
    bool _ended = false;
    double _totalTime = 0.0;
    unsigned _totalFrames = 0;
    unsigned _drawnFrames = 0;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Renderer* _renderer = nullptr;
    DrawList _drawList;
    DrawList _lastList;  // the one drawn before it
    DamageFinder _damageFinder;
    bool _bufferKept = false;
    bool _wholeFrameNext = true;

    std::vector<TouchRecord> _touchQueue;
    std::vector<TouchRecord> _touchBatch;
    std::vector<Touch*> _activeTouches;
};

}  // namespace vela
