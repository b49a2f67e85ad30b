// The progress text and file formats, and the durable write the progress file goes through, on
// real files.
#include "game/state/ProgressFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vela/io/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Hands the bytes to the atomic write and returns its result; on failure the tests look for the
// failing step in error.
bool writeDurably(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    return vela::FileUtils::writeFileAtomically(path, bytes.data(), bytes.size(), error);
}

// The same where the test needs no reason.
bool writeDurably(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    return writeDurably(path, bytes, error);
}

// Puts a comma before each item but the first, so zeros(3) is "0,0,0" and zeros(0) is empty.
std::string zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? ",0" : "0";
    return s;
}

// Owns a fresh directory for one test and deletes it with all its contents at the end of the
// scope, so whatever names() lists was put there by that test.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lanes-progress-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, which is why pattern is a writable string.
        // The pointer it returns points into pattern, so the name is copied to path_ before
        // pattern goes out of scope.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }
    // Directory iteration has no fixed order; comparing the result directly works for the tests
    // here because they expect a single name.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        return out;
    }

  private:
    std::string path_;
};

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed read is recorded without stopping the caller, which then goes on with whatever is
    // in bytes.
    EXPECT_TRUE(progress::readFile(path, bytes, error)) << path << ": " << error;
    return bytes;
}

}  // namespace

// Four characters a level (a status and a flag, each with its comma) and five more.
TEST(ProgressText, NewGameIsFourCharactersALevelAndReadsBack) {
    const std::string text = progress::formatText(progress::newGameFields());
    EXPECT_EQ(text, "0,0,0#1," + zeros(kLevelCount - 1) + "#" + zeros(kLevelCount));
    // The header with its separator takes 6 characters, each list 2 * kLevelCount - 1, and the
    // separator between the lists 1, which adds up to 4 * kLevelCount + 5.
    EXPECT_EQ(text.size(), 4u * kLevelCount + 5);

    progress::Fields read;
    // These values differ from a new game's, so a field that parseText failed to overwrite would
    // show up in the text formatted below.
    read.curLvlIdx = 9;
    read.levelStatus[0] = 2;
    read.levelStatus[kLevelCount - 1] = 2;
    read.reservedFlags[3] = true;
    std::string error;
    ASSERT_TRUE(progress::parseText(text, read, error)) << error;
    EXPECT_EQ(progress::formatText(read), text);
}

TEST(ProgressText, FormatsCurrentProgress) {
    progress::Fields f;
    f.curLvlIdx = 12;
    f.lastLevelIdx = 12;
    for (int i = 0; i < 12; ++i) f.levelStatus[i] = 2;
    f.levelStatus[12] = 1;
    f.reservedCount = -7;
    f.reservedFlags[kLevelCount - 1] = true;
    const std::string text = progress::formatText(f);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // check. The prefix covers the negative count, twelve finished levels, the level with status 1
    // and the first untouched one.
    EXPECT_EQ(text.rfind("12,12,-7#2,2,2,2,2,2,2,2,2,2,2,2,1,0,", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 4), ",0,1");

    progress::Fields back;
    std::string error;
    ASSERT_TRUE(progress::parseText(text, back, error)) << error;
    EXPECT_EQ(progress::formatText(back), text);
}

TEST(ProgressText, SplitDropsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {",", {}},
        {"1", {"1"}},
        {"1,,2", {"1", "2"}},
        {",1,2,", {"1", "2"}},
        {" ,a", {" ", "a"}},
        {"##x#", {"x"}},
    };
    for (const Case& c : cases) {
        // One table serves both separators: a text containing '#' is split at '#', the others at
        // commas. "##x#" therefore gives the single piece "x".
        const char sep = std::string(c.text).find('#') != std::string::npos ? '#' : ',';
        EXPECT_EQ(progress::split(c.text, sep), c.pieces) << '"' << c.text << '"';
    }
}

