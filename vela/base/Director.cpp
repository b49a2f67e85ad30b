/*
 * Runs the frame loop: each step advances time for timers, actions and sounds, delivers queued
 * input, makes a pending scene switch and draws if something was marked. Host input only enters a
 * queue, and replaceScene only records a request, so both take effect at fixed points of a step.
 * Scene switches move one counted reference from the pending slot to the running slot. Drawing
 * swaps two lists, so that each new list can be compared with the one before it. Whole-frame
 * requests stay set until a scene is next drawn.
 */
#include "vela/base/Director.h"

#include <algorithm>
#include <cmath>

#include "vela/2d/Scene.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/2d/Transition.h"
#include "vela/action/ActionManager.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Ref.h"
#include "vela/base/Scheduler.h"
#include "vela/event/EventDispatcher.h"
#include "vela/platform/GLView.h"
#include "vela/render/EdgeFeather.h"
#include "vela/render/TextureCache.h"
#include "vela/text/FontAtlas.h"

namespace vela {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main() still reach the services on their way out.
    static Director* director = new Director();
    return director;
}

// The action manager is an ordinary scheduler update at system priority, so actions advance before
// updates of a higher priority number. Its pointer is also the key under which isStill() leaves it
// out.
Director::Director() {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM,
                               [actions](float dt) { actions->update(dt); });
    _drawList.reserve(1024);
    _lastList.reserve(1024);
}

TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

// The director holds one reference to its view. The new view is retained before the old one is
// released; null just lets go of the old one.
void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size(0, 0);
}
Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2(0, 0);
}

// Zero, negative and NaN factors fail the first test and are ignored.
void Director::setContentScaleFactor(float factor) {
    if (factor > 0.0f && factor != _contentScaleFactor) {
        _contentScaleFactor = factor;
        markRedraw();
    }
}

// The pool is drained last on both paths, so objects autoreleased by updates, input or scene hooks
// last until the step ends.
bool Director::step(float dt) {
    bool drew = false;
    if (_animating && !_ended) {
        _totalTime += dt;
        ++_totalFrames;
        _scheduler->update(dt);
        AudioEngine::update(dt);
        // Touches land at this frame's time, after the update: what they start is first
        // advanced by the next frame, like everything a call-back starts.
        dispatchQueuedTouches();
        // Placed after updates and input, so a replaceScene() called from either takes effect in
        // this same step, once their callbacks have returned.
        if (_nextScene) setNextScene();
        // A transition shows two scenes in turn, so it draws every frame while it runs.
        if (redraw::pending || dynamic_cast<TransitionScene*>(_runningScene)) {
            // Cleared before drawing, so a mark made while the scene is visited or rendered is
            // kept for the next step.
            redraw::pending = false;
            drawScene();
            if (_renderer) _renderer->render(_drawList);
            ++_drawnFrames;
            drew = true;
        }
    } else {
        dispatchQueuedTouches();
    }
    AutoreleasePool::clear();
    return drew;
}

bool Director::isStill() const {
    if (redraw::pending || !_touchQueue.empty() || _nextScene) return false;
    if (dynamic_cast<TransitionScene*>(_runningScene)) return false;
    // The action manager's own update is scheduled all the time, so counting it would mean no
    // frame is ever still. It is excepted here, and hasRunningActions() answers for it instead.
    if (_actionManager->hasRunningActions() || _scheduler->hasWorkEveryFrame(_actionManager)) return false;
    return !AudioEngine::hasFinishWaiting();
}

double Director::getSecondsToNextEvent() const {
    const double timer = _scheduler->getSecondsToNextTimer();
    const double sound = AudioEngine::getSecondsToNextFinish();
    return std::min(timer, sound);
}

// A change either way makes the next frame whole, since the previous list may not describe what
// the host's buffer now holds.
void Director::setBufferKept(bool kept) {
    if (kept == _bufferKept) return;
    _bufferKept = kept;
    _wholeFrameNext = true;
}

// Can be called outside step(); it neither advances time nor clears the redraw mark.
void Director::drawScene() {
    // The list before becomes the one to compare with; its storage is reused for the new one.
    std::swap(_drawList, _lastList);
    // After the swap this list holds values from two draws ago, so colour, size and serial are
    // carried over from the latest one. With serials 7 (latest) and 6 (before it), the swap puts 7
    // in _lastList and the new list becomes 8.
    _drawList.clear();
    _drawList.clearColor = _lastList.clearColor;
    _drawList.frameWidth = _lastList.frameWidth;
    _drawList.frameHeight = _lastList.frameHeight;
    _drawList.serial = _lastList.serial + 1;
    if (_view) {
        _drawList.frameWidth = static_cast<int>(_view->getFrameSize().width);
        _drawList.frameHeight = static_cast<int>(_view->getFrameSize().height);
    }
    if (_runningScene) {
        VisitContext context;
        context.list = &_drawList;
        context.toFrame = _view ? _view->getDesignToFrame() : Affine::identity();
        _runningScene->visit(context, Affine::identity(), 255, Color3B::WHITE);
        if (_view) coverOutsideDesignArea(_view->getDesignArea());
    }
    // A transition's two scenes and its fade change everything, every frame.
    if (!_bufferKept || _wholeFrameNext || dynamic_cast<TransitionScene*>(_runningScene)) {
        _drawList.damage.setWhole();
    } else {
        _damageFinder.find(_lastList, _drawList, _drawList.damage);
    }
    _wholeFrameNext = false;
}

