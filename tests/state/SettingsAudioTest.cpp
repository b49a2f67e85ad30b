// Settings in the key-value store, and the music and effect rules on the silent audio backend.
#include <sstream>

#include "tests/state/GameFixture.h"

namespace {

vela::UserDefault* store() {
    return vela::UserDefault::getInstance();
}

}  // namespace

using SettingsTest = GameFixture;
using MusicTest = GameFixture;

TEST_F(SettingsTest, StoredValuesAndFirstStart) {
    struct Case {
        const char* name;
        bool progressFile;
        bool soundStored, musicStored;
        bool soundOn, musicOn;  // after start
    } cases[] = {
        // Without a progress file the first start turns both switches on again.
        {"first start", false, false, false, true, true},
        {"later start", true, false, false, false, false},
        {"later start, music only off", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::destroyInstanceForTesting();
        fs::remove(progressPath());
        if (c.progressFile) storeText("0,0,0#1");
        store()->setBoolForKey("isSoundOn", c.soundStored);
        store()->setBoolForKey("isMusicOn", c.musicStored);
        store()->setIntegerForKey("musicVolume", 35);
        store()->deleteValueForKey("soundVolume");
        GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->getIsSoundOn(), c.soundOn);
        EXPECT_EQ(gm->getIsMusicOn(), c.musicOn);
        EXPECT_EQ(gm->getMusicVolume(), 35);
        EXPECT_EQ(gm->getSoundVolume(), 100);
        // All four keys are stored after start.
        EXPECT_EQ(store()->getIntegerForKey("soundVolume", -1), 100);
        EXPECT_EQ(store()->getBoolForKey("isMusicOn", !c.musicOn), c.musicOn);
    }
}

TEST_F(SettingsTest, SwitchesWriteAllFourKeysVolumesDoNot) {
    GameManager* gm = GameManager::getInstance();
    gm->setMusicVolume(30);
    gm->setSoundVolume(60);
    EXPECT_EQ(store()->getIntegerForKey("musicVolume", -1), 100);  // not saved by itself
    gm->setIsSoundOn(false);
    EXPECT_FALSE(store()->getBoolForKey("isSoundOn", true));
    EXPECT_EQ(store()->getIntegerForKey("musicVolume", -1), 30);
    EXPECT_EQ(store()->getIntegerForKey("soundVolume", -1), 60);
    gm->setIsMusicOn(false);
    EXPECT_FALSE(store()->getBoolForKey("isMusicOn", true));
    // Shapes start off and are saved the same way.
    EXPECT_FALSE(gm->getIsShapesOn());
    EXPECT_FALSE(store()->getBoolForKey("isShapesOn", true));
    gm->setIsShapesOn(true);
    EXPECT_TRUE(store()->getBoolForKey("isShapesOn", false));

    // The store survives a restart through its own file.
    const std::string file = store()->getFilePath();
    GameManager::destroyInstanceForTesting();
    store()->reset();
    store()->setFilePath(file);
    gm = GameManager::getInstance();
    EXPECT_FALSE(gm->getIsSoundOn());
    EXPECT_FALSE(gm->getIsMusicOn());
    EXPECT_TRUE(gm->getIsShapesOn());
    EXPECT_EQ(gm->getMusicVolume(), 30);
    EXPECT_EQ(gm->getSoundVolume(), 60);

    // resetSetting turns both switches on and leaves the volumes.
    gm->resetSetting();
    EXPECT_TRUE(gm->getIsSoundOn());
    EXPECT_TRUE(store()->getBoolForKey("isMusicOn", false));
    EXPECT_EQ(gm->getMusicVolume(), 30);
}

