// Runs the real lanes-headless program on a script and reads back what it wrote: the exit status,
// the dumps, standard error and the game's log; and small readers for the dump's lines.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/Tables.h"

namespace lanes::e2e {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline fs::path driverPath() {
    if (const char* path = std::getenv("LANES_HEADLESS")) return path;
    const char* build = std::getenv("LANES_BUILD_DIR");
    return fs::path(build ? build : ".") / "hosts" / "headless" / "lanes-headless";
}

struct DriverRun {
    int status = -1;
    std::string out;  // standard output: the dumps
    std::string err;
    std::string log;
};

// Runs the driver in `dir` (which holds the script, the log and the outputs afterwards).
inline DriverRun runDriver(const fs::path& dir, const std::string& script, const std::string& options = "") {
    const fs::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = "'" + driverPath().string() + "' " + options + " --script '" +
                                scriptFile.string() + "' --log '" + (dir / "log.txt").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    DriverRun result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(dir / "out.txt");
    result.err = readFile(dir / "err.txt");
    result.log = readFile(dir / "log.txt");
    return result;
}

// A test that runs the driver: a fresh folder of its own for the driver's files, removed after.
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lanes-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(fs::exists(driverPath())) << driverPath();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

// The dump line of the first node called `name`, or "".
inline std::string nodeLine(const std::string& dump, const std::string& name) {
    std::istringstream in(dump);
    const std::string start = "{\"name\":\"" + name + "\",";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(start, 0) == 0) return line;
    }
    return std::string();
}

// The dumps of one run, in order: each from a scene line (depth 0) to the next.
inline std::vector<std::string> dumpsOf(const std::string& out) {
    std::vector<std::string> dumps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"depth\":0,") != std::string::npos) dumps.emplace_back();
        if (!dumps.empty()) dumps.back() += line + "\n";
    }
    return dumps;
}

// The last dump of a run's output: the lines from the last scene line (depth 0) on.
inline std::string lastDump(const std::string& out) {
    const size_t at = out.rfind("\"depth\":0,");
    if (at == std::string::npos) return std::string();
    const size_t start = out.rfind('\n', at);
    return out.substr(start == std::string::npos ? 0 : start + 1);
}

inline bool isVisible(const std::string& line) {
    return line.find("\"visible\":true") != std::string::npos;
}

inline std::string textOf(const std::string& line) {
    const size_t at = line.find("\"text\":\"");
    if (at == std::string::npos) return std::string();
    const size_t start = at + 8;
    return line.substr(start, line.find('"', start) - start);
}

struct DumpRect {
    float left = 0, top = 0, width = 0, height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

// The "rect" of a dump line; false when the line has none.
inline bool rectOf(const std::string& line, DumpRect& rect) {
    const size_t at = line.find("\"rect\":[");
    if (at == std::string::npos) return false;
    std::istringstream in(line.substr(at + 8));
    char comma = 0;
    in >> rect.left >> comma >> rect.top >> comma >> rect.width >> comma >> rect.height;
    return static_cast<bool>(in);
}

inline fs::path progressToolPath() {
    const char* build = std::getenv("LANES_BUILD_DIR");
    return fs::path(build ? build : ".") / "tools" / "progress" / "progress";
}

// A fresh data directory `data` whose progress has every level up to 58 done, 59 open and
// `current` current, written by the progress tool; the driver's --data option for it.
inline std::string dataAtLevel(const fs::path& data, int current) {
    fs::remove_all(data);
    fs::create_directories(data);
    std::string text = std::to_string(current) + ",59,0#";
    for (int i = 0; i < 60; ++i) text += std::string(i ? "," : "") + (i < 59 ? "2" : "1");
    text += "#";
    for (int i = 0; i < 60; ++i) text += std::string(i ? "," : "") + "0";
    const std::string command = "echo '" + text + "' | '" + progressToolPath().string() + "' write '" +
                                (data / "usr-data-2020.db").string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return "--data /nonexistent/progress-tool-failed";
    return "--data '" + data.string() + "'";
}

// Plays levels first..last along their stored solutions, waiting out each level's
// completion sequence and the next one's entrance.
inline std::string playLevels(int first, int last) {
    std::string script = "wait 2\n";
    for (int level = first; level <= last; ++level) {
        for (int m = 0; m < levelTable[level].moveCount; ++m) {
            script += "tap-node tileSprites[" + std::to_string(levelTable[level].moves[m]) + "]\nwait 0.6\n";
        }
        script += "wait 6\n";
    }
    return script;
}

}  // namespace lanes::e2e