// A field counts as read unless it holds nothing but white space. Leading white space and a sign
// are accepted, reading stops at the first character that is no digit, and no digits at all gives
// 0. Numbers out of range clamp: "2147483648" becomes INT32_MAX.
TEST(ProgressText, ReadsNumbersLikeTheGame) {
    struct Case {
        const char* field;
        bool read;
        int32_t value;
    } cases[] = {
        {"12", true, 12},
        {"  7", true, 7},
        {"\t-3", true, -3},
        {"+4", true, 4},
        {"2a", true, 2},
        {"a", true, 0},
        {"-", true, 0},
        {"- 5", true, 0},
        {"2147483647", true, INT32_MAX},
        {"2147483648", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"-99999999999999999999999", true, INT32_MIN},
        {"0007", true, 7},
        {" ", false, 55},
        {" \t\r\n", false, 55},
    };
    for (const Case& c : cases) {
        // 55 appears in no field, so finding it afterwards proves that a refused field left its
        // target untouched.
        int32_t value = 55;
        EXPECT_EQ(progress::readNumber(c.field, value), c.read) << '"' << c.field << '"';
        EXPECT_EQ(value, c.value) << '"' << c.field << '"';
    }
}

// Starting fields for the parse cases: distinct values, so that "left as it was" is visible.
progress::Fields startingFields() {
    progress::Fields f;
    f.curLvlIdx = 3;
    f.lastLevelIdx = 4;
    f.reservedCount = 9;
    for (int i = 0; i < kLevelCount; ++i) {
        f.levelStatus[i] = 1;
        f.reservedFlags[i] = true;
    }
    return f;
}