// Values in the settings file outside their ranges (a hand-edited or damaged file) are clamped
// when read, never wrapped; every start logs one line naming what it mended, and stores the
// mended values back.
TEST_F(SettingsTest, OutOfRangeValuesAreClampedWithOneLogLine) {
    struct Case {
        const char* soundVolume;  // the stored "type<TAB>value"
        const char* musicVolume;
        const char* soundOn;
        const char* musicOn;
        int sound, music;  // volumes read
        bool soundIsOn, musicIsOn;
        bool mended;  // a log line is written
    } cases[] = {
        {"i\t-99999999999", "i\t100", "b\t1", "b\t1", 0, 100, true, true, true},
        {"i\t99999999999999999999999", "i\t101", "b\t1", "b\t0", 100, 100, true, false, true},
        {"i\t-1", "i\t2147483648", "b\t0", "b\t1", 0, 100, false, true, true},
        {"i\t0", "i\t57", "b\t7", "b\t-2", 0, 57, true, false, true},
        {"i\t100", "i\t0", "b\t0", "b\t0", 100, 0, false, false, false},
        // Not a number, or of the other type: the key's default, nothing to mend.
        {"i\tloud", "b\t1", "b\tyes", "i\t0", 100, 100, true, true, false},
    };
    const std::string file = store()->getFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soundVolume) + " " + c.musicVolume + " " + c.soundOn + " " + c.musicOn);
        GameManager::destroyInstanceForTesting();
        storeText("0,0,0#1");  // a later start, so that the stored switches hold
        std::ofstream(file, std::ios::trunc)
            << "vela-settings 1\nisMusicOn\t" << c.musicOn << "\nisSoundOn\t" << c.soundOn
            << "\nmusicVolume\t" << c.musicVolume << "\nsoundVolume\t" << c.soundVolume << "\n";
        store()->reset();
        store()->setFilePath(file);
        logs_.clear();
        GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->getSoundVolume(), c.sound);
        EXPECT_EQ(gm->getMusicVolume(), c.music);
        EXPECT_EQ(gm->getIsSoundOn(), c.soundIsOn);
        EXPECT_EQ(gm->getIsMusicOn(), c.musicIsOn);
        EXPECT_EQ(logsWith("settings out of range"), c.mended ? 1 : 0);
        // What start-up stored back is what was read.
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("soundVolume\ti\t" + std::to_string(c.sound) + "\n"), std::string::npos)
            << text.str();
        EXPECT_NE(text.str().find("musicVolume\ti\t" + std::to_string(c.music) + "\n"), std::string::npos)
            << text.str();
    }
    logs_.clear();
    GameManager::destroyInstanceForTesting();
    storeText("0,0,0#1");
    std::ofstream(file, std::ios::trunc)
        << "vela-settings 1\nsoundVolume\ti\t-99999999999\nmusicVolume\ti\t400\n";
    store()->reset();
    store()->setFilePath(file);
    GameManager::getInstance();
    ASSERT_EQ(logsWith("settings out of range"), 1);
    EXPECT_EQ(logsWith("musicVolume 400 as 100, soundVolume -99999999999 as 0"), 1);
}

TEST_F(MusicTest, OffThenOnPlaysTheRecordedFileAndRepeats) {
    store()->setBoolForKey("isMusicOn", false);
    storeText("0,0,0#1");  // a later start, so the stored switch holds
    GameManager* gm = GameManager::getInstance();
    gm->playMusic(kMusic, true);
    EXPECT_TRUE(backend_.getVoices().empty());

    gm->setIsMusicOn(true);
    ASSERT_EQ(voicesOf(kMusic), 1);
    const int first = backend_.getVoices().begin()->first;
    EXPECT_FLOAT_EQ(voice(first)->volume, 1.0f);
    // The output loops it: one voice, round and round, never a frame of silence between turns.
    EXPECT_TRUE(voice(first)->loop);
    const double length = voice(first)->duration;
    for (int frame = 0; frame < static_cast<int>(3.5 * length * 60); ++frame) {
        vela::AudioEngine::update(1.0f / 60.0f);
        ASSERT_EQ(voicesOf(kMusic), 1) << frame;
    }
    EXPECT_EQ(backend_.getVoices().begin()->first, first);
    EXPECT_NEAR(voice(first)->position, 0.5 * length, 2.0 / 60.0);

    // An output that ends the track all the same has it started again from the beginning.
    backend_.stop(first);
    vela::AudioEngine::reportFinished(first);
    vela::AudioEngine::update(0.0f);
    ASSERT_EQ(voicesOf(kMusic), 1);
    const int again = backend_.getVoices().begin()->first;
    EXPECT_NE(again, first);
    EXPECT_TRUE(voice(again)->loop);
    EXPECT_LT(voice(again)->position, 1e-6);
}

