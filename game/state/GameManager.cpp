#include "game/state/GameManager.h"

#include <chrono>

#include "game/board/Tables.h"
#include "game/state/HostBridge.h"
#include "game/state/ProgressFile.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/base/Value.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/io/FileUtils.h"
#include "vela/io/UserDefault.h"
#include "vela/render/TextureCache.h"

#if !defined(LANES_ATLAS_KEY_0) || !defined(LANES_ATLAS_KEY_1) || !defined(LANES_ATLAS_KEY_2) || \
    !defined(LANES_ATLAS_KEY_3)
#error "the four LANES_ATLAS_KEY parts must be set by the build"
#endif

namespace {

constexpr const char* kKeySoundOn = "isSoundOn";
constexpr const char* kKeyMusicOn = "isMusicOn";
constexpr const char* kKeyMusicVolume = "musicVolume";
constexpr const char* kKeySoundVolume = "soundVolume";

// Music plays at full volume; the stored music volume is scaled by this when it is applied.
constexpr float kMusicVolumeFactor = 0.8f;

bool isLevelIndex(int idx) {
    return idx >= 0 && idx < kLevelCount;
}

std::string progressPath() {
    return vela::FileUtils::getInstance()->getWritablePath() + progress::kFileName;
}

// The text under "data" of a host answer, or false when the event carries none.
bool eventText(vela::EventCustom* event, std::string& text) {
    auto* map = event ? static_cast<vela::ValueMap*>(event->getUserData()) : nullptr;
    if (!map) return false;
    auto it = map->find("data");
    if (it == map->end()) return false;
    text = it->second.asString();
    return true;
}

}  // namespace

GameManager* GameManager::_sharedGameManager = nullptr;

GameManager* GameManager::getInstance() {
    if (_sharedGameManager) return _sharedGameManager;
    _sharedGameManager = new GameManager();
    _sharedGameManager->init();
    return _sharedGameManager;
}

void GameManager::destroyInstanceForTesting() {
    if (!_sharedGameManager) return;
    auto* dispatcher = vela::Director::getInstance()->getEventDispatcher();
    dispatcher->removeCustomEventListeners(kEventDataEncrypted);
    dispatcher->removeCustomEventListeners(kEventDataDecrypted);
    // Stopping is not finishing: no finish callback can reach the old object afterwards.
    vela::AudioEngine::stop(_sharedGameManager->musicId);
    GameManager* old = _sharedGameManager;
    _sharedGameManager = nullptr;
    old->release();
}

GameManager::~GameManager() = default;

bool GameManager::init() {
    observe(
        kEventDataEncrypted, [this](vela::EventCustom* event) { commitData(event); }, nullptr);
    observe(
        kEventDataDecrypted, [this](vela::EventCustom* event) { dataLoaded(event); }, nullptr);

    setProgressFields(progress::newGameFields());
    lastTutorialStep = 0;
    curTutorialStep = 0;
    isTutorialMode = false;

    curLevelData = levelTable[0];

    isTestMode = false;
    isSoundOn = true;
    isMusicOn = true;
    musicVolume = 100;
    soundVolume = 100;

    loadSetting();
    saveSetting();  // so that the store always holds all four keys

    loadData();
    return true;
}

void GameManager::setCurLvlIdx(int idx) {
    if (!isLevelIndex(idx)) {
        vela::log("GameManager: level index %d is outside 0..%d; current level unchanged\n", idx,
                  kLevelCount - 1);
        return;
    }
    curLvlIdx = idx;
    curLevelData = levelTable[idx];
}

int GameManager::getLevelStatus(int idx) const {
    return isLevelIndex(idx) ? levelStatus[idx] : 0;
}

void GameManager::setLevelStatus(int idx, int status) {
    if (!isLevelIndex(idx)) {
        vela::log("GameManager: level index %d is outside 0..%d; status not set\n", idx, kLevelCount - 1);
        return;
    }
    levelStatus[idx] = status;
}

void GameManager::updateLastLevelIdx() {
    if (curLvlIdx > lastLevelIdx) {
        lastLevelIdx = curLvlIdx;
        setLevelStatus(curLvlIdx, 1);
    }
}

