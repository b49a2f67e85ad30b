#include "vela/2d/Transition.h"

#include "vela/2d/Layer.h"
#include "vela/action/Actions.h"
#include "vela/base/Director.h"

namespace vela {

TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    _duration = duration < 0.0f ? 0.0f : duration;
    scene->retain();
    _inScene = scene;
    return true;
}

void TransitionScene::setOutScene(Scene* scene) {
    if (scene == _outScene) return;
    if (scene) scene->retain();
    if (_outScene) _outScene->release();
    _outScene = scene;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::exitOutScene() {
    if (_outScene && !_outSceneExited) {
        _outSceneExited = true;
        _outScene->onExit();
        _outScene->cleanup();
    }
}

void TransitionScene::finish() {
    if (_finished) return;
    _finished = true;
    exitOutScene();
    // The director swaps the incoming scene in at the end of this frame's update and then
    // runs its entrance hook. A transition that a newer one has taken over as its outgoing
    // scene only shows its end: the newer transition decides what runs next; so does a scene
    // asked for in this same frame before the end came.
    Director* director = Director::getInstance();
    if (director->getRunningScene() == this && !director->hasPendingScene()) director->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    exitOutScene();
    // Left before the director took the incoming scene over (another scene replaced this one,
    // or a newer transition is done with it): the incoming scene leaves too.
    if (_inScene->isRunning() && Director::getInstance()->getRunningScene() != _inScene) {
        _inScene->onExit();
        _inScene->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->_fadeColor = color;
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() {
    if (_layer) _layer->release();
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    if (!_layer) {
        _layer = LayerColor::create(Color4B(_fadeColor, 0));
        _layer->retain();
    }
    const float half = _duration / 2.0f;
    runAction(Sequence::create(
        TargetedAction::create(_layer, FadeTo::create(half, 255)), CallFunc::create([this] {
            _showIn = true;
            markRedraw();
        }),
        TargetedAction::create(_layer, FadeTo::create(half, 0)), CallFunc::create([this] { finish(); })));
}

void TransitionFade::visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
                           const Color3B& parentColor) {
    Scene* shown = _showIn ? _inScene : _outScene;
    if (shown) shown->visit(context, parentToWorld, parentOpacity, parentColor);
    if (_layer) _layer->visit(context, parentToWorld, parentOpacity, parentColor);
}

}  // namespace vela
