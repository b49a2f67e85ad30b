// The calls of the host seam past the start, through the headless host on the built assets:
// opening a given level, sounds that arrive after the start, and the stored progress text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/GameApplication.h"
#include "game/board/LevelCode.h"
#include "game/board/Tables.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "hosts/common/GameHost.h"
#include "hosts/headless/Driver.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Director.h"
#include "vela/io/FileUtils.h"

namespace fs = std::filesystem;
using lanes::headless::Driver;

namespace {

// Without LANES_BUILD_DIR this gives "./assets", which depends on the directory the test is run
// from.
std::string builtAssets() {
    const char* build = std::getenv("LANES_BUILD_DIR");
    return std::string(build ? build : ".") + "/assets";
}

// Binary mode keeps the bytes as stored, so two readings compare exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Each test gets its own temporary folder. SetUp only fills in options_, and launch() reads them
// later, so a test can still change a path before it launches.
class GameSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
        // dir_ is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "lanes-seam-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        options_.assetsDir = builtAssets();
        options_.dataDir = (dir_ / "data").string();
        options_.logPath = (dir_ / "log.txt").string();
    }
    void TearDown() override {
        // The driver goes before the application it was launched with, and the folder last.
        // GameManager is one instance per process, so a level index or setting left in it would
        // leak into the next test.
        driver_.reset();
        GameManager::destroyInstanceForTesting();
        GameApplication::destroyInstance();
        fs::remove_all(dir_);
    }

    // A failed ASSERT here leaves only launch(), not the test that called it. The tests also run
    // one frame after each later opening before they look at the running scene.
    void launch() {
        driver_ = std::make_unique<Driver>(options_);
        std::string error;
        ASSERT_TRUE(driver_->prepare(error)) << error;
        ASSERT_TRUE(driver_->launch(*GameApplication::createInstance(), error)) << error;
        driver_->advanceFrames(1);
    }
    // Gives null when no scene runs or the running one is not a GameScene, so callers check it
    // before they use it.
    static GameScene* playScene() {
        return dynamic_cast<GameScene*>(vela::Director::getInstance()->getRunningScene());
    }
    // Compares whole records byte by byte, so array entries beyond the tiles a level uses have to
    // match too.
    static bool sameLevel(const Level& a, const Level& b) { return std::memcmp(&a, &b, sizeof(Level)) == 0; }

    fs::path dir_;
    lanes::headless::Options options_;
    std::unique_ptr<Driver> driver_;
};

TEST_F(GameSeam, OpensATableLevelOrARecordAndRefusesWhatCannotBePlayed) {
    launch();
    ASSERT_NE(playScene(), nullptr);
    EXPECT_EQ(playScene()->getLevelIdx(), 0);
    EXPECT_EQ(lanes::host::levelCount(), kLevelCount);

    ASSERT_TRUE(lanes::host::playLevelAt(12));
    driver_->advanceFrames(1);
    ASSERT_NE(playScene(), nullptr);
    EXPECT_EQ(playScene()->getLevelIdx(), 12);
    EXPECT_TRUE(sameLevel(GameManager::getInstance()->getCurLevelData(), levelTable[12]));

    // Outside the table: nothing opens, the scene and the current level stay.
    vela::Scene* shown = vela::Director::getInstance()->getRunningScene();
    // The last valid index is kLevelCount - 1, so -1 and kLevelCount are the nearest misses on
    // either side.
    for (const int index : {-1, kLevelCount, 1000}) {
        EXPECT_FALSE(lanes::host::playLevelAt(index)) << index;
        driver_->advanceFrames(1);
        EXPECT_EQ(vela::Director::getInstance()->getRunningScene(), shown) << index;
        EXPECT_EQ(GameManager::getInstance()->getCurLvlIdx(), 12) << index;
    }

    // A whole record, played as the current level.
    ASSERT_TRUE(lanes::host::playLevel(levelTable[37]));
    driver_->advanceFrames(1);
    ASSERT_NE(playScene(), nullptr);
    EXPECT_NE(playScene(), shown);
    // A record carries no table index: the data becomes that of level 37 while the index stays at
    // 12 from the call before.
    EXPECT_EQ(playScene()->getLevelIdx(), 12);
    EXPECT_TRUE(sameLevel(GameManager::getInstance()->getCurLevelData(), levelTable[37]));

    // A record no board can be built from changes nothing.
    Level broken = levelTable[5];
    // A width of 0 leaves 0 x 3 = 0 tiles.
    broken.size = vela::Size(0, 3);
    // Read again because playing the record replaced the scene that shown pointed to.
    shown = vela::Director::getInstance()->getRunningScene();
    EXPECT_FALSE(lanes::host::playLevel(broken));
    driver_->advanceFrames(1);
    EXPECT_EQ(vela::Director::getInstance()->getRunningScene(), shown);
    EXPECT_TRUE(sameLevel(GameManager::getInstance()->getCurLevelData(), levelTable[37]));
}

