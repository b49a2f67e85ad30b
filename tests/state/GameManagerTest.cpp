// GameManager: creation, current level and progress, and the progress file through the host.
#include <sys/resource.h>
#include <sys/time.h>

#include <csignal>

#include "game/state/HostBridge.h"
#include "tests/state/GameFixture.h"
#include "vela/base/Director.h"
#include "vela/event/EventDispatcher.h"

using lanes::host::AnswerTiming;

namespace {

std::string list(int count, const char* value) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? "," : "") + std::string(value);
    return s;
}

const std::string kNewGameText = "0,0,0#1," + list(kLevelCount - 1, "0") + "#" + list(kLevelCount, "0");

void expectNewGame(GameManager* gm) {
    EXPECT_EQ(gm->getCurLvlIdx(), 0);
    EXPECT_EQ(gm->getLastLevelIdx(), 0);
    EXPECT_EQ(gm->getCurSetIdx(), 0);
    EXPECT_EQ(gm->getLevelStatus(0), 1);
    for (int i = 1; i < kLevelCount; ++i) EXPECT_EQ(gm->getLevelStatus(i), 0) << i;
    for (int s = 0; s < kSetCount; ++s) EXPECT_EQ(gm->getLevelSetProgress(s), 0) << s;
    EXPECT_TRUE(sameLevel(gm->getCurLevelData(), levelTable[0]));
}

// The status invariant of play: 0..last open or done, everything above locked.
void expectInvariant(GameManager* gm) {
    for (int i = 0; i < kLevelCount; ++i) {
        if (i <= gm->getLastLevelIdx())
            EXPECT_GE(gm->getLevelStatus(i), 1) << i;
        else
            EXPECT_EQ(gm->getLevelStatus(i), 0) << i;
    }
}

}  // namespace

using GameManagerTest = GameFixture;

TEST_F(GameManagerTest, FirstStartIsANewGameAndSavesIt) {
    GameManager* gm = GameManager::getInstance();
    expectNewGame(gm);
    EXPECT_FALSE(gm->getIsTutorialMode());
    EXPECT_FALSE(gm->getIsTestMode());
    EXPECT_EQ(gm->getCurTutorialStep(), 0);
    EXPECT_EQ(storedText(), kNewGameText);
    EXPECT_EQ(kNewGameText.size(), 4u * kLevelCount + 5);  // four characters a level, five more
    for (const char* key : {"isSoundOn", "isMusicOn", "musicVolume", "soundVolume", "isShapesOn"}) {
        EXPECT_TRUE(vela::UserDefault::getInstance()->hasKey(key)) << key;
    }
    // A second call returns the same object and does not start again.
    gm->setCurLvlIdx(7);
    EXPECT_EQ(GameManager::getInstance(), gm);
    EXPECT_EQ(gm->getCurLvlIdx(), 7);
}

TEST_F(GameManagerTest, ProgressSurvivesARestart) {
    GameManager* gm = GameManager::getInstance();
    for (int i = 0; i < 12; ++i) gm->setLevelStatus(i, 2);
    gm->setCurLvlIdx(12);
    gm->updateLastLevelIdx();
    gm->saveData();
    EXPECT_EQ(storedText().rfind("12,12,0#2,2,2,2,2,2,2,2,2,2,2,2,1,0,", 0), 0u) << storedText();

    GameManager::destroyInstanceForTesting();
    gm = GameManager::getInstance();
    EXPECT_EQ(gm->getCurLvlIdx(), 12);
    EXPECT_EQ(gm->getLastLevelIdx(), 12);
    EXPECT_EQ(gm->getLevelStatus(11), 2);
    EXPECT_EQ(gm->getLevelStatus(12), 1);
    EXPECT_EQ(gm->getLevelStatus(13), 0);
    EXPECT_EQ(gm->getLevelSetProgress(0), 10);
    EXPECT_EQ(gm->getLevelSetProgress(1), 2);
    EXPECT_TRUE(sameLevel(gm->getCurLevelData(), levelTable[12]));
}

TEST_F(GameManagerTest, ReservedFieldsAndPartialTextsLoad) {
    struct Case {
        std::string text;
        int cur, last;
        int status0, status5;
    } cases[] = {
        {"5,7#2,2a,x", 5, 7, 2, 0},                                        // two sections, short list
        {"3,3,4#" + list(kLevelCount, "2") + ",1,1#" + list(kLevelCount, "1"), 3, 3, 2, 2},  // extra fields ignored
        {" ,9,0#,,1", 0, 9, 1, 0},                                         // white space keeps the default
    };
    for (const Case& c : cases) {
        storeText(c.text);
        GameManager::destroyInstanceForTesting();
        GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->getCurLvlIdx(), c.cur) << c.text;
        EXPECT_EQ(gm->getLastLevelIdx(), c.last) << c.text;
        EXPECT_EQ(gm->getLevelStatus(0), c.status0) << c.text;
        EXPECT_EQ(gm->getLevelStatus(5), c.status5) << c.text;
        EXPECT_TRUE(sameLevel(gm->getCurLevelData(), levelTable[c.cur])) << c.text;
    }
    // The reserved fields go back out as they came in.
    storeText("1,1,42#2,1#0,1,1");
    GameManager::destroyInstanceForTesting();
    GameManager::getInstance()->saveData();
    EXPECT_EQ(storedText(), "1,1,42#2,1," + list(kLevelCount - 2, "0") + "#0,1,1," + list(kLevelCount - 3, "0"));
}

