// Nothing the player saved is lost to a file that cannot be read, a damaged file, a save killed
// at any step, a nearly full disk, odd things in the place of the side files, or a save.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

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
        std::string error;
        progress::readFile(path, bytes, error);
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
    // A good file at `level`: the levels before it done, it open and current.
    void storeAt(int level, const std::string& path = std::string()) const {
        std::string text = std::to_string(level) + "," + std::to_string(level) + ",0#";
        for (int i = 0; i < kLevelCount; ++i) text += std::string(i ? "," : "") + (i < level ? "2" : i == level ? "1" : "0");
        const std::vector<uint8_t> bytes = progress::encodeFile(*lanes::host::encryptText(LANES_PROGRESS_KEY, text));
        putBytes(path.empty() ? progressPath() : path, bytes);
    }
    // The bytes at `path`, read past the system-call seam (which a case may have told to refuse).
    static std::vector<uint8_t> rawBytes(const std::string& path) {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return {};
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void putBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The plain text of any of the three files, as the host deciphers it.
    std::string textAt(const std::string& path) const {
        std::string cipher, error;
        if (!progress::decodeFile(bytesOf(path), cipher, error)) return "<unreadable>";
        return lanes::host::decryptText(LANES_PROGRESS_KEY, cipher).value_or("<does not decipher>");
    }
    static std::vector<uint8_t> flipped(std::vector<uint8_t> bytes) {
        bytes[4 + 4 * (bytes.size() / 8)] ^= 0x01;  // the text no longer deciphers
        return bytes;
    }
    void soundOff() { vela::UserDefault::getInstance()->setBoolForKey("isSoundOn", false); }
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

// What each start opens and what each save writes, for each odd thing that may stand where the
// game keeps its files.
TEST_F(KeepSaves, SideFilesInOddStates) {
    const std::string prev = side(progress::kPreviousSuffix);
    const std::string damaged = side(progress::kDamagedSuffix);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int opens;              // the current level after the start
        const char* saved;      // the main file's header after a save at opens + 1, "" if not saved
        const char* prevAfter;  // .prev's header after that save, or "same" (untouched), "folder", "fifo"
        const char* said;       // a log line of the start or the save
    };
    const Case cases[] = {
        {"main missing, .prev at 4", [&] { storeAt(4, prev); }, 4, "5,5,0#", "same", "is missing; starting from"},
        {"main unreadable, .prev at 4",
         [&] {
             storeAt(2);
             storeAt(4, prev);
             vela_test::refuseReadsOf(progressPath());
         },
         4, "", "same", "starting from"},
        {"main damaged, .prev unreadable",
         [&] {
             storeAt(3);
             putBytes(progressPath(), flipped(bytesOf(progressPath())));
             storeAt(6, prev);
             vela_test::refuseReadsOf(prev);
         },
         0, "1,1,0#", "same", "cannot be read (Permission denied); it is left as it is"},
        {"main damaged, a folder at .damaged",
         [&] {
             storeAt(3);
             putBytes(progressPath(), flipped(bytesOf(progressPath())));
             storeAt(4, prev);
             fs::create_directories(damaged);
         },
         4, "5,5,0#", "same", "is not a file (Is a directory); left alone, and saving without it"},
        {"a folder at .prev", [&] { storeAt(3); fs::create_directories(prev); }, 3, "4,4,0#", "folder",
         "is not a file (Is a directory)"},
        {"a FIFO at .prev", [&] { storeAt(3); mkfifo(prev.c_str(), 0600); }, 3, "4,4,0#", "fifo",
         "is not a file (not a regular file"},
        {"a FIFO at the main file", [&] { mkfifo(progressPath().c_str(), 0600); }, 0, "", "same",
         "cannot be read (not a regular file"},
        {"the main file a link to a file elsewhere",
         [&] {
             storeAt(3, dir_ + "/elsewhere");
             fs::create_symlink(dir_ + "/elsewhere", progressPath());
         },
         3, "4,4,0#", "3,3,0#", ""},
        {"a .prev with more progress than the main file",
         [&] {
             storeAt(3);
             storeAt(6, prev);
         },
         // The levels it holds are merged in, and the next start opens where it stood.
         3, "6,6,0#2,2,2,2,2,2,1,", "3,3,0#", "that this game had not seen is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::destroyInstanceForTesting();
        vela::FileUtils::restoreSystemCalls();
        for (const char* suffix : {"", progress::kPreviousSuffix, progress::kDamagedSuffix})
            fs::remove_all(side(suffix));
        fs::remove_all(dir_ + "/elsewhere");
        soundOff();
        c.prepare();
        const std::vector<uint8_t> mainBefore = rawBytes(progressPath());
        const std::vector<uint8_t> prevBefore = rawBytes(prev);
        const std::vector<uint8_t> elsewhere = rawBytes(dir_ + "/elsewhere");
        logs_.clear();

        GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->getCurLvlIdx(), c.opens);
        EXPECT_FALSE(gm->getIsSoundOn()) << "the settings are the player's";
        saveAt(gm, c.opens + 1);

        struct stat st;
        if (c.saved[0]) {
            EXPECT_EQ(storedText().rfind(c.saved, 0), 0u) << storedText();
        } else {
            EXPECT_EQ(logsWith("progress not saved"), 1);
            if (::lstat(progressPath().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                EXPECT_EQ(rawBytes(progressPath()), mainBefore);
            }
        }
        const std::string after = c.prevAfter;
        if (after == "folder") {
            EXPECT_TRUE(fs::is_directory(prev) && fs::is_empty(prev));
        } else if (after == "fifo") {
            ASSERT_EQ(::lstat(prev.c_str(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        } else if (after == "same") {
            EXPECT_EQ(rawBytes(prev), prevBefore);
        } else {
            EXPECT_EQ(textAt(prev).rfind(after, 0), 0u) << textAt(prev);
            ASSERT_EQ(::lstat(prev.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "a file of its own, never a link to follow";
        }
        if (!elsewhere.empty()) {
            EXPECT_EQ(rawBytes(dir_ + "/elsewhere"), elsewhere) << "a link is replaced, never written through";
            EXPECT_FALSE(fs::is_symlink(progressPath()));
        }
        // A second save says nothing new, and whatever was left alone stays so.
        saveAt(gm, c.opens + 1);
        if (c.said[0]) {
            EXPECT_EQ(logsWith(c.said), 1);
        }
        if (after == "same" && std::string(c.name).find("unreadable") != std::string::npos) {
            EXPECT_EQ(rawBytes(prev), prevBefore);
        }
        vela::FileUtils::restoreSystemCalls();
    }
}

// Another game saved further while this one played: this one's save keeps both, whether the host
// answers at once or a frame later (a save made while the merge waits for the host is folded
// into the merge's own save).
TEST_F(KeepSaves, ASaveMergesWhatAnotherGameSaved) {
    for (const auto timing : {lanes::host::AnswerTiming::Immediate, lanes::host::AnswerTiming::NextFrame}) {
        SCOPED_TRACE(timing == lanes::host::AnswerTiming::Immediate ? "at once" : "next frame");
        GameManager::destroyInstanceForTesting();
        for (const char* suffix : {"", progress::kPreviousSuffix, progress::kDamagedSuffix}) fs::remove(side(suffix));
        lanes::host::setAnswerTiming(timing);
        storeAt(3);
        GameManager* gm = GameManager::getInstance();
        while (lanes::host::deliverPendingAnswers() > 0) {
        }
        ASSERT_EQ(gm->getCurLvlIdx(), 3);
        storeAt(7);  // the other game, on the same folder
        gm->setLevelStatus(3, 2);
        gm->setCurLvlIdx(4);
        gm->updateLastLevelIdx();
        gm->setLevelStatus(20, 2);  // only this game has it
        gm->saveData();
        gm->saveData();  // a second save before the host answers the first
        while (lanes::host::deliverPendingAnswers() > 0) {
        }
        std::string expected = "7,7,0#";
        for (int i = 0; i < kLevelCount; ++i)
            expected += std::string(i ? "," : "") + (i < 7 || i == 20 ? "2" : i == 7 ? "1" : "0");
        EXPECT_EQ(storedText().substr(0, expected.size()), expected);
        EXPECT_EQ(gm->getCurLvlIdx(), 4) << "the game plays on where it was";
        EXPECT_EQ(gm->getLevelStatus(6), 2) << "and knows what the other game reached";
    }
}

// Where the file system allows it, .prev is the old main file itself, not a copy.
TEST_F(KeepSaves, PrevIsALinkToTheOldFile) {
    GameManager* gm = GameManager::getInstance();
    saveAt(gm, 1);
    struct stat before;
    ASSERT_EQ(::stat(progressPath().c_str(), &before), 0);
    saveAt(gm, 2);
    struct stat prev;
    ASSERT_EQ(::stat(side(progress::kPreviousSuffix).c_str(), &prev), 0);
    EXPECT_EQ(prev.st_ino, before.st_ino);
    EXPECT_EQ(storedText().substr(0, 6), "2,2,0#");
    EXPECT_EQ(textAt(side(progress::kPreviousSuffix)).substr(0, 6), "1,1,0#");
}

// The system calls of one run, counted; the one numbered killAt() kills the process first.
int& callCount() {
    static int n = 0;
    return n;
}
int& killAt() {
    static int k = -1;
    return k;
}
void step() {
    if (++callCount() == killAt()) ::raise(SIGKILL);
}
void armKillSwitch() {
    auto& calls = vela::FileUtils::systemCalls();
    calls.open = [](const char* p, int f, unsigned m) { return step(), ::open(p, f, static_cast<mode_t>(m)); };
    calls.read = [](int fd, void* b, size_t n) -> long { return step(), ::read(fd, b, n); };
    calls.write = [](int fd, const void* b, size_t n) -> long { return step(), ::write(fd, b, n); };
    calls.fsync = [](int fd) { return step(), ::fsync(fd); };
    calls.close = [](int fd) { return step(), ::close(fd); };
    calls.rename = [](const char* a, const char* b) { return step(), std::rename(a, b); };
    calls.unlink = [](const char* p) { return step(), ::unlink(p); };
    calls.link = [](const char* a, const char* b) { return step(), ::link(a, b); };
}

// A damaged main file beside a good .prev, and a save killed before each of its system calls:
// every restart opens the good copy (or the new file), never a new game.
TEST_F(KeepSaves, ASaveKilledAtAnyStepNeverLeavesANewGame) {
    storeAt(4, side(progress::kPreviousSuffix));
    storeAt(3);
    const std::vector<uint8_t> damaged = flipped(bytesOf(progressPath()));
    const std::vector<uint8_t> prev = bytesOf(side(progress::kPreviousSuffix));
    soundOff();
    int killPoints = 0;
    int newGames = 0;
    for (int k = 1; k < 1000; ++k) {
        for (const auto& e : fs::directory_iterator(dir_ + "/data"))
            if (e.path().filename() != "settings") fs::remove_all(e.path());
        putBytes(progressPath(), damaged);
        putBytes(side(progress::kPreviousSuffix), prev);
        GameManager::destroyInstanceForTesting();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameManager* gm = GameManager::getInstance();  // falls back to .prev
            callCount() = 0;
            killAt() = k;
            armKillSwitch();
            saveAt(gm, 5);
            _exit(gm->getCurLvlIdx() == 5 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "kill point " << k;

        logs_.clear();
        GameManager* gm = GameManager::getInstance();
        const int opened = gm->getCurLvlIdx();
        EXPECT_TRUE(opened == 4 || opened == 5) << "kill point " << k << " opens " << opened;
        EXPECT_FALSE(gm->getIsSoundOn()) << "kill point " << k;
        newGames += opened == 0;
        // What the killed save left half made is gone after the start.
        for (const auto& e : fs::directory_iterator(dir_ + "/data"))
            EXPECT_NE(e.path().extension(), ".tmp") << "kill point " << k << " left " << e.path();
        if (!killed) {
            EXPECT_EQ(opened, 5);
            EXPECT_EQ(bytesOf(side(progress::kDamagedSuffix)), damaged);
            break;
        }
        ++killPoints;
    }
    EXPECT_GE(killPoints, 10) << "the save makes its system calls through the seam";
    EXPECT_EQ(newGames, 0);
    std::printf("kill points of the damaged-main save: %d, new games opened: %d\n", killPoints, newGames);
}

// With one page left on the data folder's file system, keeping .prev costs nothing and the save
// has its page. Needs a small file system of its own: a 64 KB tmpfs, which only root may mount.
TEST_F(KeepSaves, ASaveSucceedsWithOnePageFree) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a 64 KB tmpfs for the full-disk case needs root";
    const std::string small = dir_ + "/small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a 64 KB tmpfs here (" << std::strerror(errno) << "); the full-disk case needs one";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};
    vela::FileUtils::getInstance()->setWritablePath(small);
    const std::string main = small + "/" + progress::kFileName;
    GameManager* gm = GameManager::getInstance();
    saveAt(gm, 1);
    saveAt(gm, 2);
    // A main file of a page and no .prev yet (the first save on a folder, or one tidied by hand):
    // a copy for .prev would take the one page the save needs.
    ASSERT_TRUE(fs::remove(main + progress::kPreviousSuffix));

    // Fill it, then free one page.
    const std::string filler = small + "/filler";
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string page(4096, 'x');
        while (out.write(page.data(), static_cast<std::streamsize>(page.size()))) out.flush();
    }
    fs::resize_file(filler, fs::file_size(filler) / 4096 * 4096 - 4096);
    struct statvfs vfs;
    ASSERT_EQ(::statvfs(small.c_str(), &vfs), 0);
    ASSERT_EQ(vfs.f_bavail * vfs.f_frsize, 4096u);

    logs_.clear();
    saveAt(gm, 3);
    EXPECT_EQ(logsWith("not saved"), 0) << testing::PrintToString(logs_);
    EXPECT_EQ(textAt(main).substr(0, 6), "3,3,0#");
    EXPECT_EQ(textAt(main + progress::kPreviousSuffix).substr(0, 6), "2,2,0#");
    GameManager::destroyInstanceForTesting();
}

}  // namespace

namespace {

// The endless run's file beside the progress file, kept by the same rules: what a start reads
// and what the first save (going on with the run) leaves in the main file and both side files.
class KeepEndless : public KeepSaves {
  public:
    std::string endlessPath() const { return (fs::path(progressPath()).parent_path() / endless::kFileName).string(); }
    std::string at(const std::string& suffix) const {
        const std::vector<uint8_t> bytes = rawBytes(endlessPath() + suffix);
        return std::string(bytes.begin(), bytes.end());
    }
    void put(const std::string& suffix, const std::string& text) const {
        putBytes(endlessPath() + suffix, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

std::string endlessText(int level, bool last) {
    return "lanes-endless 1\nlevel " + std::to_string(level) + "\nlast " + (last ? "1" : "0") + "\n";
}

}  // namespace

TEST_F(KeepEndless, TheEndlessFileIsKeptAsTheProgressFileIs) {
    struct Case {
        const char* name;
        std::function<void(KeepEndless&)> prepare;
        int reached;              // the level the start reads
        std::string main, prev, damaged;  // after the first save; "" for no file
    };
    const std::string garbage = "lanes-endless 1\nlevel 12x\nlast 0\n";
    const Case cases[] = {
        {"no file", [](KeepEndless&) {}, 1, endlessText(1, true), "", ""},
        {"a good file", [](KeepEndless& t) { t.put("", endlessText(8, false)); }, 8, endlessText(8, true),
         endlessText(8, false), ""},
        {"damaged, with a good spare",
         [&](KeepEndless& t) {
             t.put("", garbage);
             t.put(".prev", endlessText(5, false));
         },
         5, endlessText(5, true), endlessText(5, false), garbage},
        {"damaged, without a spare", [&](KeepEndless& t) { t.put("", garbage); }, 1, endlessText(1, true), "",
         garbage},
        {"cut short", [&](KeepEndless& t) { t.put("", "lanes-endless 1\nlevel 9"); }, 1, endlessText(1, true), "",
         "lanes-endless 1\nlevel 9"},
        {"missing, with a spare", [](KeepEndless& t) { t.put(".prev", endlessText(6, false)); }, 6,
         endlessText(6, true), endlessText(6, false), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::destroyInstanceForTesting();
        for (const char* suffix : {"", ".prev", ".damaged"}) fs::remove_all(endlessPath() + suffix);
        c.prepare(*this);
        GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->getEndlessReached(), c.reached);
        EXPECT_EQ(gm->getPlayKind(), PlayKind::Table) << "a run not last played does not open";
        gm->playEndless();
        EXPECT_EQ(gm->getEndlessLevel(), c.reached);
        EXPECT_EQ(at(""), c.main);
        EXPECT_EQ(at(".prev"), c.prev);
        EXPECT_EQ(at(".damaged"), c.damaged);
    }
}

TEST_F(KeepEndless, AFolderInItsPlaceIsNeverWrittenOver) {
    fs::create_directories(endlessPath());
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->getEndlessReached(), 1);
    gm->playEndless();
    gm->finishEndlessLevel();
    EXPECT_TRUE(fs::is_directory(endlessPath()));
    EXPECT_EQ(gm->getEndlessReached(), 2) << "the run goes on in memory";
}

TEST_F(KeepEndless, ASaveKeepsTheFurtherLevelAnotherGameReached) {
    GameManager* gm = GameManager::getInstance();
    gm->playEndless();
    gm->finishEndlessLevel();  // level 2 reached here
    put("", endlessText(9, false));  // another game on this folder got to 9
    gm->finishEndlessLevel();  // this one solves its level 1 again
    EXPECT_EQ(at(""), endlessText(9, true));
    EXPECT_EQ(gm->getEndlessReached(), 9);

    // The next start goes on with the run, at the level reached.
    gm = restart();
    EXPECT_EQ(gm->getPlayKind(), PlayKind::Endless);
    EXPECT_EQ(gm->getEndlessLevel(), 9);
}
