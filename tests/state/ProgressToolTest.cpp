// The progress tool, run as a developer would run it, on real files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/state/ProgressFile.h"
#include "hosts/common/HostCipher.h"

namespace fs = std::filesystem;

namespace {

// What one run of the tool left behind: its exit status, or -1 if the command did not exit
// normally, and all it printed on the two streams.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the built tool through the shell in a directory of its own for each test. SetUp finds the
// tool under LANES_BUILD_DIR, so that variable must be set; a failed assertion there keeps the
// test body from running.
class ProgressTool : public testing::Test {
  protected:
    void SetUp() override {
        const char* build = std::getenv("LANES_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        tool_ = std::string(build) + "/tools/progress/progress";
        ASSERT_TRUE(fs::exists(tool_)) << tool_;
        std::string pattern = (fs::temp_directory_path() / "lanes-progress-tool-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    static std::string slurp(const std::string& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Passes input and collects output through files named stdin, stdout and stderr in the test's
    // directory, so tests must not use those names for their own files. Each run overwrites them,
    // which is why the output is copied into the result. The shell splits args at spaces.
    ToolRun run(const std::string& args, const std::string& input = "") const {
        const std::string in = path("stdin"), out = path("stdout"), err = path("stderr");
        // The unnamed stream is closed at the end of this statement, so the input is on disk
        // before the command starts.
        std::ofstream(in) << input;
        const std::string command = tool_ + " " + args + " <" + in + " >" + out + " 2>" + err;
        const int raw = std::system(command.c_str());
        return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }

    // The plain text stored in a file, deciphered with the build's key as the game's host would.
    static std::string storedText(const std::string& file) {
        std::vector<uint8_t> bytes;
        std::string cipher, error;
        // The file format is undone before the cipher, the reverse of storing. Each failing stage
        // returns its own marker, which no expected text equals, so a failed comparison names the
        // stage.
        if (!progress::readFile(file, bytes, error) || !progress::decodeFile(bytes, cipher, error))
            return "<unreadable>";
        return lanes::host::decryptText(LANES_PROGRESS_KEY, cipher).value_or("<does not decipher>");
    }

    std::string tool_;
    std::string dir_;
};

std::string firstLine(const std::string& s) {
    // Without a newline, find gives npos and substr returns the whole string.
    return s.substr(0, s.find('\n'));
}

}  // namespace

TEST_F(ProgressTool, NewThenShow) {
    const std::string file = path(progress::kFileName);
    ASSERT_EQ(run("new " + file).status, 0);
    EXPECT_EQ(storedText(file), progress::formatText(progress::newGameFields()));

    ToolRun shown = run("show " + file);
    ASSERT_EQ(shown.status, 0) << shown.err;
    // show prints the stored text on its first line and the values read from it after that.
    EXPECT_EQ(firstLine(shown.out), progress::formatText(progress::newGameFields()));
    EXPECT_NE(shown.out.find("current level: 0\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("statuses: 1 0 0"), std::string::npos) << shown.out;
}

TEST_F(ProgressTool, WriteStoresTheTextAsTheGameWould) {
    const std::string file = path("p.db");
    const std::string text = "12,12,3#2,2,2,2,2,2,2,2,2,2,2,2,1#0,1";
    // The input ends in a newline but the stored text must not, so the tool has to drop it before
    // enciphering.
    ASSERT_EQ(run("write " + file, text + "\n").status, 0);
    EXPECT_EQ(storedText(file), text);
    // Count, then one 32-bit value per character of base64(nonce | text | tag).
    EXPECT_EQ(fs::file_size(file), 4 * ((12 + text.size() + 16 + 2) / 3 * 4 + 1));

    ToolRun shown = run("show " + file);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(firstLine(shown.out), text);
    EXPECT_NE(shown.out.find("current level: 12\nlast level: 12\n"), std::string::npos) << shown.out;
    // The double space comes after the tenth status. The text lists thirteen statuses, and the
    // fourteenth shows as 0.
    EXPECT_NE(shown.out.find("statuses: 2 2 2 2 2 2 2 2 2 2  2 2 1 0"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("reserved count: 3\nreserved flags: 0 1 0"), std::string::npos) << shown.out;
}

TEST_F(ProgressTool, BadInputFailsClearly) {
    const std::string good = path("good.db");
    ASSERT_EQ(run("new " + good).status, 0);

    const std::string wrongKey = path("wrong-key.db");
    {
        // Well formed as a file, but enciphered with a different key, so the failure must come
        // from deciphering and not from the format.
        auto bytes = progress::encodeFile(*lanes::host::encryptText("another-key-1234", "0,0,0#1"));
        std::ofstream(wrongKey, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const std::string truncated = path("truncated.db");
    fs::copy_file(good, truncated);
    // Four bytes are exactly one stored value, so the count now promises one character more than
    // the file holds.
    fs::resize_file(truncated, fs::file_size(good) - 4);
    const std::string unusable = path("unusable.db");
    {
        // This one deciphers properly and fails later, when the text is parsed, because level 70
        // lies beyond the table. The case depends on kLevelCount being at most 70.
        auto bytes = progress::encodeFile(*lanes::host::encryptText(LANES_PROGRESS_KEY, "70,0,0#1"));
        std::ofstream(unusable, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // The endless run's file sits beside the progress file, and is plain text.
    const std::string endless = path("usr-endless.txt");
    std::ofstream(endless) << "lanes-endless 1\nlevel 4\nlast 1\n";

    struct Case {
        std::string args;
        // A std::string, because one case carries a NUL: its length is given as 8 so that the text
        // does not end at the NUL.
        std::string input;
        // 2 stands for a wrong command line, 1 for a command that was understood but failed.
        int status;
        std::string message;
    } cases[] = {
        {"", "", 2, "usage"},
        {"show", "", 2, "usage"},
        {"dump " + good, "", 2, "usage"},
        {"show " + path("missing.db"), "", 1, "cannot read"},
        {"show " + wrongKey, "", 1, "wrong key"},
        {"show " + truncated, "", 1, "shorter than its count"},
        {"show " + unusable, "", 1, "outside 0.." + std::to_string(kLevelCount - 1)},
        {"show " + endless, "", 1, "the endless run's file"},
        {"write " + path("w1.db"), "not progress", 1, "malformed"},
        {"write " + path("w2.db"), "0,0,0#1\n0,0,0#1", 1, "single line"},
        {"write " + path("w3.db"), std::string("0,0,0#1\0", 8), 1, "NUL"},
        {"write " + path("no-dir/w4.db"), "0,0,0#1", 1, "temporary file"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    // Refused input must not create the file. w4.db is left out because its directory does not
    // exist.
    for (const char* name : {"w1.db", "w2.db", "w3.db"}) EXPECT_FALSE(fs::exists(path(name))) << name;
    // A text the game cannot use is still shown, for support to see.
    EXPECT_EQ(firstLine(run("show " + unusable).out), "70,0,0#1");
}

// The files the game keeps beside its progress read as it does; a folder in a file's place is
// refused with a message, not a crash.
TEST_F(ProgressTool, ShowsTheKeptFilesAndRefusesAFolder) {
    // Both suffixes are tried on the ordinary file name, so the tool must not depend on how the
    // name ends.
    for (const char* suffix : {progress::kPreviousSuffix, progress::kDamagedSuffix}) {
        const std::string file = path(std::string(progress::kFileName) + suffix);
        ASSERT_EQ(run("new " + file).status, 0);
        const ToolRun shown = run("show " + file);
        EXPECT_EQ(shown.status, 0) << suffix << ": " << shown.err;
        EXPECT_EQ(firstLine(shown.out), progress::formatText(progress::newGameFields())) << suffix;
    }
    const std::string folder = path(progress::kFileName);
    fs::create_directories(folder);
    const ToolRun refused = run("show " + folder);
    EXPECT_EQ(refused.status, 1);
    // The whole message is compared, so nothing else may appear on stderr. On Linux a directory
    // can be opened for reading, and the error comes with the first read.
    EXPECT_EQ(refused.err, "progress: cannot read " + folder + ": Is a directory\n");
}