// Beside a portrait area the frame shows only the clear colour, as a phone's screen would end
// there: whatever lies off the area (a HUD parked aside, the ends of the lane strips) is covered.
void Director::coverOutsideDesignArea(const Rect& area) {
    const float frameWidth = static_cast<float>(_drawList.frameWidth);
    const float frameHeight = static_cast<float>(_drawList.frameHeight);
    const Color4B bar = _drawList.clearColor;
    // With a frame 1920 wide and an area from x = 656 to 1264, the bars run from 0 to 656 and from
    // 1264 to 1920. An area as wide as the frame gives two widths of 0, and both are skipped.
    for (const Rect& side : {Rect(0, 0, area.getMinX(), frameHeight),
                             Rect(area.getMaxX(), 0, frameWidth - area.getMaxX(), frameHeight)}) {
        if (side.size.width <= 0.0f) continue;
        const Vec2 corners[4] = {{side.getMinX(), side.getMinY()},
                                 {side.getMaxX(), side.getMinY()},
                                 {side.getMaxX(), side.getMaxY()},
                                 {side.getMinX(), side.getMaxY()}};
        addSolidQuad(_drawList, corners, bar);
    }
}

// With a scene already running this is just a queued replacement. Otherwise the scene enters at
// once, and a director that had ended runs again.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    _ended = false;
    scene->retain();
    _runningScene = scene;
    markRedraw();
    _wholeFrameNext = true;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

