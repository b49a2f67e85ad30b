#include "game/app/GameApplication.h"

#include <algorithm>
#include <memory>

#include "game/app/GameAssets.h"
#include "game/scenes/EditorScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/state/GameManager.h"
#include "vela/2d/Scene.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/2d/Transition.h"
#include "vela/action/ActionManager.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/base/Scheduler.h"
#include "vela/event/EventDispatcher.h"
#include "vela/io/FileUtils.h"
#include "vela/platform/GLView.h"
#include "vela/render/TextureCache.h"

namespace {

constexpr float kDesignWidth = 320.0f;
constexpr float kDesignHeight = 480.0f;

// A function-local static is built on first use, so the slot is ready even if another file's
// static initialiser asks for the application.
std::unique_ptr<GameApplication>& instanceSlot() {
    static std::unique_ptr<GameApplication> slot;
    return slot;
}

}  // namespace

const GameApplication::ScreenResource GameApplication::smallResource = {vela::Size(320, 480), "iphone"};
const GameApplication::ScreenResource GameApplication::mediumResource = {vela::Size(640, 1334), "ipad"};
const GameApplication::ScreenResource GameApplication::largeResource = {vela::Size(1280, 1920), "ipadhd"};

GameApplication* GameApplication::createInstance() {
    // The old object goes first, so that the base class's current application is the new one.
    instanceSlot().reset();
    instanceSlot() = std::make_unique<GameApplication>();
    return instanceSlot().get();
}

void GameApplication::destroyInstance() {
    instanceSlot().reset();
}

void GameApplication::initGLContextAttrs() {
    vela::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    vela::GLView::setGLContextAttrs(attrs);
}

// A height of 1334 stays medium and 1335 goes large; 480 stays small and 481 goes medium.
const GameApplication::ScreenResource& GameApplication::resourceForFrameHeight(float height) {
    // The thresholds are the heights of the smaller artworks: a frame exactly that high keeps it.
    if (height > mediumResource.size.height) return largeResource;
    if (height > smallResource.size.height) return mediumResource;
    return smallResource;
}

float GameApplication::contentScaleFactorFor(const ScreenResource& resource) {
    // The smaller ratio wins, which matters where the artwork's shape differs from the design's:
    // medium gives min(1334 / 480, 640 / 320) = min(2.78, 2) = 2. Small and large have equal
    // ratios, 1 and 4.
    return std::min(resource.size.height / kDesignHeight, resource.size.width / kDesignWidth);
}

bool GameApplication::applicationDidFinishLaunching() {
    vela::Director* director = vela::Director::getInstance();
    vela::GLView* view = director->getOpenGLView();
    if (!view) {
        view = vela::GLView::create("Lanes");
        director->setOpenGLView(view);
    }

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->getScheduler()->setTimeScale(1.0f);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, vela::ResolutionPolicy::FIXED_WIDTH);

    const vela::Size frame = view->getFrameSize();
    vela::log("siz %f %f", frame.width, frame.height);

    const ScreenResource& resource = resourceForFrameHeight(frame.height);
    director->setContentScaleFactor(contentScaleFactorFor(resource));

    vela::FileUtils* files = vela::FileUtils::getInstance();
    files->setSearchPaths({resource.directory});

    supplyAtlasKeyPart(0);
    vela::log("ScaleFactor %f\n", director->getContentScaleFactor());
    vela::log("SearchPath: %s", files->getSearchPaths().front().c_str());

    GameManager::getInstance();
    supplyAtlasKeyPart(1);
    GameManager::getInstance()->setAssetDirectory(resource.directory);
    loadAssets();
    // Only a frame too flat for the layout is narrowed to a portrait area; the rest keep their
    // whole width (the rule lives with the layout it measures; the view applies it).
    view->setLeastDesignHeight(GameScene::getLeastFittingHeight());

    director->runWithScene(GameScene::createScene());
    rebuildOnLateProgress();
    return true;
}