int GameManager::getLevelSetProgress(int set) const {
    if (set < 0 || set >= kSetCount) return 0;
    int done = 0;
    for (int i = set * kLevelsPerSet; i < (set + 1) * kLevelsPerSet; ++i) {
        if (levelStatus[i] == 2) ++done;
    }
    return done;
}

progress::Fields GameManager::progressFields() const {
    progress::Fields fields;
    fields.curLvlIdx = curLvlIdx;
    fields.lastLevelIdx = lastLevelIdx;
    fields.reservedCount = reservedCount;
    for (int i = 0; i < kLevelCount; ++i) {
        fields.levelStatus[i] = levelStatus[i];
        fields.reservedFlags[i] = reservedFlags[i];
    }
    return fields;
}

void GameManager::setProgressFields(const progress::Fields& fields) {
    curLvlIdx = fields.curLvlIdx;
    lastLevelIdx = fields.lastLevelIdx;
    reservedCount = fields.reservedCount;
    for (int i = 0; i < kLevelCount; ++i) {
        levelStatus[i] = fields.levelStatus[i];
        reservedFlags[i] = fields.reservedFlags[i];
    }
}

void GameManager::saveData() {
    const std::string text = progress::formatText(progressFields());
    encryptDataJni(text.c_str());
}

void GameManager::loadData() {
    const std::string path = progressPath();
    std::string cipherText;
    std::string reason;
    const progress::Stored stored = progress::readStored(path, cipherText, &reason);
    if (stored == progress::Stored::None) {
        // No progress yet: a new game, saved at once.
        resetSetting();
        resetData();
        saveData();
        return;
    }
    if (stored == progress::Stored::Unusable) {
        // Keep the file: the next save replaces it, and until then support can still look at it.
        vela::log("GameManager: progress file %s unusable (%s); starting from a new game\n", path.c_str(),
                  reason.c_str());
        return;
    }
    decryptDataJni(cipherText.c_str());
}

void GameManager::commitData(vela::EventCustom* event) {
    std::string cipherText;
    if (!eventText(event, cipherText)) {
        vela::log("GameManager: enciphered progress arrived without data; not saved\n");
        return;
    }
    const std::string path = progressPath();
    std::string error;
    if (!vela::FileUtils::getInstance()->writeDataToFile(progress::encodeFile(cipherText), path, &error)) {
        vela::log("GameManager: progress not saved to %s (%s); the previous file is kept\n", path.c_str(),
                  error.c_str());
    }
}

void GameManager::dataLoaded(vela::EventCustom* event) {
    std::string text;
    if (!eventText(event, text)) {
        vela::log("GameManager: deciphered progress arrived without data; ignored\n");
        return;
    }
    progress::Fields fields = progressFields();
    std::string reason;
    if (!progress::parseText(text, fields, &reason)) {
        vela::log("GameManager: stored progress unusable (%s); ignored\n", reason.c_str());
        return;
    }
    setProgressFields(fields);
    curLevelData = levelTable[curLvlIdx];
    initData();
}

void GameManager::loadAssets() {
    supplyAtlasKeyPart(2);
    supplyAtlasKeyPart(3);
    auto* frames = vela::SpriteFrameCache::getInstance();
    for (const char* sheet : {"UI.plist", "UI2.plist", "Tile.plist", "Tile2.plist"}) {
        frames->addSpriteFramesWithFile(sheet);
    }
    auto* textures = vela::TextureCache::getInstance();
    textures->getTextureForKey("Tile.pvr.ccz");
    vela::log("%s", textures->getCachedTextureInfo().c_str());
}

void GameManager::observe(const std::string& name, const std::function<void(vela::EventCustom*)>& callback,
                          vela::Node* /*node*/) {
    vela::Director::getInstance()->getEventDispatcher()->addCustomEventListener(name, callback);
}

double GameManager::getCurrentTime() const {
    // Wall-clock seconds since 1970, to the microsecond.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return static_cast<double>(micros / 1000000) + static_cast<double>(micros % 1000000) / 1000000.0;
}

// Settings

