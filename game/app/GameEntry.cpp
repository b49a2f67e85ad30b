/*
 * Lets a host start play on a chosen level and ask about artwork, sounds and stored progress. The
 * level reaches the new scene through GameManager, not as an argument, so each play function sets
 * the manager first and builds the scene second. What the manager held is remembered beforehand,
 * because a scene that cannot be built must not leave the refused level current.
 */
#include "game/app/GameEntry.h"

#include "game/app/GameAssets.h"
#include "game/board/Board.h"
#include "game/board/EndlessLevels.h"
#include "game/board/LevelCode.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"

namespace {

// Builds the scene before touching the director, so a failure leaves the running scene in place.
// The caller must have set the level in GameManager already.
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
    // Held by value, so the old record survives the set on the next line.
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
    // The index goes back before the record: setting an index also selects that level's data,
    // which would overwrite a record restored earlier.
    manager->setCurLvlIdx(beforeIdx);
    manager->setCurLevelData(before);
    return false;
}

bool artworkComplete() {
    return assetsComplete();
}

bool playLevelCode(const std::string& code, std::string& error) {
    Level level{};
    if (!readLevelCode(code, level, error)) return false;
    // A trial load on a board that is then thrown away: a record the rules refuse is turned down,
    // with its reason, before the manager is changed.
    Board board;
    const LoadResult loaded = board.load(level);
    if (loaded != LoadResult::Ok) {
        error = std::string("the level of this code cannot be played (") + loadResultName(loaded) + ")";
        return false;
    }
    GameManager* manager = GameManager::getInstance();
    const PlayKind beforeKind = manager->getPlayKind();
    const Level before = manager->getCurLevelData();
    manager->playShared(level);
    if (runPlayScene()) return true;
    error = "the level of this code cannot be played";
    if (beforeKind == PlayKind::Table) {
        manager->setCurLvlIdx(manager->getCurLvlIdx());
    } else {
        manager->playShared(before);  // back to what was on the board, still outside the table
    }
    return false;
}

std::string endlessLevelCode(int n) {
    return levelCode(endlessLevel(n));
}

void soundsArrived() {
    GameManager::getInstance()->startMissingMusic();
}

std::string storedProgressText(const std::string& dataDir) {
    std::string cipherText, error;
    // Adds a slash only where one is lacking: "data" and "data/" give the same path, and an empty
    // folder gives the bare file name.
    const std::string path = dataDir.empty() || dataDir.back() == '/' ? dataDir + progress::kFileName
                                                                       : dataDir + "/" + progress::kFileName;
    if (progress::readStored(path, cipherText, error) != progress::Stored::Text) return std::string();
    return cipherText;
}