// A host may answer the progress load after the first scene was built on a new game (a frame
// later, say). While that scene has taken no input yet, it is built again on the loaded level;
// once the player has had it, it stays, credits its own level, and the next scene follows the
// loaded progress.
void GameApplication::rebuildOnLateProgress() {
    auto* dispatcher = vela::Director::getInstance()->getEventDispatcher();
    dispatcher->removeCustomEventListeners(kEventProgressLoaded);
    dispatcher->addCustomEventListener(kEventProgressLoaded, [](vela::EventCustom*) {
        vela::Director* director = vela::Director::getInstance();
        auto* shown = dynamic_cast<GameScene*>(director->getRunningScene());
        const int current = GameManager::getInstance()->getCurLvlIdx();
        // An endless or shared level on the board is not the table's current level.
        if (!shown || shown->getPlayKind() != PlayKind::Table) return;
        if (shown->hasOpenedInput() || shown->getLevelIdx() == current) return;
        vela::log("GameApplication: progress arrived after the first scene; rebuilt on level %d\n", current);
        if (vela::Scene* scene = GameScene::createScene()) director->replaceScene(scene);
    });
}

namespace {

// A scene on its way out (a solved level, a chosen level) is not laid out again: the one it
// goes to is built for the new frame.
bool isLeaving(vela::Scene* scene) {
    if (auto* play = dynamic_cast<GameScene*>(scene)) return play->isLeaving();
    if (auto* levels = dynamic_cast<LevelSelectionScene*>(scene)) return levels->isLeaving();
    return false;
}

// The running scene built again for the view's new size, holding what the player had: the old
// one has finished what was under way first, so what it holds is at rest. A scene still fading
// in holds nothing yet and is simply built again.
vela::Scene* rebuiltScene(vela::Scene* shown, bool fresh) {
    if (fresh) {
        if (dynamic_cast<LevelSelectionScene*>(shown)) return LevelSelectionScene::createScene();
        if (dynamic_cast<EditorScene*>(shown)) return EditorScene::createScene();
        return GameScene::createScene();
    }
    if (auto* levels = dynamic_cast<LevelSelectionScene*>(shown)) return LevelSelectionScene::createLike(*levels);
    if (auto* editor = dynamic_cast<EditorScene*>(shown)) return EditorScene::createLike(*editor);
    if (auto* play = dynamic_cast<GameScene*>(shown)) return GameScene::createLike(*play);
    return GameScene::createScene();
}

// Whether a resource directory holds the sheets (a browser may not have fetched another class).
bool hasArtwork(const char* directory) {
    return vela::FileUtils::getInstance()->isFileExistIn(directory, "UI.plist");
}

}  // namespace

bool GameApplication::applicationDidChangeFrameSize(float width, float height) {
    vela::Director* director = vela::Director::getInstance();
    vela::GLView* view = director->getOpenGLView();
    vela::Scene* shown = director->getRunningScene();
    if (!view || !shown) return true;
    auto* fade = dynamic_cast<vela::TransitionFade*>(shown);
    if (fade) {
        shown = fade->getInScene();
    } else {
        if (isLeaving(shown)) return false;
        // A slide, a hint replay, a pop-up on its way: all of it at its end now.
        director->getActionManager()->finishEndingActions();
        if (director->hasPendingScene() || isLeaving(shown)) return false;
    }

    view->setFrameSize(width, height);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, vela::ResolutionPolicy::FIXED_WIDTH);
    vela::log("siz %f %f", width, height);

    const ScreenResource& resource = resourceForFrameHeight(height);
    vela::FileUtils* files = vela::FileUtils::getInstance();
    if (files->getSearchPaths().empty() || files->getSearchPaths().front() != resource.directory) {
        if (!hasArtwork(resource.directory)) {
            // The artwork at hand, drawn at the new size: better than none, or a frame of the old one.
            vela::log("SearchPath kept: %s (no %s artwork here)", files->getSearchPaths().empty() ? ""
                      : files->getSearchPaths().front().c_str(), resource.directory);
        } else {
            // Another artwork class: every sheet and texture of the old one goes.
            director->setContentScaleFactor(contentScaleFactorFor(resource));
            files->setSearchPaths({resource.directory});
            vela::log("SearchPath: %s", resource.directory);
            vela::SpriteFrameCache::getInstance()->removeSpriteFrames();
            vela::TextureCache::getInstance()->removeAllTextures();
            GameManager::getInstance()->setAssetDirectory(resource.directory);
            loadAssets();
        }
    }
    if (vela::Scene* scene = rebuiltScene(shown, fade != nullptr)) director->replaceScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    vela::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    vela::Director::getInstance()->startAnimation();
}
