#include "game/app/GameEntry.h"

#include "game/app/GameAssets.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"

namespace {

bool runPlayScene() {
    vela::Scene* scene = GameScene::createScene();
    if (!scene) return false;
    vela::Director* director = vela::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    return true;
}

}  // namespace

bool playLevel(const Level& level) {
    GameManager* manager = GameManager::getInstance();
    const Level before = manager->getCurLevelData();
    manager->setCurLevelData(level);
    if (runPlayScene()) return true;
    manager->setCurLevelData(before);
    return false;
}

bool playLevelAt(int index) {
    if (index < 0 || index >= kLevelCount) {
        vela::log("GameEntry: level index %d is outside 0..%d; nothing opened\n", index, kLevelCount - 1);
        return false;
    }
    GameManager* manager = GameManager::getInstance();
    const int beforeIdx = manager->getCurLvlIdx();
    const Level before = manager->getCurLevelData();
    manager->setCurLvlIdx(index);
    if (runPlayScene()) return true;
    manager->setCurLvlIdx(beforeIdx);
    manager->setCurLevelData(before);
    return false;
}

bool artworkComplete() {
    return assetsComplete();
}

void soundsArrived() {
    GameManager::getInstance()->startMissingMusic();
}

std::string storedProgressText(const std::string& dataDir) {
    std::string cipherText;
    const std::string path = dataDir.empty() || dataDir.back() == '/' ? dataDir + progress::kFileName
                                                                       : dataDir + "/" + progress::kFileName;
    if (progress::readStored(path, cipherText) != progress::Stored::Text) return std::string();
    return cipherText;
}