// A level code opens its level outside the progress; a bad code, or one whose level no board can
// be built from, changes nothing and says why in one line.
TEST_F(GameSeam, OpensALevelCodeOutsideTheProgress) {
    launch();
    std::string why;
    ASSERT_TRUE(lanes::host::playLevelCode(levelCode(levelTable[23]), why)) << why;
    driver_->advanceFrames(1);
    ASSERT_NE(playScene(), nullptr);
    EXPECT_EQ(playScene()->getPlayKind(), PlayKind::Shared);
    EXPECT_TRUE(sameLevel(playScene()->getLevelData(), levelTable[23]));
    // The shared record does become the current level data, as the refusals below check, but the
    // index stays at 0 from the launch and level 23 gets no status.
    EXPECT_EQ(GameManager::getInstance()->getCurLvlIdx(), 0) << "the table's current level stays";
    EXPECT_EQ(GameManager::getInstance()->getLevelStatus(23), 0);

    Level noEmptyTile = levelTable[3];
    // Negative states become -1 and all others 1, so 0, 2, -1 turns into 1, 1, -1 and no 0, the
    // empty tile, is left among these six.
    for (int i = 0; i < 6; ++i) noEmptyTile.tileStates[i] = noEmptyTile.tileStates[i] < 0 ? -1 : 1;
    std::string corrupt = levelCode(levelTable[30]);
    // The third symbol changes whatever it was: a '7' becomes '8', anything else '7'. The length
    // stays the same, so the refusal has to come from the check symbol.
    corrupt[2] = corrupt[2] == '7' ? '8' : '7';
    const struct {
        std::string code;
        const char* says;
    } refused[] = {
        {corrupt, "check symbol"},
        {levelCode(noEmptyTile), "cannot be played"},
        {"", "too short"},
    };
    vela::Scene* shown = vela::Director::getInstance()->getRunningScene();
    for (const auto& r : refused) {
        // Cleared so that the message of the previous case cannot satisfy the search below.
        why.clear();
        EXPECT_FALSE(lanes::host::playLevelCode(r.code, why)) << r.code;
        EXPECT_NE(why.find(r.says), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        driver_->advanceFrames(1);
        EXPECT_EQ(vela::Director::getInstance()->getRunningScene(), shown);
        EXPECT_TRUE(sameLevel(GameManager::getInstance()->getCurLevelData(), levelTable[23]));
    }
}

TEST_F(GameSeam, SoundsThatArriveLateStartTheMusicThatIsOnAndLeaveTheSettingsAlone) {
    // The built artwork without its music, as a host that fetches the sounds later has it.
    const fs::path assets = dir_ / "assets";
    for (const char* cls : {"iphone", "ipad", "ipadhd"}) {
        fs::create_directories(assets / cls);
        for (const auto& entry : fs::directory_iterator(fs::path(builtAssets()) / cls)) {
            // Links instead of copies: the game sees the built files, and the bgm entry can be
            // added later without touching the build folder.
            if (entry.path().filename() != "bgm") fs::create_symlink(entry.path(), assets / cls / entry.path().filename());
        }
    }
    options_.assetsDir = assets.string();
    launch();
    const std::string music = "bgm/bgm-main.ogg";
    // The setting is on although nothing plays, which is the state soundsArrived() has to resolve.
    ASSERT_TRUE(GameManager::getInstance()->getIsMusicOn());
    EXPECT_EQ(vela::AudioEngine::getPlayingCount(), 0u);

    for (const char* cls : {"iphone", "ipad", "ipadhd"})
        fs::create_symlink(fs::path(builtAssets()) / cls / "bgm", assets / cls / "bgm");
    const fs::path settings = fs::path(options_.dataDir) / lanes::host::kSettingsFileName;
    const std::string settingsBefore = fileText(settings);
    // Text and time are both kept, because saving the same settings again would leave the text
    // equal and change only the time.
    const auto stampBefore = fs::last_write_time(settings);

    lanes::host::soundsArrived();
    EXPECT_EQ(vela::AudioEngine::getPlayingCount(), 1u);
    // Once playing, arriving again changes nothing: one track.
    lanes::host::soundsArrived();
    driver_->advanceFrames(2);
    EXPECT_EQ(vela::AudioEngine::getPlayingCount(), 1u);
    EXPECT_EQ(fileText(settings), settingsBefore);
    EXPECT_EQ(fs::last_write_time(settings), stampBefore);

    // Music switched off stays off.
    GameManager::getInstance()->setIsMusicOn(false);
    // No frame runs in between, so switching the music off has to stop the track at once.
    EXPECT_EQ(vela::AudioEngine::getPlayingCount(), 0u);
    lanes::host::soundsArrived();
    EXPECT_EQ(vela::AudioEngine::getPlayingCount(), 0u);
}

TEST_F(GameSeam, StoredProgressTextIsTheFilesEncipheredText) {
    EXPECT_EQ(lanes::host::storedProgressText(options_.dataDir), "");  // no folder yet
    launch();  // a new game saves at once
    const fs::path file = fs::path(options_.dataDir) / progress::kFileName;
    std::vector<uint8_t> bytes;
    std::string expected, error;
    ASSERT_TRUE(progress::readFile(file.string(), bytes, error)) << error;
    ASSERT_TRUE(progress::decodeFile(bytes, expected, error)) << error;
    // The function under test answers "" when it finds nothing usable, so an empty expected text
    // would let the comparisons below pass without proving anything.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lanes::host::storedProgressText(options_.dataDir), expected);
    EXPECT_EQ(lanes::host::storedProgressText(options_.dataDir + "/"), expected);

    // A file cut short holds nothing the game could use.
    bytes.resize(bytes.size() / 2);
    // The stream is a temporary: it closes at the end of this statement, so the shortened file is
    // fully written before the next line reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(lanes::host::storedProgressText(options_.dataDir), "");
}

}  // namespace
