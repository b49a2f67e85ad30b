// The whole game by keyboard through lanes-headless: every level of the table, the tutorial's four
// included, from a new game, with Tab and Enter only. The driver is run as a session: the test
// sends a key, reads the dump it answers and looks where the focus ring is, as a player looks at
// the screen, pressing Tab until the ring is on the block the stored solution moves next. The
// progress file it leaves says what a touch play of the same moves leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

// lanes-headless reading its script from a pipe, its dumps read back line by line.
class DriverSession {
  public:
    DriverSession(const fs::path& dir, const std::string& options) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            const std::string command = "exec '" + driverPath().string() + "' " + options + " --log '" +
                                        (dir / "log.txt").string() + "' 2> '" + (dir / "err.txt").string() +
                                        "'";
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        _in = fdopen(toChild[1], "w");
        _out = fdopen(fromChild[0], "r");
    }
    ~DriverSession() {
        if (_in) std::fclose(_in);
        if (_out) std::fclose(_out);
        if (_pid > 0) waitpid(_pid, nullptr, 0);
    }
    bool ok() const { return _in && _out && _pid > 0; }

    void send(const std::string& lines) {
        std::fputs(lines.c_str(), _in);
        std::fflush(_in);
    }
    // Sends `dump` and reads its lines up to the frame count that ends it; "" when the driver is gone.
    std::string dump() {
        send("dump\n");
        std::string text;
        char line[8192];
        while (std::fgets(line, sizeof line, _out)) {
            text += line;
            if (std::string(line).find("\"kind\":\"Frames\"") != std::string::npos) return text;
        }
        return std::string();
    }
    // Ends the script and waits for the driver; its exit status.
    int finish() {
        std::fclose(_in);
        _in = nullptr;
        char line[8192];
        while (std::fgets(line, sizeof line, _out)) {
        }
        int raw = 0;
        waitpid(_pid, &raw, 0);
        _pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

  private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

bool centreInside(const DumpRect& inner, const DumpRect& outer) {
    const float x = inner.left + inner.width / 2;
    const float y = inner.top + inner.height / 2;
    return x >= outer.left && x <= outer.right() && y >= outer.top && y <= outer.bottom();
}

// Whether the visible focus ring marks the block on `tile`: its centre on the block's dots,
// which sit on the block's top face.
bool ringOn(const std::string& dump, int tile) {
    const std::string ring = nodeLine(dump, "keyFocus");
    const std::string dots = nodeLine(dump, "dotSprites[" + std::to_string(tile) + "]");
    DumpRect ringRect, dotsRect;
    return isVisible(ring) && isVisible(dots) && rectOf(ring, ringRect) && rectOf(dots, dotsRect) &&
           centreInside(ringRect, dotsRect);
}

std::string progressText(const fs::path& file) {
    const fs::path out = file.parent_path() / "shown.txt";
    const std::string command =
        "'" + progressToolPath().string() + "' show '" + file.string() + "' > '" + out.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return "<progress show failed>";
    return readFile(out);
}

class KeysE2ETest : public DriverTest {};

TEST_F(KeysE2ETest, EveryLevelByTabAndEnterSavesAsATouchPlayDoes) {
    ASSERT_TRUE(fs::exists(progressToolPath())) << progressToolPath();
    const fs::path keyData = dir / "keys";
    const fs::path touchData = dir / "touch";
    fs::create_directories(keyData);
    fs::create_directories(touchData);

    {
        DriverSession session(dir, "--script - --data '" + keyData.string() + "'");
        ASSERT_TRUE(session.ok());
        session.send("wait 2\n");
        for (int level = 0; level < kLevelCount; ++level) {
            for (int m = 0; m < levelTable[level].moveCount; ++m) {
                const int tile = levelTable[level].moves[m];
                // The first key brings the ring; then Tab goes round the blocks that can move,
                // at most four, so six presses find any of them.
                bool found = false;
                std::string dump;
                for (int press = 0; press < 6 && !found; ++press) {
                    session.send("key Tab\n");
                    dump = session.dump();
                    ASSERT_FALSE(dump.empty()) << "the driver stopped at level " << level;
                    found = ringOn(dump, tile);
                }
                ASSERT_TRUE(found) << "level " << level << ", move " << m << ": Tab never reached tile "
                                   << tile << "\n"
                                   << nodeLine(dump, "keyFocus");
                session.send("key Enter\nwait 0.6\n");
            }
            session.send("wait 6\n");
        }
        // The last level leads to the level selection, where the ring goes over the levels.
        session.send("key Tab\n");
        const std::string selection = session.dump();
        EXPECT_NE(selection.find("\"kind\":\"LevelSelectionScene\""), std::string::npos);
        EXPECT_TRUE(isVisible(nodeLine(selection, "keyFocus")));
        ASSERT_EQ(session.finish(), 0) << readFile(dir / "err.txt");
    }

    ASSERT_EQ(runDriver(dir, playLevels(0, kLevelCount - 1), "--data '" + touchData.string() + "'").status,
              0);
    const std::string byKeys = progressText(keyData / "usr-data-2020.db");
    EXPECT_NE(byKeys.find("2,2,2"), std::string::npos) << byKeys;
    EXPECT_EQ(byKeys, progressText(touchData / "usr-data-2020.db"));
}

}  // namespace