// The pending scene is retained until the switch. If several are asked for before it, the last one
// wins and the earlier ones are released.
void Director::replaceScene(Scene* scene) {
    if (!scene || scene == _nextScene) return;
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

// Handles three cases: a transition handing over to its incoming scene, a transition starting, and
// a plain switch. The reference taken by replaceScene() passes to _runningScene without another
// retain.
void Director::setNextScene() {
    markRedraw();
    _wholeFrameNext = true;
    Scene* next = _nextScene;
    // Emptied before any hook runs, so a hook that calls replaceScene() queues a new switch for a
    // later step.
    _nextScene = nullptr;
    Scene* old = _runningScene;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    auto* newTransition = dynamic_cast<TransitionScene*>(next);

    if (oldTransition && next == oldTransition->getInScene()) {
        // The transition is over: its incoming scene is already running and becomes the scene.
        _runningScene = next;  // the reference handed over by replaceScene
        oldTransition->onExit();
        oldTransition->cleanup();
        oldTransition->release();
        _eventDispatcher->setTouchEnabled(true);
        next->onEnterTransitionDidFinish();
        return;
    }
    if (newTransition) {
        // The transition takes the running scene over as its outgoing scene.
        _runningScene = next;
        // The old scene gets no exit calls here, because the transition still shows it. The
        // director's reference is dropped only after the transition has been given the scene.
        newTransition->setOutScene(old);
        if (old) old->release();
        // Touches stay off until one of the other two branches turns them on again.
        _eventDispatcher->setTouchEnabled(false);
        next->onEnter();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    _runningScene = next;
    // Needed when the old scene was a transition cut short by some other scene, which leaves
    // touches off.
    _eventDispatcher->setTouchEnabled(true);
    next->onEnter();
    next->onEnterTransitionDidFinish();
    // Released last, so the old scene still exists while the new one's entrance hooks run.
    if (old) old->release();
}

// Drops the pending scene without entering it. The running slot is emptied before the exit hooks,
// so they see no running scene.
void Director::end() {
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    if (_runningScene) {
        Scene* old = _runningScene;
        _runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    markRedraw();
    _ended = true;
}

// Points are queued as raw frame pixels and converted on delivery, with the view set at that time.
void Director::handleTouchBegin(int id, float x, float y) {
    _touchQueue.push_back({EventTouch::Code::BEGAN, id, x, y});
}
void Director::handleTouchMove(int id, float x, float y) {
    _touchQueue.push_back({EventTouch::Code::MOVED, id, x, y});
}
void Director::handleTouchEnd(int id, float x, float y) {
    _touchQueue.push_back({EventTouch::Code::ENDED, id, x, y});
}
void Director::handleTouchCancel(int id, float x, float y) {
    _touchQueue.push_back({EventTouch::Code::CANCELLED, id, x, y});
}

void Director::handleKeyDown(KeyCode key, int modifiers) {
    if (key == KeyCode::NONE) return;
    // The touch code, id and point are fillers here: deliverTouch() looks at the kind first and
    // returns before reading them.
    _touchQueue.push_back({EventTouch::Code::BEGAN, 0, 0, 0, TouchRecord::Kind::KEY_DOWN, key, modifiers});
}
void Director::handleKeyUp(KeyCode key, int modifiers) {
    if (key == KeyCode::NONE) return;
    _touchQueue.push_back({EventTouch::Code::ENDED, 0, 0, 0, TouchRecord::Kind::KEY_UP, key, modifiers});
}
void Director::handleScroll(float notches) {
    if (notches == 0.0f || !std::isfinite(notches)) return;  // nothing turned, or not a number
    _touchQueue.push_back({EventTouch::Code::MOVED, 0, 0, notches, TouchRecord::Kind::SCROLL});
}

void Director::dispatchQueuedTouches() {
    if (_touchQueue.empty()) return;
    // Input queued by a listener during delivery goes into the other vector, so it waits for the
    // next dispatch and does not disturb this loop.
    _touchBatch.swap(_touchQueue);
    for (const TouchRecord& record : _touchBatch) deliverTouch(record);
    _touchBatch.clear();
}

void Director::deliverTouch(const TouchRecord& record) {
    if (record.kind == TouchRecord::Kind::KEY_DOWN || record.kind == TouchRecord::Kind::KEY_UP) {
        EventKeyboard event(record.key, record.modifiers, record.kind == TouchRecord::Kind::KEY_DOWN);
        _eventDispatcher->dispatchKey(&event);
        return;
    }
    if (record.kind == TouchRecord::Kind::SCROLL) {
        EventMouse event(record.y);
        _eventDispatcher->dispatchMouse(&event);
        return;
    }
    const Vec2 point = _view ? _view->convertFrameToDesign(record.x, record.y) : Vec2(record.x, record.y);
    auto found = std::find_if(_activeTouches.begin(), _activeTouches.end(),
                              [&](Touch* t) { return t->getId() == record.id; });
    if (record.code == EventTouch::Code::BEGAN) {
        if (found != _activeTouches.end()) {
            // A finger that began again without ending: end the old one first.
            Touch* stale = *found;
            _activeTouches.erase(found);
            _eventDispatcher->dispatchTouch(EventTouch::Code::CANCELLED, stale);
            stale->release();
        }
        // Outside the portrait area (the bars of a landscape frame) nothing is there to touch.
        if (_view && !_view->isInDesignArea(record.x, record.y)) return;
        // The list of active touches owns this first reference until the touch ends. A touch that
        // began in the bars is not listed, so its later moves and end are dropped below; one that
        // began inside is followed even when it leaves the area.
        auto* touch = new Touch();
        touch->startAt(record.id, point, _totalTime);
        _activeTouches.push_back(touch);
        _eventDispatcher->dispatchTouch(EventTouch::Code::BEGAN, touch);
        return;
    }
    if (found == _activeTouches.end()) return;  // a move or end of a touch we never saw begin
    Touch* touch = *found;
    touch->setTouchInfo(record.id, point, _totalTime);
    if (record.code == EventTouch::Code::MOVED) {
        _eventDispatcher->dispatchTouch(EventTouch::Code::MOVED, touch);
        return;
    }
    // Ended and cancelled touches both come here. The touch leaves the list before listeners hear
    // of it, and the list's reference keeps it alive until the call returns.
    _activeTouches.erase(std::find(_activeTouches.begin(), _activeTouches.end(), touch));
    _eventDispatcher->dispatchTouch(record.code, touch);
    touch->release();
}

// Order matters: scenes exit and touches are cancelled while listeners are still registered, and
// the pool is drained before the caches are emptied. The view, renderer, animation interval and
// kept-buffer setting stay as they are.
void Director::reset() {
    end();
    for (Touch* t : _activeTouches) {
        _eventDispatcher->dispatchTouch(EventTouch::Code::CANCELLED, t);
        t->release();
    }
    _activeTouches.clear();
    _touchQueue.clear();
    AutoreleasePool::clear();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setTouchEnabled(true);
    AudioEngine::reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    FontAtlas::clearCache();
    // Pointers from an earlier getScheduler() are invalid after this. The action manager survives,
    // but its update went with the old scheduler and must be registered again.
    delete _scheduler;
    _scheduler = new Scheduler();
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM,
                               [actions](float dt) { actions->update(dt); });
    AutoreleasePool::clear();
    _ended = false;
    _animating = true;
    _totalTime = 0.0;
    _totalFrames = 0;
    _drawnFrames = 0;
    _contentScaleFactor = 1.0f;
    _drawList.clear();
    _lastList.clear();
    _wholeFrameNext = true;
    redraw::pending = true;
}

}  // namespace vela
