// Saves on a player's device: nothing planted in the data folder can turn a save into a write
// elsewhere, and the steps reach the disk in an order that survives a power cut.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "VelaFixture.h"
#include "tests/vela/RefuseReads.h"

using namespace vela;
namespace fs = std::filesystem;

namespace vela_test {
namespace {

class SafeWriteTest : public VelaTest {
  protected:
    void TearDown() override {
        FileUtils::restoreSystemCalls();
        VelaTest::TearDown();
    }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// What the system calls of one write did, in order; function pointers cannot capture.
std::vector<std::string>& steps() {
    static std::vector<std::string> s;
    return s;
}
std::string& plantTarget() {
    static std::string s;
    return s;
}

TEST_F(SafeWriteTest, PlantedLinksAreNeverWrittenThrough) {
    writeFile("outside/victim", "keep me");
    const fs::path victim = dir / "outside/victim";
    const fs::path data = dir / "data";
    struct Case {
        const char* name;
        const char* link;  // where the link is planted, beside the target
    };
    const Case cases[] = {
        {"at the old temporary name", "settings.txt.tmp"},
        {"at the target itself", "settings.txt"},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        fs::create_directories(data);
        fs::create_symlink(victim, data / c.link);
        std::string error;
        ASSERT_TRUE(FileUtils::writeFileAtomically((data / "settings.txt").string(), "new", 3, error))
            << c.name << ": " << error;
        EXPECT_EQ(read(victim), "keep me") << c.name;
        EXPECT_FALSE(fs::is_symlink(data / "settings.txt")) << c.name;
        EXPECT_EQ(read(data / "settings.txt"), "new") << c.name;
        struct stat st;
        ASSERT_EQ(::stat((data / "settings.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
    }
}

TEST_F(SafeWriteTest, ALinkPlantedWhileTheSaveRunsIsPassedOver) {
    writeFile("outside/victim", "keep me");
    plantTarget() = (dir / "outside/victim").string();
    // An attacker who guesses the temporary name plants a link there just before it is opened.
    FileUtils::systemCalls().open = [](const char* path, int flags, unsigned mode) {
        if ((flags & O_CREAT) && !plantTarget().empty()) {
            ::symlink(plantTarget().c_str(), path);
            plantTarget().clear();
        }
        return ::open(path, flags, static_cast<mode_t>(mode));
    };
    const fs::path target = dir / "data/usr-data-2020.db";
    std::string error;
    ASSERT_TRUE(FileUtils::writeFileAtomically(target.string(), "progress", 8, error)) << error;
    EXPECT_EQ(read(dir / "outside/victim"), "keep me");
    EXPECT_EQ(read(target), "progress");
}

TEST_F(SafeWriteTest, TheFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    steps().clear();
    auto& calls = FileUtils::systemCalls();
    calls.open = [](const char* path, int flags, unsigned mode) {
        const int fd = ::open(path, flags, static_cast<mode_t>(mode));
        steps().push_back(std::string((flags & O_DIRECTORY) ? "open folder " : "open ") + std::to_string(fd));
        return fd;
    };
    calls.write = [](int fd, const void* data, size_t size) -> long {
        steps().push_back("write " + std::to_string(fd));
        return ::write(fd, data, size);
    };
    calls.fsync = [](int fd) {
        steps().push_back("fsync " + std::to_string(fd));
        return ::fsync(fd);
    };
    calls.close = [](int fd) {
        steps().push_back("close " + std::to_string(fd));
        return ::close(fd);
    };
    calls.rename = [](const char* from, const char* to) {
        steps().push_back("rename");
        return std::rename(from, to);
    };
    const fs::path target = dir / "data/usr-data-2020.db";
    std::string error;
    ASSERT_TRUE(FileUtils::writeFileAtomically(target.string(), "abc", 3, error)) << error;
    ASSERT_EQ(steps().size(), 8u) << testing::PrintToString(steps());
    const std::string file = steps()[0].substr(5);
    const std::string folder = steps()[5].substr(12);
    const std::vector<std::string> expected = {
        "open " + file, "write " + file,         "fsync " + file,   "close " + file,
        "rename",       "open folder " + folder, "fsync " + folder, "close " + folder,
    };
    EXPECT_EQ(steps(), expected);
}

TEST_F(SafeWriteTest, ReadsSayWhyAFileCouldNotBeRead) {
    writeFile("data/good", "bytes");
    fs::create_directories(dir / "data/folder");
    std::vector<uint8_t> bytes;
    int number = -1;
    EXPECT_TRUE(FileUtils::readFile((dir / "data/good").string(), bytes, &number));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "bytes");
    EXPECT_EQ(number, 0);

    EXPECT_FALSE(FileUtils::readFile((dir / "data/missing").string(), bytes, &number));
    EXPECT_EQ(number, ENOENT);
    EXPECT_FALSE(FileUtils::readFile((dir / "data/folder").string(), bytes, &number));
    EXPECT_EQ(number, EISDIR);
    EXPECT_FALSE(FileUtils::readFile((dir / "data/good").string(), bytes, &number, 4));
    EXPECT_EQ(number, EFBIG);
    EXPECT_TRUE(bytes.empty());

    // Mode 000 under a user, which root would read anyway: the open fails as it would there.
    FileUtils::systemCalls().open = [](const char*, int, unsigned) {
        errno = EACCES;
        return -1;
    };
    EXPECT_FALSE(FileUtils::readFile((dir / "data/good").string(), bytes, &number));
    EXPECT_EQ(number, EACCES);
    FileUtils::restoreSystemCalls();
    FileUtils::systemCalls().read = [](int, void*, size_t) -> long {
        errno = EIO;
        return -1;
    };
    EXPECT_FALSE(FileUtils::readFile((dir / "data/good").string(), bytes, &number));
    EXPECT_EQ(number, EIO);
    EXPECT_TRUE(bytes.empty());
}

// A settings file that is there but cannot be read (a folder made in its place, or no permission;
// the open is failed here as it would be for a user, since the tests may run as root) is said once
// and never written over: the player's settings are still there once the fault is gone.
TEST_F(SafeWriteTest, SettingsThatCannotBeReadAreNeverWrittenOver) {
    const fs::path path = dir / "data/settings.txt";
    struct Case {
        const char* name;
        bool folder;
        const char* error;
    };
    const Case cases[] = {{"a folder", true, "Is a directory"},
                          {"no permission", false, "Permission denied"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileUtils::restoreSystemCalls();
        fs::remove_all(path);
        if (c.folder) {
            fs::create_directories(path);
        } else {
            writeFile("data/settings.txt", "vela-settings 1\nisSoundOn\tb\t0\n");
            refuseReadsOf(path.string());
        }
        logLines.clear();
        UserDefault* ud = UserDefault::getInstance();
        ud->reset();
        ud->setFilePath(path.string());
        EXPECT_TRUE(ud->getBoolForKey("isSoundOn", true));  // the default, for this run
        ud->setBoolForKey("isSoundOn", false);
        ud->setIntegerForKey("musicVolume", 40);
        EXPECT_FALSE(ud->getBoolForKey("isSoundOn", true));  // still kept in memory
        EXPECT_FALSE(ud->flush());
        int said = 0;
        for (const std::string& line : logLines) {
            if (line.find(path.string()) != std::string::npos && line.find(c.error) != std::string::npos)
                ++said;
        }
        EXPECT_EQ(said, 1);
        EXPECT_EQ(logLines.size(), 1u);
        FileUtils::restoreSystemCalls();
        if (c.folder) {
            EXPECT_TRUE(fs::is_directory(path));
        } else {
            EXPECT_EQ(read(path), "vela-settings 1\nisSoundOn\tb\t0\n");
        }
        ud->reset();
    }
}

// A settings file of another kind (another program's, a later version's) is kept as
// settings.txt.damaged before the defaults replace it; something that is not a file at
// .damaged is left alone, and the settings are written all the same.
TEST_F(SafeWriteTest, SettingsThatAreNotOursAreKeptAsideFirst) {
    const fs::path path = dir / "data/settings.txt";
    const fs::path aside = dir / "data/settings.txt.damaged";
    const std::string foreign = "volume=7\nsound=off\n";
    for (const bool folderAside : {false, true}) {
        SCOPED_TRACE(folderAside ? "a folder at .damaged" : "nothing at .damaged");
        fs::remove_all(aside);
        if (folderAside) fs::create_directories(aside);
        writeFile("data/settings.txt", foreign);
        logLines.clear();
        UserDefault* ud = UserDefault::getInstance();
        ud->reset();
        ud->setFilePath(path.string());
        EXPECT_TRUE(ud->getBoolForKey("isSoundOn", true));
        ud->setBoolForKey("isSoundOn", false);
        EXPECT_EQ(read(path), "vela-settings 1\nisSoundOn\tb\t0\n");
        if (folderAside) {
            EXPECT_TRUE(fs::is_directory(aside) && fs::is_empty(aside));
            EXPECT_EQ(logLines.size(), 2u) << testing::PrintToString(logLines);  // not ours; left alone
        } else {
            EXPECT_EQ(read(aside), foreign);
            EXPECT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);  // not ours
        }
        ud->setBoolForKey("isMusicOn", false);
        if (!folderAside) {
            EXPECT_EQ(read(aside), foreign) << "kept once, not replaced by the next write";
        }
        ud->reset();
    }
}

// What a killed write leaves ("NAME.PID.N.tmp", "NAME.prev.PID.N.tmp") goes at the next start,
// unless the process that made it still runs: a second game on the folder may be about to
// rename it in. Nothing else is touched.
TEST_F(SafeWriteTest, StaleTemporariesOfDeadWritersAreRemoved) {
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(getppid());
    const std::vector<std::string> removed = {"usr-data-2020.db." + gone + ".0.tmp",
                                              "usr-data-2020.db.prev." + gone + ".12.tmp",
                                              "usr-data-2020.db.damaged." + gone + ".3.tmp"};
    const std::vector<std::string> kept = {"usr-data-2020.db", "usr-data-2020.db." + alive + ".0.tmp",
                                           "usr-data-2020.db.notes.tmp", "usr-data-2020.db." + gone + ".x.tmp",
                                           "other.db." + gone + ".0.tmp", "usr-data-2020.db." + gone + ".0.tmp.bak"};
    for (const std::string& name : removed) writeFile("data/" + name, "half");
    for (const std::string& name : kept) writeFile("data/" + name, "keep");
    fs::create_directories(dir / "data" / ("usr-data-2020.db." + gone + ".1.tmp"));
    EXPECT_EQ(FileUtils::removeStaleTemporaries((dir / "data/usr-data-2020.db").string()), 3);
    for (const std::string& name : removed) EXPECT_FALSE(fs::exists(dir / "data" / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / "data" / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / "data" / ("usr-data-2020.db." + gone + ".1.tmp")));
}

// A FIFO, socket or device is refused by what was opened, and opening it never waits for a writer.
TEST_F(SafeWriteTest, ReadsRefuseWhatIsNotARegularFile) {
    const fs::path fifo = dir / "data/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> bytes;
    int number = 0;
    EXPECT_FALSE(FileUtils::readFile(fifo.string(), bytes, &number));
    EXPECT_EQ(number, FileUtils::kNotAFile);
    EXPECT_EQ(FileUtils::errorText(number), "not a regular file: a FIFO, socket or device");
    EXPECT_EQ(FileUtils::examine(fifo.string()), FileUtils::Entry::NotAFile);
    EXPECT_FALSE(FileUtils::readFile("/dev/null", bytes, &number));
    EXPECT_EQ(number, FileUtils::kNotAFile);
    EXPECT_EQ(FileUtils::examine((dir / "data").string()), FileUtils::Entry::NotAFile);
    EXPECT_EQ(FileUtils::examine((dir / "data/none").string()), FileUtils::Entry::Missing);
}

// Where links cannot be made, the copy is made instead.
TEST_F(SafeWriteTest, LinkOrCopyCopiesWhereLinksFail) {
    writeFile("data/main", "old");
    writeFile("data/main.prev", "older");
    for (const bool linksFail : {false, true}) {
        SCOPED_TRACE(linksFail ? "no links" : "links");
        FileUtils::restoreSystemCalls();
        if (linksFail) {
            FileUtils::systemCalls().link = [](const char*, const char*) {
                errno = EPERM;
                return -1;
            };
        }
        const std::vector<uint8_t> bytes = {'o', 'l', 'd'};
        std::string error;
        ASSERT_TRUE(FileUtils::linkOrCopy((dir / "data/main").string(), (dir / "data/main.prev").string(), bytes,
                                          error))
            << error;
        EXPECT_EQ(read(dir / "data/main.prev"), "old");
        struct stat a, b;
        ASSERT_EQ(::stat((dir / "data/main").c_str(), &a), 0);
        ASSERT_EQ(::stat((dir / "data/main.prev").c_str(), &b), 0);
        EXPECT_EQ(a.st_ino == b.st_ino, !linksFail);
        fs::remove(dir / "data/main.prev");
        writeFile("data/main.prev", "older");
    }
    for (const auto& e : fs::directory_iterator(dir / "data")) EXPECT_NE(e.path().extension(), ".tmp");
}

}  // namespace
}  // namespace vela_test