TEST_F(GameManagerTest, UnusableProgressKeepsTheNewGame) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool fileKept;
    } cases[] = {
        {"current level beyond the table", [&] { storeText("75,2,0#2,2,1"); }, true},
        {"last level negative", [&] { storeText("1,-1,0#2,2,1"); }, true},
        {"one section", [&] { storeText("4,4,0"); }, true},
        {"header of one field", [&] { storeText("4#2,2,2"); }, true},
        {"written with another key", [&] { storeText("4,4,0#2,2,2", "another-key-1234"); }, true},
        {"shorter than its count",
         [&] {
             storeText("4,4,0#2,2,2");
             fs::resize_file(progressPath(), fs::file_size(progressPath()) - 8);
         },
         true},
        {"empty file", [&] { std::ofstream(progressPath(), std::ios::trunc).flush(); }, true},
    };
    for (const Case& c : cases) {
        c.prepare();
        const std::vector<uint8_t> before = fileBytes();
        const size_t logsBefore = logs_.size();
        GameManager::destroyInstanceForTesting();
        GameManager* gm = GameManager::getInstance();
        SCOPED_TRACE(c.name);
        expectNewGame(gm);
        EXPECT_EQ(fileBytes() == before, c.fileKept);
        EXPECT_LE(logs_.size() - logsBefore, 1u);  // at most one line says why
    }
}

TEST_F(GameManagerTest, AnswerTimings) {
    storeText("20,20,0#" + list(20, "2") + ",1");
    const std::vector<uint8_t> stored = fileBytes();

    // Next frame: the first scene sees the defaults, the loaded progress arrives with the frame.
    lanes::host::setAnswerTiming(AnswerTiming::NextFrame);
    GameManager* gm = GameManager::getInstance();
    expectNewGame(gm);
    EXPECT_EQ(lanes::host::deliverPendingAnswers(), 1);
    EXPECT_EQ(gm->getCurLvlIdx(), 20);
    gm->setCurLvlIdx(21);
    gm->saveData();
    EXPECT_EQ(fileBytes(), stored);  // nothing written until the answer comes
    EXPECT_EQ(lanes::host::deliverPendingAnswers(), 1);
    EXPECT_EQ(storedText().substr(0, 6), "21,20,");

    // Never: nothing read, nothing written, and the game runs on.
    lanes::host::setAnswerTiming(AnswerTiming::Never);
    const std::vector<uint8_t> saved = fileBytes();
    GameManager::destroyInstanceForTesting();
    gm = GameManager::getInstance();
    expectNewGame(gm);
    gm->setLevelStatus(0, 2);
    gm->setCurLvlIdx(1);
    gm->updateLastLevelIdx();
    gm->saveData();
    EXPECT_EQ(lanes::host::pendingAnswerCount(), 0u);
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(gm->getLastLevelIdx(), 1);

    // A host without the methods: one line each time, the same outcome.
    lanes::host::uninstallHostCipher();
    const int before = logsWith("encryptData");
    gm->saveData();
    EXPECT_EQ(logsWith("encryptData"), before + 1);
    EXPECT_EQ(fileBytes(), saved);
}

TEST_F(GameManagerTest, CallsDuringInitReachTheSameInstance) {
    storeText("8,8,0#2,2,2,2,2,2,2,2,1");
    // A listener that runs while init() is loading, as a host answering at once makes it.
    GameManager* seen = nullptr;
    int seenLevel = -1;
    auto* listener = vela::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kEventDataDecrypted, [&](vela::EventCustom*) {
            seen = GameManager::getInstance();
            seenLevel = seen->getCurLvlIdx();
        });
    GameManager* gm = GameManager::getInstance();
    vela::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(seen, gm);
    EXPECT_EQ(gm->getCurLvlIdx(), 8);
    EXPECT_GE(seenLevel, 0);
}

