// Two games on one data folder, as two windows a player left open: each plays and saves, and the
// file keeps whatever either of them reached. And odd things in the folder's files that must not
// hold a start up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

class SharedFolderE2ETest : public DriverTest {
  protected:
    fs::path data() const { return dir / "data"; }
    std::string dataOption() const { return "--data '" + data().string() + "'"; }

    // Levels before `current` done, `current` open and current.
    bool storeProgress(int current) const {
        fs::create_directories(data());
        std::string text = std::to_string(current) + "," + std::to_string(current) + ",0#";
        for (int i = 0; i < 60; ++i) text += std::string(i ? "," : "") + (i < current ? "2" : i == current ? "1" : "0");
        return std::system(("echo '" + text + "' | '" + progressToolPath().string() + "' write '" +
                            (data() / "usr-data-2020.db").string() + "' > /dev/null")
                               .c_str()) == 0;
    }

    // The progress file's plain text, through the progress tool.
    std::string shownProgress() const {
        const fs::path out = dir / "shown.txt";
        std::system(("'" + progressToolPath().string() + "' show '" + (data() / "usr-data-2020.db").string() +
                     "' > '" + out.string() + "' 2>&1")
                        .c_str());
        return readFile(out);
    }
};

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string statuses(int done, int open) {
    std::string list;
    for (int i = 0; i < 60; ++i) list += std::string(i ? "," : "") + (i < done ? "2" : i == open ? "1" : "0");
    return list;
}

TEST_F(SharedFolderE2ETest, TwoGamesOnOneFolderLoseNoProgress) {
    ASSERT_TRUE(storeProgress(5));
    // B opens first and stays on level 5 (shown as 1 - 6) while A plays on.
    const fs::path ready = dir / "b-ready.txt";
    const std::string commandB = "'" + driverPath().string() + "' " + dataOption() + " --script - --log '" +
                                 (dir / "b-log.txt").string() + "' > '" + (dir / "b-out.txt").string() + "' 2>&1";
    std::FILE* b = popen(commandB.c_str(), "w");
    ASSERT_NE(b, nullptr);
    std::fprintf(b, "wait 2\ndump %s\n", ready.c_str());
    std::fflush(b);
    // The dump's file exists from its first byte on: wait for the line, not for the file.
    const auto dumped = [&ready] {
        const std::string text = readFile(ready);
        return !nodeLine(text, "levelLabel").empty() && text.back() == '\n';
    };
    for (int i = 0; i < 600 && !dumped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(ready)) << readFile(dir / "b-out.txt");
    EXPECT_EQ(textOf(nodeLine(readFile(ready), "levelLabel")), "1 - 6");

    const fs::path dirA = dir / "a";
    fs::create_directories(dirA);
    DriverRun a = runDriver(dirA, playLevels(5, 7) + "quit\n", dataOption());
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(countOf(a.log, "another game is open in " + data().string()), 1) << a.log;
    EXPECT_NE(shownProgress().find(statuses(8, 8)), std::string::npos) << shownProgress();

    // B, behind, solves level 5 and saves.
    std::fputs((playLevels(5, 5) + "quit\n").c_str(), b);
    const int raw = pclose(b);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readFile(dir / "b-out.txt");
    const std::string logB = readFile(dir / "b-log.txt");
    EXPECT_EQ(countOf(logB, "another game is open"), 0) << "B held the lock";
    EXPECT_EQ(countOf(logB, "that this game had not seen is kept"), 1) << logB;

    const std::string shown = shownProgress();
    EXPECT_NE(shown.find("8,8,0#" + statuses(8, 8)), std::string::npos) << shown;
    // A third start opens the furthest level, where A stood.
    DriverRun third = runDriver(dir, "wait 2\ndump\n", dataOption());
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(textOf(nodeLine(third.out, "levelLabel")), "1 - 9");
    EXPECT_EQ(countOf(third.log, "another game is open"), 0) << "the lock goes with the game";
}

// A FIFO, a socket or a device in the place of a file the game reads would hold an open, or the
// read after it, until someone writes to it: the start goes on, says so, and writes over none.
TEST_F(SharedFolderE2ETest, AFifoAtAnyOfTheGamesFilesDoesNotHoldTheStart) {
    struct Case {
        const char* name;
        bool mainGone;  // .prev is read only when the main file is not there
        const char* opens;
    };
    const Case cases[] = {
        {"usr-data-2020.db", false, "1 - 1"},
        {"usr-data-2020.db.prev", true, "1 - 1"},
        {"settings.txt", false, "1 - 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data());
        ASSERT_TRUE(storeProgress(3));
        if (c.mainGone) fs::remove(data() / "usr-data-2020.db");
        const fs::path fifo = data() / c.name;
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::ofstream(dir / "script.txt") << "wait 2\ndump\nquit\n";
        // Bounded, so that a start held by the FIFO fails here rather than hanging the suite.
        const std::string command = "timeout 60 '" + driverPath().string() + "' " + dataOption() + " --script '" +
                                    (dir / "script.txt").string() + "' --log '" + (dir / "log.txt").string() +
                                    "' > '" + (dir / "out.txt").string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readFile(dir / "out.txt");
        const std::string log = readFile(dir / "log.txt");
        int said = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            said += line.find(fifo.string()) != std::string::npos && line.find("not a regular file") != std::string::npos;
        EXPECT_EQ(said, 1) << log;
        struct stat st;
        ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
        EXPECT_EQ(textOf(nodeLine(readFile(dir / "out.txt"), "levelLabel")), c.opens);
    }
}

}  // namespace
