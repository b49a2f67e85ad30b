#include "game/state/GameManager.h"

#include <algorithm>
#include <chrono>

#include "game/state/HostBridge.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/base/Value.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"

namespace {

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
    _sharedGameManager->sound.stopMusic();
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

    playerProgress = Progress();  // a new game, until the stored one arrives
    deciphering.clear();
    merging = false;
    playKind = PlayKind::Table;
    endlessLevel = 0;
    endlessPageRequested = false;
    lastTutorialStep = 0;
    curTutorialStep = 0;
    isTutorialMode = false;
    isTestMode = false;
    settings = Settings();  // both switches on, both volumes 100

    loadSetting();
    saveSetting();  // so that the store always holds all four keys

    loadData();
    // The endless run's file needs no cipher: it is read now, and a start-up after the run was the
    // last thing played goes on with it.
    endlessProgress.load();
    if (endlessProgress.fields().lastPlayed) playEndless();
    return true;
}

// What is played

void GameManager::setCurLvlIdx(int idx) {
    playerProgress.setCurLvlIdx(idx);
    playKind = PlayKind::Table;
    if (endlessProgress.fields().lastPlayed) {
        endless::Fields fields = endlessProgress.fields();
        fields.lastPlayed = false;
        endlessProgress.save(fields);
    }
}

Level GameManager::getCurLevelData() const {
    return playKind == PlayKind::Table ? playerProgress.getCurLevelData() : playData;
}

void GameManager::setCurLevelData(Level level) {
    playKind = PlayKind::Table;
    playerProgress.setCurLevelData(level);
}

void GameManager::playEndless() {
    endless::Fields fields = endlessProgress.fields();
    endlessLevel = fields.level;
    playData = endlessMaker.take(endlessLevel);
    playKind = PlayKind::Endless;
    if (!fields.lastPlayed) {
        fields.lastPlayed = true;
        endlessProgress.save(fields);
    }
}

void GameManager::finishEndlessLevel() {
    endless::Fields fields = endlessProgress.fields();
    // The file holds levels up to kMaxLevel; a run that long stays on its last level.
    fields.level = std::max(fields.level, std::min(endlessLevel + 1, endless::kMaxLevel));
    fields.lastPlayed = true;
    endlessProgress.save(fields);
    endlessMaker.prepare(endlessLevel + 1);
}

void GameManager::playShared(const Level& level) {
    playData = level;
    playKind = PlayKind::Shared;
}

bool GameManager::takeEndlessPageRequest() {
    const bool requested = endlessPageRequested;
    endlessPageRequested = false;
    return requested;
}

// Progress

void GameManager::saveData() {
    encryptDataJni(playerProgress.text().c_str());
}

void GameManager::decipher(Deciphering purpose, const std::string& cipherText) {
    // The host answers in order, during the call or later; each answer is matched to its request.
    deciphering.push_back(purpose);
    decryptDataJni(cipherText.c_str());
}

void GameManager::loadData() {
    std::string cipherText;
    switch (playerProgress.readFile(cipherText)) {
        case Progress::Start::FirstStart:
            // No progress yet: a new game, saved at once.
            resetSetting();
            resetData();
            saveData();
            return;
        case Progress::Start::NewGame:
            // Something was there, so the settings are the player's own: only the progress is new.
            resetData();
            saveData();
            return;
        case Progress::Start::NewGameUnsaved:
            return;  // a new game in memory; that file is never written over in this run
        case Progress::Start::Decipher:
            decipher(Deciphering::Load, cipherText);
            return;
    }
}

void GameManager::commitData(vela::EventCustom* event) {
    std::string cipherText;
    if (!eventText(event, cipherText)) {
        vela::log("GameManager: enciphered progress arrived without data; not saved\n");
        return;
    }
    // A merge under way saves everything anew once it is in; this text is older than that save.
    if (merging) return;
    std::string onDisk;
    if (playerProgress.needsMerge(onDisk)) {
        merging = true;
        decipher(Deciphering::Merge, onDisk);
        return;
    }
    playerProgress.writeFile(cipherText);
}

void GameManager::dataLoaded(vela::EventCustom* event) {
    std::string text;
    if (!eventText(event, text)) {
        vela::log("GameManager: deciphered progress arrived without data; ignored\n");
        return;
    }
    Deciphering purpose = Deciphering::Load;
    if (!deciphering.empty()) {
        purpose = deciphering.front();
        deciphering.pop_front();
    }
    if (purpose == Deciphering::Merge) {
        playerProgress.takeMerge(text);
        merging = false;
        saveData();
        return;
    }
    // An empty answer is a text that did not decipher (the host has said so in the log).
    if (!text.empty() && playerProgress.takeText(text)) {
        playerProgress.loadedFromFile();
        initData();
        vela::EventCustom loaded(kEventProgressLoaded);
        vela::Director::getInstance()->getEventDispatcher()->dispatchEvent(&loaded);
        return;
    }
    // It did not decipher (an empty answer) or cannot be used: the spare, if there is one.
    std::string cipherText;
    if (playerProgress.fallBackToPrevious(cipherText)) decipher(Deciphering::Load, cipherText);
}

// Events and the clock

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
    settings.load();
    sound.applyMusicVolume();
}

void GameManager::setIsSoundOn(bool on) {
    settings.setIsSoundOn(on);
    saveSetting();
}

void GameManager::setIsMusicOn(bool on) {
    settings.setIsMusicOn(on);
    saveSetting();
    sound.musicSwitched(on);
}

void GameManager::setIsShapesOn(bool on) {
    settings.setIsShapesOn(on);
    saveSetting();
}

void GameManager::setMusicVolume(int volume) {
    settings.setMusicVolume(volume);
    sound.applyMusicVolume();
}