void GameManager::loadSetting() {
    auto* store = vela::UserDefault::getInstance();
    isSoundOn = store->getBoolForKey(kKeySoundOn, true);
    isMusicOn = store->getBoolForKey(kKeyMusicOn, true);
    musicVolume = store->getIntegerForKey(kKeyMusicVolume, 100);
    soundVolume = store->getIntegerForKey(kKeySoundVolume, 100);
    vela::AudioEngine::setVolume(musicId, musicVolume * kMusicVolumeFactor / 100);
}

void GameManager::saveSetting() {
    auto* store = vela::UserDefault::getInstance();
    store->setBoolForKey(kKeySoundOn, isSoundOn);
    store->setBoolForKey(kKeyMusicOn, isMusicOn);
    store->setIntegerForKey(kKeyMusicVolume, musicVolume);
    store->setIntegerForKey(kKeySoundVolume, soundVolume);
}

void GameManager::resetSetting() {
    isSoundOn = true;
    isMusicOn = true;
    auto* store = vela::UserDefault::getInstance();
    store->setBoolForKey(kKeySoundOn, isSoundOn);
    store->setBoolForKey(kKeyMusicOn, isMusicOn);
}

void GameManager::setIsSoundOn(bool on) {
    isSoundOn = on;
    saveSetting();
}

void GameManager::setIsMusicOn(bool on) {
    isMusicOn = on;
    saveSetting();
    if (on) {
        isMusicPlaying = true;
        startMusicOnce();
    } else {
        isMusicPlaying = false;
        vela::AudioEngine::stop(musicId);
    }
}

void GameManager::setMusicVolume(int volume) {
    musicVolume = volume;
    vela::AudioEngine::setVolume(musicId, musicVolume * kMusicVolumeFactor / 100);
}

// Music

int GameManager::startMusicOnce() {
    musicId = vela::AudioEngine::play2d(curMusic, false, 1.0f);
    vela::AudioEngine::setFinishCallback(
        musicId, [this](int handle, const std::string& path) { musicFinished(handle, path); });
    return musicId;
}

void GameManager::playMusic(const std::string& file, bool repeat) {
    if (!isMusicOn) {
        curMusic = file;
        return;
    }
    if (isMusicPlaying && curMusic == file) return;
    curMusic = file;
    isMusicPlaying = true;
    vela::AudioEngine::stop(musicId);
    musicId = vela::AudioEngine::play2d(curMusic, false, 1.0f);
    if (repeat) {
        vela::AudioEngine::setFinishCallback(
            musicId, [this](int handle, const std::string& path) { musicFinished(handle, path); });
    }
}

void GameManager::stopMusic() {
    vela::AudioEngine::stop(musicId);
}

void GameManager::musicFinished(int /*handle*/, const std::string& /*path*/) {
    startMusicOnce();
}

void GameManager::pauseMusic() {
    if (isMusicPlaying) vela::AudioEngine::pause(musicId);
}

void GameManager::resumeMusic() {
    if (isMusicPlaying) vela::AudioEngine::resume(musicId);
}

// Effects

int GameManager::playEffect(const std::string& file) {
    return playEffect(file, false);
}

int GameManager::playEffect(const std::string& file, bool remember) {
    if (!isSoundOn) return -1;
    const int handle = vela::AudioEngine::play2d(file, false, soundVolume / 100.0f);
    if (remember) effectIds[file] = handle;
    return handle;
}

int GameManager::playEffect(const std::string& file, bool remember, bool loop) {
    (void)remember;  // this form always remembers
    const int handle = vela::AudioEngine::play2d(file, loop, soundVolume / 100.0f);
    effectIds[file] = handle;
    return handle;
}

void GameManager::stopEffect(const std::string& file) {
    auto it = effectIds.find(file);
    if (it != effectIds.end()) vela::AudioEngine::stop(it->second);
}

void GameManager::updateSoundVolume(int handle, float volume) {
    vela::AudioEngine::setVolume(handle, volume);
}

// Atlas key

void supplyAtlasKeyPart(int index) {
    static constexpr uint32_t kParts[4] = {LANES_ATLAS_KEY_0, LANES_ATLAS_KEY_1, LANES_ATLAS_KEY_2,
                                           LANES_ATLAS_KEY_3};
    if (index < 0 || index > 3) return;
    vela::TextureCache::setAtlasKeyPart(index, kParts[index]);
}