// A list shorter than the level table changes just its leading entries. In "5,7#2" the status of
// level 0 becomes 2, while level 1 keeps the 1 from startingFields; the missing third header field
// leaves reservedCount at 9, and the missing flag section leaves the flags set.
TEST(ProgressText, HeaderAndListVariants) {
    struct Case {
        std::string text;
        int cur, last, reserved;
        std::vector<int> statusPrefix;  // statuses 0.. after the read
        int flag0, flagLast;
    } cases[] = {
        // Two header fields keep reservedCount; four keep it too (only exactly three set it).
        {"5,7#2", 5, 7, 9, {2, 1}, 1, 1},
        {"5,7,1,8#2", 5, 7, 9, {2, 1}, 1, 1},
        {"5,7,2#2", 5, 7, 2, {2, 1}, 1, 1},
        // Two sections leave the flags alone; three set them in order.
        {"1,1,0#0,2#0,1,0", 1, 1, 0, {0, 2, 1}, 0, 1},
        // Empty pieces vanish, so fields shift left.
        {"1,1,0#2,,0#,,0", 1, 1, 0, {2, 0, 1}, 0, 1},
        {"##1,2,3##0,2", 1, 2, 3, {0, 2, 1}, 1, 1},
        // White space only leaves its target alone; letters read 0; "2a" reads 2.
        {" ,8,0#2a, ,x#a", 3, 8, 0, {2, 1, 0}, 0, 1},
        // Fields beyond the last level are ignored.
        {"0,0,0#" + zeros(kLevelCount - 1) + ",2,2,2#" + zeros(kLevelCount - 1) + ",1,0", 0, 0, 0, {0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        // Fresh fields for each case, since the expected values mix what the text sets with what
        // it leaves alone.
        progress::Fields f = startingFields();
        std::string error;
        ASSERT_TRUE(progress::parseText(c.text, f, error)) << c.text << ": " << error;
        EXPECT_EQ(f.curLvlIdx, c.cur) << c.text;
        EXPECT_EQ(f.lastLevelIdx, c.last) << c.text;
        EXPECT_EQ(f.reservedCount, c.reserved) << c.text;
        // The prefix ends with an entry the text did not set where that matters, so a read that
        // runs on too far is noticed.
        for (size_t i = 0; i < c.statusPrefix.size(); ++i)
            EXPECT_EQ(f.levelStatus[i], c.statusPrefix[i]) << c.text;
        EXPECT_EQ(f.reservedFlags[0], c.flag0 != 0) << c.text;
        EXPECT_EQ(f.reservedFlags[kLevelCount - 1], c.flagLast != 0) << c.text;
    }
    // The last status needs its own check because the table looks at leading statuses only. After
    // kLevelCount - 1 zeros, the first 2 lands on the last level and the other two fall beyond it.
    progress::Fields f = startingFields();
    std::string error;
    ASSERT_TRUE(progress::parseText("0,0,0#" + zeros(kLevelCount - 1) + ",2,2,2#" + zeros(kLevelCount), f, error));
    EXPECT_EQ(f.levelStatus[kLevelCount - 1], 2);
}

TEST(ProgressText, UnusableTextChangesNothing) {
    // Valid level indexes run from 0 to kLevelCount - 1, so kLevelCount itself is the smallest
    // index that must be refused.
    const std::string beyond = std::to_string(kLevelCount);
    const std::string texts[] = {
        "",                   // no sections
        "1,1,0",              // one section
        "#2,2",               // leading separator: still one section
        "5#1,1",              // header of one field
        beyond + ",0,0#1",    // current level beyond the table
        "0," + beyond + ",0#1",  // last level beyond the table
        "-1,0,0#1",           // negative current level
        "0,99999999999#1",    // clamped, still outside
    };
    for (const std::string& text : texts) {
        progress::Fields f = startingFields();
        std::string reason;
        EXPECT_FALSE(progress::parseText(text, f, reason)) << text;
        EXPECT_FALSE(reason.empty());
        // Parsing is all or nothing. Comparing the formatted text checks the header, the statuses
        // and the flags at once, so a value stored before the error was found would show.
        EXPECT_EQ(progress::formatText(f), progress::formatText(startingFields())) << text;
    }
}

TEST(ProgressFileFormat, CountThenMaskedSignExtendedBytes) {
    // Every byte value, so that both halves of the mask's XOR appear.
    std::string text;
    // Starting at 1 leaves out NUL and gives 255 characters, the largest count that fits in one
    // byte; that is why the next checks expect 255 followed by three zero bytes.
    for (int b = 1; b < 256; ++b) text += static_cast<char>(b);
    const std::vector<uint8_t> bytes = progress::encodeFile(text);
    ASSERT_EQ(bytes.size(), 4 * (text.size() + 1));
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t masked = static_cast<uint8_t>(text[i]) ^ progress::kProgressMask;
        // The count fills the first 4 bytes and each character takes 4 more, so character i starts
        // at 4 + 4 * i, lowest byte first.
        const uint8_t* v = &bytes[4 + 4 * i];
        EXPECT_EQ(v[0], masked);
        // A masked byte is stored as a signed value widened to 32 bits: 0x7F becomes 7F 00 00 00,
        // while 0x80 becomes 80 FF FF FF.
        const uint8_t upper = masked >= 128 ? 0xFF : 0x00;  // negative values for high bytes
        EXPECT_EQ(v[1], upper);
        EXPECT_EQ(v[2], upper);
        EXPECT_EQ(v[3], upper);
    }
    std::string back;
    std::string error;
    ASSERT_TRUE(progress::decodeFile(bytes, back, error)) << error;
    EXPECT_EQ(back, text);
}

TEST(ProgressFileFormat, ShortFilesAndOddCounts) {
    // Four characters encode to 4 + 4 * 4 = 20 bytes. Dropping 4 leaves three whole values for a
    // count of four, and dropping 1 cuts into the last value; both must be refused.
    const std::vector<uint8_t> good = progress::encodeFile("abcd");
    // A count of zero or below, such as FE FF FF FF for -2, reads as an empty text. The huge count
    // is INT32_MAX, which times four no longer fits in 32 bits, so the length check has to refuse
    // it without wrapping.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        std::string text;
    } cases[] = {
        {"empty file", {}, false, ""},
        {"partial count", {1, 0}, false, ""},
        {"zero count", {0, 0, 0, 0}, true, ""},
        {"negative count", {0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, true, ""},
        {"one value missing", std::vector<uint8_t>(good.begin(), good.end() - 4), false, ""},
        {"last value cut", std::vector<uint8_t>(good.begin(), good.end() - 1), false, ""},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, false, ""},
        {"trailing bytes ignored",
         [&] {
             auto b = good;
             b.push_back(7);
             return b;
         }(),
         true, "abcd"},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty string shows that a successful decode replaces the text, even
        // with an empty one, and does not append to it.
        std::string text = "left over";
        std::string reason;
        EXPECT_EQ(progress::decodeFile(c.bytes, text, reason), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(text, c.text) << c.name;
        else
            EXPECT_FALSE(reason.empty()) << c.name;
    }
}

TEST(DurableWrite, ReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file(progress::kFileName);
    ASSERT_TRUE(writeDurably(path, {1, 2, 3}));
    // The second content is shorter, so a write over the old bytes in place would leave the 3
    // behind.
    ASSERT_TRUE(writeDurably(path, {4, 5}));
    EXPECT_EQ(bytesOf(path), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(dir.names(), std::vector<std::string>{progress::kFileName});
}

// EXPECT_EXIT runs its statement in a child process. The hook set there never reaches this
// process, so the last write below runs without it, while the files the child left on disk stay
// for the checks.
TEST(DurableWrite, CrashBeforeTheRenameKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file(progress::kFileName);
    const std::vector<uint8_t> old = progress::encodeFile("old progress");
    ASSERT_TRUE(writeDurably(path, old));

    // The child dies between the flushed temporary file and the rename, as in a power cut.
    EXPECT_EXIT(
        {
            vela::FileUtils::setBeforeRenameHookForTesting([] { _exit(3); });
            writeDurably(path, progress::encodeFile("new progress"));
        },
        testing::ExitedWithCode(3), "");

    std::string text, error;
    ASSERT_TRUE(progress::decodeFile(bytesOf(path), text, error)) << error;
    EXPECT_EQ(text, "old progress");
    // The next save goes through over the leftover temporary file.
    ASSERT_TRUE(writeDurably(path, progress::encodeFile("next")));
    ASSERT_TRUE(progress::decodeFile(bytesOf(path), text, error)) << error;
    EXPECT_EQ(text, "next");
}

// Runs in the child of a death test, because the limit and the signal setting apply to the whole
// process. It reports through its exit code, 4 for the expected failure and 0 for a write that
// went through, and prints the reason to stderr, where EXPECT_EXIT looks for it.
[[noreturn]] void writeWithFileSizeLimit(const std::string& path, rlim_t bytes) {
    // By default SIGXFSZ kills the process at the limit; ignored, it lets the write return an
    // error that the code under test can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    // 100 characters encode to 4 * (100 + 1) = 404 bytes, well over the 200 the test allows, so
    // the write fails partway.
    const bool ok = writeDurably(path, progress::encodeFile(std::string(100, 'x')), error);
    std::fprintf(stderr, "%s\n", error.c_str());
    _exit(ok ? 0 : 4);
}

TEST(DurableWrite, FullDiskKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file(progress::kFileName);
    const std::vector<uint8_t> old = progress::encodeFile("old");
    ASSERT_TRUE(writeDurably(path, old));

    // A file-size limit makes the write fail the way a full disk does (EFBIG instead of ENOSPC).
    EXPECT_EXIT(writeWithFileSizeLimit(path, 200), testing::ExitedWithCode(4),
                "cannot write the temporary file");

    EXPECT_EQ(bytesOf(path), old);
    // The partly written temporary file must be gone as well; a leftover would be a second name
    // here.
    EXPECT_EQ(dir.names(), std::vector<std::string>{progress::kFileName});
}

TEST(DurableWrite, UnwritablePlacesFailCleanly) {
    TempDir dir;
    // An ordinary file used as a parent directory makes the second path fail, whereas the first
    // fails because its directory does not exist. Neither gets as far as the rename.
    const std::string blocker = dir.file("not-a-dir");
    ASSERT_TRUE(writeDurably(blocker, {1}));
    const std::string paths[] = {
        dir.file("missing/usr-data-2020.db"),
        blocker + "/usr-data-2020.db",
    };
    for (const std::string& path : paths) {
        std::string error;
        EXPECT_FALSE(writeDurably(path, {1, 2}, error)) << path;
        EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
    }
    // A directory standing where the file belongs: the rename fails, nothing is left behind.
    const std::string dirTarget = dir.file("taken");
    fs::create_directory(dirTarget);
    std::string error;
    EXPECT_FALSE(writeDurably(dirTarget, {1}, error));
    // The temporary file can be written beside the directory, so the error has to come from the
    // later replacing step, and its text tells the two steps apart.
    EXPECT_NE(error.find("replace"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dirTarget + ".tmp"));
}