TEST_F(MusicTest, SameFileRunsOnAnotherFileReplacesIt) {
    GameManager* gm = GameManager::getInstance();
    gm->playMusic(kMusic, true);
    advance(0.5f);
    const int handle = backend_.getVoices().begin()->first;
    gm->playMusic(kMusic, true);
    ASSERT_EQ(backend_.getVoices().size(), 1u);
    EXPECT_EQ(backend_.getVoices().begin()->first, handle);
    EXPECT_GT(voice(handle)->position, 0.4);

    gm->playMusic("bgm/other.ogg", false);
    EXPECT_EQ(voicesOf(kMusic), 0);
    ASSERT_EQ(voicesOf("bgm/other.ogg"), 1);
    // Without repeat it ends for good.
    advance(2.2f);
    EXPECT_TRUE(backend_.getVoices().empty());
}

TEST_F(MusicTest, OffAndOnRestartsFromTheBeginning) {
    GameManager* gm = GameManager::getInstance();
    gm->playMusic(kMusic, true);
    advance(0.6f);
    gm->setIsMusicOn(false);
    EXPECT_TRUE(backend_.getVoices().empty());
    advance(2.0f);  // a stopped track is not restarted
    EXPECT_TRUE(backend_.getVoices().empty());
    gm->setIsMusicOn(true);
    ASSERT_EQ(voicesOf(kMusic), 1);
    EXPECT_LT(backend_.getVoices().begin()->second.position, 0.01);

    // The music volume applies to the live track, scaled by 0.8.
    gm->setMusicVolume(50);
    EXPECT_FLOAT_EQ(backend_.getVoices().begin()->second.volume, 0.4f);
}

TEST_F(MusicTest, MusicOnBeforeAnyTrackPlaysNothing) {
    GameManager* gm = GameManager::getInstance();
    gm->setIsMusicOn(true);
    EXPECT_TRUE(backend_.getVoices().empty());
    advance(0.5f);
    // The first track then starts normally.
    gm->playMusic(kMusic, true);
    EXPECT_EQ(voicesOf(kMusic), 1);
}

TEST_F(MusicTest, Effects) {
    GameManager* gm = GameManager::getInstance();
    gm->setSoundVolume(40);
    const int handle = gm->playEffect(kButton);
    ASSERT_NE(handle, -1);
    EXPECT_FLOAT_EQ(voice(handle)->volume, 0.4f);
    EXPECT_FALSE(voice(handle)->loop);

    gm->setIsSoundOn(false);
    EXPECT_EQ(gm->playEffect(kButton), -1);
    EXPECT_EQ(gm->playEffect(kButton, true), -1);
    EXPECT_EQ(voicesOf(kButton), 1);  // only the first
    gm->setIsSoundOn(true);
    advance(0.3f);
    EXPECT_TRUE(backend_.getVoices().empty());  // nothing missed is replayed

    // Remembered effects can be stopped by name; the three-argument form ignores the switch.
    const int remembered = gm->playEffect(kButton, true);
    gm->stopEffect(kButton);
    EXPECT_EQ(voice(remembered), nullptr);
    gm->setIsSoundOn(false);
    const int looped = gm->playEffect(kButton, false, true);
    ASSERT_NE(looped, -1);
    EXPECT_TRUE(voice(looped)->loop);
    gm->updateSoundVolume(looped, 0.25f);
    EXPECT_FLOAT_EQ(voice(looped)->volume, 0.25f);
    gm->stopEffect(kButton);
    EXPECT_EQ(voice(looped), nullptr);
    gm->stopEffect("sfx/never-played.ogg");
}
