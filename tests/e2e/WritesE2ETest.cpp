// Nothing outside the data folder is ever written: a level played, the settings changed and the
// game left, under a preload library that lists every file the program opens for writing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

TEST(Writes, APlayedGameWritesOnlyInsideItsDataFolder) {
    std::string pattern = (fs::temp_directory_path() / "lanes-writes-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const fs::path data = dir / "data";
    const fs::path log = dir / "writes.txt";
    std::ofstream(dir / "script.txt") << playLevels(0, 3)
                                      << "tap-node menuItem\nwait 1\ntap-node soundItem\nwait 0.5\n"
                                         "tap-node closeItem\nwait 1\nbackground\nforeground\nquit\n";
    // The shell's redirections are its own; only the game runs with the library.
    const std::string command = "env LD_PRELOAD='" + std::string(LANES_WRITE_WATCH) + "' LANES_WRITE_LOG='" +
                                log.string() + "' ASAN_OPTIONS=verify_asan_link_order=0 '" +
                                driverPath().string() + "' --data '" + data.string() + "' --script '" +
                                (dir / "script.txt").string() + "' > '" + (dir / "out.txt").string() +
                                "' 2> '" + (dir / "err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    const std::string err = readFile(dir / "err.txt");
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << err.substr(err.size() > 400 ? err.size() - 400 : 0);

    std::istringstream lines(readFile(log));
    int inside = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string path = line.substr(line.find(' ') + 1);
        const fs::path p = fs::path(path).lexically_normal();
        const std::string text = p.string();
        if (text.rfind(data.string() + "/", 0) == 0 || text == data.string()) {
            ++inside;
        } else {
            ADD_FAILURE() << "written outside the data folder: " << line;
        }
    }
    // The watch saw the game's own saves (so an empty list cannot pass for a clean one).
    EXPECT_GE(inside, 3) << readFile(log);
    EXPECT_TRUE(fs::exists(data / "usr-data-2020.db"));
    fs::remove_all(dir);
}

}  // namespace