TEST_F(GameManagerTest, LevelFlowKeepsTheInvariant) {
    GameManager* gm = GameManager::getInstance();
    gm->setCurLvlIdx(23);
    EXPECT_EQ(gm->getCurSetIdx(), 2);
    EXPECT_TRUE(sameLevel(gm->getCurLevelData(), levelTable[23]));
    EXPECT_EQ(gm->getLastLevelIdx(), 0);
    gm->setCurLvlIdx(0);

    // Solving every level in turn, as the play scene does.
    for (int n = 0; n < kLevelCount; ++n) {
        const int cur = gm->getCurLvlIdx();
        gm->setLevelStatus(cur, 2);
        if (cur != kLevelCount - 1) gm->setCurLvlIdx(cur + 1);
        gm->updateLastLevelIdx();
        expectInvariant(gm);
    }
    EXPECT_EQ(gm->getCurLvlIdx(), kLevelCount - 1);
    EXPECT_EQ(gm->getLevelStatus(kLevelCount - 1), 2);
    for (int s = 0; s < kSetCount; ++s) EXPECT_EQ(gm->getLevelSetProgress(s), kLevelsPerSet);

    // Replaying an earlier level changes nothing above it.
    gm->setCurLvlIdx(4);
    gm->setLevelStatus(4, 0);
    gm->updateLastLevelIdx();
    EXPECT_EQ(gm->getLastLevelIdx(), kLevelCount - 1);
    EXPECT_EQ(gm->getLevelStatus(4), 0);
}

TEST_F(GameManagerTest, StatusCountsAndIndexBounds) {
    GameManager* gm = GameManager::getInstance();
    for (int i : {10, 12, 19}) gm->setLevelStatus(i, 2);
    gm->setLevelStatus(11, 1);
    EXPECT_EQ(gm->getLevelSetProgress(1), 3);
    EXPECT_EQ(gm->getLevelSetProgress(0), 0);

    // Indexes outside the table touch nothing.
    const std::string before = (gm->saveData(), storedText());
    for (int idx : {-1, kLevelCount, 1000}) {
        gm->setCurLvlIdx(idx);
        gm->setLevelStatus(idx, 2);
        EXPECT_EQ(gm->getLevelStatus(idx), 0);
    }
    EXPECT_EQ(gm->getLevelSetProgress(-1), 0);
    EXPECT_EQ(gm->getLevelSetProgress(kSetCount), 0);
    EXPECT_EQ(gm->getCurLvlIdx(), 0);
    gm->saveData();
    EXPECT_EQ(storedText(), before);
}

TEST_F(GameManagerTest, CurrentLevelDataIsACopy) {
    GameManager* gm = GameManager::getInstance();
    gm->setCurLvlIdx(3);
    Level drawn = levelTable[40];
    drawn.tileStates[0] = 5;
    drawn.moveCount = 0;
    gm->setCurLevelData(drawn);
    drawn.tileStates[0] = 1;
    Level got = gm->getCurLevelData();
    EXPECT_EQ(got.tileStates[0], 5);
    EXPECT_EQ(got.moveCount, 0);
    EXPECT_EQ(gm->getCurLvlIdx(), 3);
    got.tileStates[0] = 9;
    EXPECT_EQ(gm->getCurLevelData().tileStates[0], 5);
}

TEST_F(GameManagerTest, FailedSavesKeepTheOldFileAndGoOn) {
    GameManager* gm = GameManager::getInstance();
    const std::vector<uint8_t> newGame = fileBytes();
    gm->setCurLvlIdx(5);

    // Crash between the flushed temporary file and the rename.
    EXPECT_EXIT(
        {
            vela::FileUtils::setBeforeRenameHookForTesting([] { _exit(3); });
            gm->saveData();
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(fileBytes(), newGame);

    // A full disk (a file-size limit in a child makes the write fail the same way).
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 100;
            setrlimit(RLIMIT_FSIZE, &limit);
            gm->saveData();
            _exit(logsWith("progress not saved") == 1 ? 5 : 6);
        },
        testing::ExitedWithCode(5), "");
    EXPECT_EQ(fileBytes(), newGame);

    // A writable directory that is gone: one log line, nothing else changes.
    const std::string data = dir_ + "/data";
    fs::rename(data, dir_ + "/gone");
    gm->saveData();
    EXPECT_EQ(logsWith("progress not saved"), 1);
    EXPECT_EQ(gm->getCurLvlIdx(), 5);
    fs::rename(dir_ + "/gone", data);
    EXPECT_EQ(fileBytes(), newGame);
    EXPECT_FALSE(fs::exists(progressPath() + ".tmp"));

    // And the next save works.
    gm->saveData();
    EXPECT_EQ(storedText().substr(0, 6), "5,0,0#");
}

// Wall-clock seconds since 1970 with the microseconds as the fraction, as the system clock
// gives them.
TEST_F(GameManagerTest, CurrentTimeIsTheWallClockToTheMicrosecond) {
    auto systemNow = [] {
        timeval now{};
        gettimeofday(&now, nullptr);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
    };
    GameManager* gm = GameManager::getInstance();
    const double before = systemNow();
    const double got = gm->getCurrentTime();
    const double after = systemNow();
    EXPECT_GE(got, before);
    EXPECT_LE(got, after);
    // Two readings a few milliseconds apart differ by about that much: not whole seconds.
    const double first = gm->getCurrentTime();
    usleep(5000);
    const double gap = gm->getCurrentTime() - first;
    EXPECT_GT(gap, 0.004);
    EXPECT_LT(gap, 1.0);
}
