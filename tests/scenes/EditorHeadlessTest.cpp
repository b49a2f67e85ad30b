// The developer's way in, through the real program: `lanes-headless --editor` draws a level,
// exports it, tests it in the play scene and comes back through the EDIT control.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the headless program as a child process on a script of taps, then judges the run by its
// exit status, its printed dumps and its log. The fixture gives each test its own temporary
// directory and finds the program under the build directory; run() writes the script there, starts
// the program through the shell and returns the results as one DriverRun. The tests then search
// that text for exact fragments, so they depend on the names and formats the program prints.
struct DriverRun {
    int status = -1;
    std::string out;  // the dumps
    std::string log;
};

class EditorHeadlessTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lanes-editor-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs this writable string
        // rather than a constant.
        dir_ = mkdtemp(pattern.data());
        const char* build = std::getenv("LANES_BUILD_DIR");
        program_ = (fs::path(build ? build : ".") / "hosts" / "headless" / "lanes-headless").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    DriverRun run(const std::string& script, const std::string& options) const {
        // The stream is a temporary that closes at the end of the statement, so the script is
        // complete on disk before the program starts.
        std::ofstream(dir_ + "/script") << script;
        const std::string command = "'" + program_ + "' " + options + " --script '" + dir_ +
                                    "/script' --log '" + dir_ + "/log' > '" + dir_ + "/out' 2>&1";
        DriverRun r;
        const int status = std::system(command.c_str());
        // A run ended by a signal has no exit code and becomes -1, which the tests' check for 0
        // rejects.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = read(dir_ + "/out");
        r.log = read(dir_ + "/log");
        return r;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
    std::string program_;
};

}  // namespace

TEST_F(EditorHeadlessTest, DrawExportTestAndEditAgain) {
    ASSERT_TRUE(fs::exists(program_)) << program_;
    const DriverRun r =
        run("wait 1\n"
            "tap-node NEW\n"
            "tap-node UPDATE\n"
            "wait 1\n"
            "tap-node TILE\n"
            "tap-node markerSprites[0]\n"
            "tap-node markerSprites[1]\n"
            "tap-node DONE\n"
            "tap-node LANE\n"
            "tap-node nextColorButtons[1]\n"
            "tap-node CLOSE\n"
            "tap-node DOT\n"
            "tap-node tileSprites[1]\n"
            "tap-node tileSprites[0]\n"
            "tap-node DONE\n"
            "tap-node EXPORT\n"
            "tap-node TEST\n"
            "wait 3\n"
            "dump\n"
            "tap-node EDIT\n"
            "wait 1\n"
            "dump\n",
            "--editor");
    ASSERT_EQ(r.status, 0) << r.out;
    // The moves are the solution, not the scramble: with cell 0 empty, tapping 1 and then 2 brings
    // the gap back to cell 2.
    const std::string exported =
        "{\nvela::Size(1, 3), // Level Size\n0, // Theme Index\n2, // Lane Count\n{\n0,\n1,\n}, // Lane "
        "Color "
        "Indexes\n{\n0, \n1, \n1, \n}, // Tile States\n{\n1, \n1, \n1, \n}, // Tile Lane Indexes\n2, // Move "
        "Count\n{\n1, 2, \n}, // Moves\n},\n";
    EXPECT_NE(r.log.find(exported), std::string::npos) << r.log;
    // The play scene of the test, with its EDIT control; then the editor again.
    const size_t play = r.out.find("\"kind\":\"GameScene\"");
    const size_t edit = r.out.find("{\"name\":\"EDIT\"");
    const size_t back = r.out.find("\"kind\":\"EditorScene\"");
    EXPECT_NE(play, std::string::npos);
    EXPECT_NE(edit, std::string::npos);
    EXPECT_NE(back, std::string::npos);
    // A position that was not found is npos, the largest value, and would pass as the right side
    // of these comparisons; the checks above rule that out.
    EXPECT_LT(play, edit);
    EXPECT_LT(edit, back);
}

TEST_F(EditorHeadlessTest, ANormalStartHasNoEditControl) {
    ASSERT_TRUE(fs::exists(program_)) << program_;
    const DriverRun r = run("wait 3\ndump\n", "");
    ASSERT_EQ(r.status, 0) << r.out;
    // This shows that the dump has content, without which the two absence checks below would pass
    // on empty output.
    EXPECT_NE(r.out.find("\"kind\":\"GameScene\""), std::string::npos);
    EXPECT_EQ(r.out.find("\"name\":\"EDIT\""), std::string::npos);
    EXPECT_EQ(r.out.find("\"kind\":\"EditorScene\""), std::string::npos);
}
