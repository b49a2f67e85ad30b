// Nothing the player saved is lost to a file that cannot be read, a damaged file, or a save.
#include "tests/state/GameFixture.h"
#include "tests/vela/RefuseReads.h"

namespace {

class KeepSaves : public GameFixture {
  protected:
    void TearDown() override {
        vela::FileUtils::restoreSystemCalls();
        GameFixture::TearDown();
    }
    std::string side(const char* suffix) const { return progressPath() + suffix; }
    std::vector<uint8_t> bytesOf(const std::string& path) const {
        std::vector<uint8_t> bytes;
        progress::readFile(path, bytes);
        return bytes;
    }
    // Plays on to `level` and saves, as solving a level does.
    static void saveAt(GameManager* gm, int level) {
        gm->setLevelStatus(level - 1, 2);
        gm->setCurLvlIdx(level);
        gm->updateLastLevelIdx();
        gm->saveData();
    }
    static GameManager* restart() {
        GameManager::destroyInstanceForTesting();
        return GameManager::getInstance();
    }
};

// A folder in the file's place, or a file the game may not read (mode 000 under a user; the open
// is failed here as it would fail there, since the tests may run as root): not "no progress".
TEST_F(KeepSaves, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool refuseReads;
        const char* error;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(progressPath()); }, false, "Is a directory"},
        {"no permission", [&] { storeText("7,7,0#2,2,2,2,2,2,2,1"); }, true, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::destroyInstanceForTesting();
        fs::remove_all(progressPath());
        vela::FileUtils::restoreSystemCalls();
        vela::UserDefault::getInstance()->setBoolForKey("isSoundOn", false);
        c.prepare();
        const std::vector<uint8_t> before = bytesOf(progressPath());
        if (c.refuseReads) vela_test::refuseReadsOf(progressPath());
        logs_.clear();

        GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->getCurLvlIdx(), 0);
        EXPECT_FALSE(gm->getIsSoundOn()) << "the settings were reset as for a first start";
        EXPECT_EQ(logsWith(progress::kFileName), 1);
        EXPECT_EQ(logsWith(c.error), 1);

        saveAt(gm, 1);
        saveAt(gm, 2);
        EXPECT_EQ(logsWith("progress not saved"), 1);
        vela::FileUtils::restoreSystemCalls();
        if (fs::is_directory(progressPath())) {
            EXPECT_TRUE(fs::is_empty(progressPath()));
        } else {
            EXPECT_EQ(bytesOf(progressPath()), before);
        }
        EXPECT_FALSE(fs::exists(side(progress::kDamagedSuffix)));
        EXPECT_FALSE(fs::exists(side(progress::kPreviousSuffix)));
    }
}

TEST_F(KeepSaves, EachSaveKeepsTheLastGoodFileAsPrev) {
    GameManager* gm = GameManager::getInstance();  // a first start: a new game, saved
    const std::vector<uint8_t> first = fileBytes();
    saveAt(gm, 1);
    EXPECT_EQ(bytesOf(side(progress::kPreviousSuffix)), first);
    const std::vector<uint8_t> second = fileBytes();
    saveAt(gm, 2);
    EXPECT_EQ(bytesOf(side(progress::kPreviousSuffix)), second);

    // After a restart the file read at start is the last good one.
    const std::vector<uint8_t> third = fileBytes();
    gm = restart();
    EXPECT_EQ(gm->getCurLvlIdx(), 2);
    saveAt(gm, 3);
    EXPECT_EQ(bytesOf(side(progress::kPreviousSuffix)), third);
}

// A flipped byte (the text no longer deciphers) or a cut file: the game opens on .prev, and the
// damaged file is kept as .damaged before the first save replaces it.
TEST_F(KeepSaves, ADamagedFileFallsBackToPrevAndIsKept) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        // The low byte of a character's value: the high ones are only its sign.
        {"a flipped byte", [](std::vector<uint8_t>& b) { b[4 + 4 * (b.size() / 8)] ^= 0x01; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::destroyInstanceForTesting();
        for (const char* suffix : {"", progress::kPreviousSuffix, progress::kDamagedSuffix})
            fs::remove(side(suffix));
        GameManager* gm = GameManager::getInstance();
        saveAt(gm, 4);
        saveAt(gm, 5);  // .prev now holds level 4
        std::vector<uint8_t> damaged = fileBytes();
        c.damage(damaged);
        std::ofstream(progressPath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()),
                   static_cast<std::streamsize>(damaged.size()));
        const std::vector<uint8_t> prev = bytesOf(side(progress::kPreviousSuffix));
        logs_.clear();

        gm = restart();
        EXPECT_EQ(gm->getCurLvlIdx(), 4);
        EXPECT_EQ(gm->getLevelStatus(3), 2);
        EXPECT_EQ(logsWith("falling back to"), 1);
        EXPECT_EQ(fileBytes(), damaged) << "nothing is written before a save";

        saveAt(gm, 5);
        EXPECT_EQ(bytesOf(side(progress::kDamagedSuffix)), damaged);
        EXPECT_EQ(bytesOf(side(progress::kPreviousSuffix)), prev);
        EXPECT_EQ(storedText().substr(0, 6), "5,5,0#");
    }
}

// With no spare, a damaged file still gives a new game, and is kept all the same.
TEST_F(KeepSaves, ADamagedFileWithoutASpareIsKeptAsDamaged) {
    storeText("4,4,0#2,2,2,2,1", "another-key-1234");
    const std::vector<uint8_t> damaged = fileBytes();
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->getCurLvlIdx(), 0);
    saveAt(gm, 1);
    EXPECT_EQ(bytesOf(side(progress::kDamagedSuffix)), damaged);
    EXPECT_EQ(storedText().substr(0, 6), "1,1,0#");
    EXPECT_FALSE(fs::exists(side(progress::kPreviousSuffix)));
}

}  // namespace
