// The one object that outlives every scene: the current level and its record, the progress of
// all sixty levels, the tutorial and test-mode flags, the sound and music switches and volumes.
// Scenes read and change progress only through it, and follow every change that must survive
// with saveData(). Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/board/Level.h"
#include "vela/base/Ref.h"

namespace vela {
class EventCustom;
class Node;
}  // namespace vela

namespace progress {
struct Fields;
}  // namespace progress

class GameManager : public vela::Ref {
  public:
    // Created on the first call and never released. The pointer is stored before init() runs, so a
    // call made while init() is still running (a host answering the progress load at once) gets
    // the same, partly initialised object.
    static GameManager* getInstance();

    // Test-only: drops the instance and its event listeners, so that the next getInstance() builds
    // a fresh one (against whatever writable path and settings file the test has set up).
    static void destroyInstanceForTesting();

    virtual ~GameManager();

    // Listeners of the host's answers "kry48" (the enciphered text: written to the progress file)
    // and "kry46" (the deciphered text: read into the progress fields).
    virtual void commitData(vela::EventCustom* event);
    virtual void dataLoaded(vela::EventCustom* event);

    virtual int32_t getLastTutorialStep() const { return lastTutorialStep; }
    virtual void setLastTutorialStep(int32_t step) { lastTutorialStep = step; }
    virtual int32_t getCurTutorialStep() const { return curTutorialStep; }
    virtual void setCurTutorialStep(int32_t step) { curTutorialStep = step; }
    virtual bool getIsTutorialMode() const { return isTutorialMode; }
    virtual void setIsTutorialMode(bool on) { isTutorialMode = on; }
    // Test mode: the editor opens in its Ready mode (a drawn level, ready for TEST) instead of
    // Setup. Set by the EDIT control of a test run, read by the editor's construction.
    virtual bool getIsTestMode() const { return isTestMode; }
    virtual void setIsTestMode(bool on) { isTestMode = on; }
    virtual std::string getAssetDirectory() const { return assetDirectory; }
    virtual void setAssetDirectory(std::string directory) { assetDirectory = std::move(directory); }

    bool init();

    // Current level. An index outside 0..59 is refused with a log line.
    void setCurLvlIdx(int idx);
    int getCurLvlIdx() const { return curLvlIdx; }
    int getCurSetIdx() const { return curLvlIdx / kLevelsPerSet; }
    Level getCurLevelData() const { return curLevelData; }
    void setCurLevelData(Level level) { curLevelData = level; }

    // Progress: 0 locked, 1 open, 2 done. Indexes outside 0..59 (sets outside 0..5) read as 0 and
    // are not written.
    int getLastLevelIdx() const { return lastLevelIdx; }
    int getLevelStatus(int idx) const;
    void setLevelStatus(int idx, int status);
    void updateLastLevelIdx();
    int getLevelSetProgress(int set) const;

    // Saving and loading go through the host cipher: each starts the work and returns; the host's
    // answer, during the call or later, finishes it in commitData / dataLoaded.
    void saveData();
    void loadData();
    // Empty hooks around loading.
    void resetData() {}
    void initData() {}

    // The sprite sheets, once at start-up; supplies the atlas key parts 2 and 3 first.
    static void loadAssets();

    // Registers `callback` for the custom event `name` at a fixed priority; `node` is not used.
    void observe(const std::string& name, const std::function<void(vela::EventCustom*)>& callback,
                 vela::Node* node);

    // Wall-clock seconds, with microseconds.
    double getCurrentTime() const;

    // Settings, kept in the key-value store under "isSoundOn", "isMusicOn", "musicVolume" and
    // "soundVolume".
    void loadSetting();
    void saveSetting();
    void resetSetting();
    bool getIsSoundOn() const { return isSoundOn; }
    bool getIsMusicOn() const { return isMusicOn; }
    void setIsSoundOn(bool on);
    void setIsMusicOn(bool on);
    int getMusicVolume() const { return musicVolume; }
    int getSoundVolume() const { return soundVolume; }
    void setMusicVolume(int volume);
    void setSoundVolume(int volume) { soundVolume = volume; }

    // Music: one track, restarted from its beginning each time it ends while repeat is on.
    void playMusic(const std::string& file, bool repeat);
    void stopMusic();
    void musicFinished(int handle, const std::string& path);
    // Hold the track where it is and go on from there, while music is playing. Nothing calls
    // these; going to the background only stops the frame loop.
    void pauseMusic();
    void resumeMusic();
    // Leaves the music as it is.
    void keepMusic() {}

    // Effects: -1 when sound is off. The three-argument form plays whatever the switch says.
    int playEffect(const std::string& file);
    int playEffect(const std::string& file, bool remember);
    int playEffect(const std::string& file, bool remember, bool loop);
    void stopEffect(const std::string& file);
    void stopSound(int handle) { (void)handle; }
    void updateSoundVolume(int handle, float volume);

  private:
    GameManager() = default;
    int startMusicOnce();
    // The saved part of the state, as the progress text is made from and read into.
    progress::Fields progressFields() const;
    void setProgressFields(const progress::Fields& fields);

    static GameManager* _sharedGameManager;

    std::map<std::string, int> effectIds;
    int32_t levelStatus[kLevelCount] = {};
    bool reservedFlags[kLevelCount] = {};
    int32_t reservedCount = 0;
    std::string curMusic;
    bool isMusicPlaying = false;
    bool isSoundOn = false;
    bool isMusicOn = false;
    int32_t musicId = -1;
    int32_t musicVolume = 0;
    int32_t soundVolume = 0;
    Level curLevelData = {};
    int32_t curLvlIdx = 0;
    int32_t lastLevelIdx = 0;
    int32_t lastTutorialStep = 0;
    int32_t curTutorialStep = 0;
    bool isTutorialMode = false;
    bool isTestMode = false;
    std::string assetDirectory;
};

// The tile atlas key, handed to the texture loader in four 32-bit parts before the first texture
// loads. Start-up supplies parts 0 and 1 (supplyAtlasKeyPart(0) before the manager is created,
// supplyAtlasKeyPart(1) after); GameManager::loadAssets supplies 2 and 3. The values are build
// settings and are never logged.
void supplyAtlasKeyPart(int index);
