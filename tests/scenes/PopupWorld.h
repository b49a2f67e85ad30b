// A world for driving the pop-ups and the level selection scene as a host does (see SceneWorld),
// with the game's start-up choice of artwork directory and content scale, and the generated
// sheets, font and sounds of this build.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/GameAssets.h"
#include "game/scenes/GameScene.h"
#include "game/state/EndlessFile.h"
#include "game/state/ProgressFile.h"
#include "tests/scenes/SceneWorld.h"

namespace popup_test {

namespace fs = std::filesystem;

using lanes_test::framesFor;
using lanes_test::kStep;
using lanes_test::RecordingAudio;

constexpr const char* kButton = "sfx/sfx-button.ogg";
constexpr const char* kMusic = "bgm/bgm-main.ogg";

class World : public lanes_test::SceneWorld {
  public:
    World(float frameW, float frameH) : SceneWorld(frameW, frameH, true) {
        const char* build = std::getenv("LANES_BUILD_DIR");
        // The start-up's artwork choice: by frame height, strictly above 1334 and 480.
        const char* directory = frameH > 1334 ? "ipadhd" : frameH > 480 ? "ipad" : "iphone";
        const float factor = frameH > 1334 ? 4.0f : frameH > 480 ? 2.0f : 1.0f;
        vela::FileUtils* files = vela::FileUtils::getInstance();
        files->setDefaultResourceRootPath((fs::path(build ? build : ".") / "assets").string());
        files->setSearchPaths({directory});
        vela::Director::getInstance()->setContentScaleFactor(factor);

        supplyAtlasKeyPart(0);
        GameManager::getInstance();
        supplyAtlasKeyPart(1);
        loadAssets();
    }

    // The settings as the next start reads them from the file.
    bool storedBool(const std::string& key) const {
        vela::UserDefault* store = vela::UserDefault::getInstance();
        store->reset();
        store->setFilePath(settingsPath());
        EXPECT_TRUE(store->hasKey(key)) << key;
        return store->getBoolForKey(key, false);
    }

    // The plain progress text in the progress file, deciphered as the host would.
    // The endless run's file as text, "<no file>" when there is none.
    std::string storedEndless() const {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!progress::readFile((dir() / "data" / endless::kFileName).string(), bytes, error)) return "<no file>";
        return std::string(bytes.begin(), bytes.end());
    }
    std::string storedProgress() const {
        std::vector<uint8_t> bytes;
        std::string cipher, error;
        if (!progress::readFile((dir() / "data" / progress::kFileName).string(), bytes, error)) return "<no file>";
        if (!progress::decodeFile(bytes, cipher, error)) return "<unreadable>";
        return lanes::host::decryptText(LANES_PROGRESS_KEY, cipher).value_or("<does not decipher>");
    }

    void run(vela::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        vela::Director::getInstance()->runWithScene(scene);
    }

    vela::Node* node(const std::string& name) const {
        vela::Node* n = find(running(), name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
};

// The play scene on `level`, with the levels up to `furthest` (by default `level`) reached, its
// entrance done: a level past the tutorial has its input on and MENU usable.
inline GameScene* startPlay(World& world, int level = 12, int furthest = -1) {
    world.progressTo(level, furthest);
    world.run(GameScene::createScene());
    world.wait(1.8 + 0.15);
    auto* play = dynamic_cast<GameScene*>(world.running());
    EXPECT_NE(play, nullptr);
    if (level >= 4) {
        EXPECT_TRUE(play && play->isTouchEnabled());
    }
    return play;
}

}  // namespace popup_test
