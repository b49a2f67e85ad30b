// The one object that outlives every scene: the current level and its record, the progress of
// all the levels, the tutorial and test-mode flags, the sound and music switches and volumes.
// Scenes read and change progress only through it, and follow every change that must survive
// with saveData(). Everything runs on the main thread.
//
// It is the facade over three parts, each with its own file: Progress (the levels and the
// progress file), Settings (the switches and volumes in the key-value store) and SoundPlayer
// (music and effects). What is its own is the exchange with the host's cipher, the tutorial
// and test-mode flags, and the events.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "game/board/Level.h"
#include "game/state/EndlessMaker.h"
#include "game/state/EndlessProgress.h"
#include "game/state/Progress.h"
#include "game/state/Settings.h"
#include "game/state/SoundPlayer.h"
#include "vela/base/Ref.h"

namespace vela {
class EventCustom;
class Node;
}  // namespace vela

// Raised once the stored progress has been read in (the host's answer may come after the first
// scene was built on a new game's defaults).
constexpr const char* kEventProgressLoaded = "lanesProgressLoaded";

// What the play scene plays: a level of the table (the current level), a level of the endless
// run after it, or a level opened from its code, outside the progress.
enum class PlayKind { Table, Endless, Shared };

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

    // Current level. An index outside the table (0 .. kLevelCount - 1) is refused with a log line.
    // Either makes the table what is played (and, when the endless run was, saves that it no
    // longer is).
    void setCurLvlIdx(int idx);
    int getCurLvlIdx() const { return playerProgress.getCurLvlIdx(); }
    int getCurSetIdx() const { return playerProgress.getCurSetIdx(); }
    // The record the play scene plays: the current table level's, or the endless or shared one.
    Level getCurLevelData() const;
    void setCurLevelData(Level level);

    // What is played, and the endless run. The run opens once the last table level is done; its
    // level numbers start at 1, and its progress has a file of its own (EndlessProgress.h).
    PlayKind getPlayKind() const { return playKind; }
    bool isEndlessOpen() const { return getLevelStatus(kLevelCount - 1) == 2; }
    int getEndlessReached() const { return endlessProgress.fields().level; }
    // The endless level on the board, while the endless run is played.
    int getEndlessLevel() const { return endlessLevel; }
    // The endless run is played from the level reached (its record made now unless it is ready),
    // and saved as what was last played.
    void playEndless();
    // The endless level on the board is solved: the next is reached and saved, and its making
    // starts.
    void finishEndlessLevel();
    // Makes endless levels ahead of need.
    EndlessMaker& getEndlessMaker() { return endlessMaker; }
    // A level from its code is played outside the progress: solving it changes nothing.
    void playShared(const Level& level);
    // The level selection opens on the endless run's page once (after the last table level).
    void requestEndlessPage() { endlessPageRequested = true; }
    bool takeEndlessPageRequest();

    // Progress: 0 locked, 1 open, 2 done. Indexes outside the table (sets outside 0 .. kSetCount - 1) read as 0 and
    // are not written.
    int getLastLevelIdx() const { return playerProgress.getLastLevelIdx(); }
    int getLevelStatus(int idx) const { return playerProgress.getLevelStatus(idx); }
    void setLevelStatus(int idx, int status) { playerProgress.setLevelStatus(idx, status); }
    void updateLastLevelIdx() { playerProgress.updateLastLevelIdx(); }
    int getLevelSetProgress(int set) const { return playerProgress.getLevelSetProgress(set); }

    // Saving and loading go through the host cipher: each starts the work and returns; the host's
    // answer, during the call or later, finishes it in commitData / dataLoaded.
    void saveData();
    void loadData();
    // Empty hooks around loading.
    void resetData() {}
    void initData() {}

    // Registers `callback` for the custom event `name` at a fixed priority; `node` is not used.
    void observe(const std::string& name, const std::function<void(vela::EventCustom*)>& callback,
                 vela::Node* node);

    // Wall-clock seconds, with microseconds.
    double getCurrentTime() const;

    // Settings, kept in the key-value store under "isSoundOn", "isMusicOn", "musicVolume" and
    // "soundVolume".
    // Reading applies the music volume to a playing track; resetting turns both switches on.
    void loadSetting();
    void saveSetting() { settings.save(); }
    void resetSetting() { settings.reset(); }
    bool getIsSoundOn() const { return settings.getIsSoundOn(); }
    bool getIsMusicOn() const { return settings.getIsMusicOn(); }
    // Both switches are saved at once; the music one also starts or stops the music.
    void setIsSoundOn(bool on);
    void setIsMusicOn(bool on);
    // The volumes are not saved; the music volume applies at once, the sound volume to the next
    // effect.
    int getMusicVolume() const { return settings.getMusicVolume(); }
    int getSoundVolume() const { return settings.getSoundVolume(); }
    void setMusicVolume(int volume);
    void setSoundVolume(int volume) { settings.setSoundVolume(volume); }
    // A symbol beside every colour (blocks and lane strips); saved at once.
    bool getIsShapesOn() const { return settings.getIsShapesOn(); }
    void setIsShapesOn(bool on);

    // Music: one track, restarted from its beginning each time it ends while repeat is on.
    void playMusic(const std::string& file, bool repeat) { sound.playMusic(file, repeat); }
    void stopMusic() { sound.stopMusic(); }
    void musicFinished(int handle, const std::string& path) { sound.musicFinished(handle, path); }
    // Hold the track where it is and go on from there, while music is playing. Nothing calls
    // these; going to the background only stops the frame loop.
    void pauseMusic() { sound.pauseMusic(); }
    void resumeMusic() { sound.resumeMusic(); }
    // Leaves the music as it is.
    void keepMusic() {}
    // Music that is on but could not start (its file or the audio output came later) starts now;
    // the switches are not saved again.
    void startMissingMusic() { sound.startMissingMusic(); }

    // Effects: -1 when sound is off. The three-argument form plays whatever the switch says.
    int playEffect(const std::string& file) { return sound.playEffect(file, false); }
    int playEffect(const std::string& file, bool remember) { return sound.playEffect(file, remember); }
    int playEffect(const std::string& file, bool remember, bool loop) {
        return sound.playEffect(file, remember, loop);
    }
    void stopEffect(const std::string& file) { sound.stopEffect(file); }
    void stopSound(int handle) { (void)handle; }
    void updateSoundVolume(int handle, float volume) { sound.updateSoundVolume(handle, volume); }

  private:
    GameManager() = default;

    // What an answer of the host's decipherment is for: the stored progress at start, or a file
    // on disk to merge before a save.
    enum class Deciphering { Load, Merge };
    void decipher(Deciphering purpose, const std::string& cipherText);

    static GameManager* _sharedGameManager;

    Progress playerProgress;
    EndlessProgress endlessProgress;
    EndlessMaker endlessMaker;
    PlayKind playKind = PlayKind::Table;
    int endlessLevel = 0;
    Level playData{};  // the endless or shared record
    bool endlessPageRequested = false;
    Settings settings;
    SoundPlayer sound{settings};
    int32_t lastTutorialStep = 0;
    int32_t curTutorialStep = 0;
    bool isTutorialMode = false;
    bool isTestMode = false;
    std::string assetDirectory;
    std::deque<Deciphering> deciphering;  // asked, not answered yet
    bool merging = false;
};
