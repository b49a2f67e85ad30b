// Runs the real `levels` program and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/board/EndlessLevels.h"
#include "game/board/LevelCode.h"
#include "game/board/LevelText.h"
#include "game/board/Tables.h"
#include "tools/levels/LevelTools.h"

namespace {

namespace fs = std::filesystem;

// The outcome of one run of the program. A status of -1 means that popen could not start it or
// that it did not exit normally; out holds standard output and standard error together.
struct Output {
    int status = -1;
    std::string out;
};

// A variable set to an empty string counts as unset. The result is a copy, so it does not depend
// on the environment staying as it is.
std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string levelsProgram() {
    return fromEnvironment("LANES_BUILD_DIR", LANES_DEFAULT_BUILD_DIR) + "/tools/levels/levels";
}

// EXPECT records the failure and goes on, so an unreadable file comes back as an empty string in a
// test that has already failed.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program through the shell, which splits args at spaces, so a path given in it must hold
// none. Messages and results arrive in one string, and tests that compare it whole rely on both.
Output run(const std::string& args) {
    Output result;
    const std::string command = levelsProgram() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    // pclose waits for the program and gives a wait status, from which the exit code must be
    // unpacked. A program the shell cannot find shows as 127, not -1.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Gives each test a directory of its own, named by process id and test name, so that tests running
// at the same time do not overwrite each other's files. It is removed after the test, also when an
// assertion failed.
class LevelsCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lanes-levels-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the program is given its path.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    fs::path dir_;
};

TEST_F(LevelsCommand, VerifiesTheLevelFile) {
    const Output r = run("verify");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::to_string(kLevelCount) + " levels, all passed"), std::string::npos) << r.out;
}

TEST_F(LevelsCommand, ExportReadsBackThroughVerify) {
    const Output exported = run("export");
    ASSERT_EQ(exported.status, 0);
    const std::string path = write("table.txt", exported.out);
    const Output verified = run("verify " + path);
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_NE(verified.out.find(std::to_string(kLevelCount) + " levels, all passed"), std::string::npos)
        << verified.out;

    const Output two = run("export 0 59");
    EXPECT_EQ(two.out, exportLevelText(levelTable[0]) + "\n" + exportLevelText(levelTable[59]) + "\n");
}

TEST_F(LevelsCommand, VerifyReportsLevelPropertyAndCell) {
    Level broken = levelTable[1];
    // 4 is the highest state allowed, so 5 is the first value past it. The record stands second in
    // the file and is reported as level 1, as records count from 0; the unchanged level 0 must not
    // be named at all.
    broken.tileStates[1] = 5;
    broken.moveCount = 7;
    const std::string path =
        write("broken.txt", exportLevelText(levelTable[0]) + "\n" + exportLevelText(broken));
    const Output r = run("verify " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("level 1: state: cell 1: state 5 outside -1..4"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("level 0:"), std::string::npos) << r.out;
}

// Every row ends with status 2, which stands for input that cannot be used, while a readable file
// with a bad level gives 1. The words are part of the output, not the whole of it.
TEST_F(LevelsCommand, BadInputGetsAClearMessageAndExitTwo) {
    const std::string garbage = write("garbage.txt", "{\nvela::Size(1, 3), // Level Size\nzero,\n");
    struct Case {
        std::string args;
        std::string words;
    };
    const std::string beyond = std::to_string(kLevelCount);
    const Case cases[] = {
        {"", "no command"},
        {"frobnicate", "unknown command"},
        {"verify " + (dir_ / "missing.txt").string(), "cannot read"},
        {"verify " + garbage, "garbage.txt:3: record 0: expected a number"},
        {"export " + beyond, "no level \"" + beyond + "\" (levels are 0.." + std::to_string(kLevelCount - 1)},
        {"solve --fast", "unknown option --fast"},
        {"show --tsv", "unknown option --tsv"},
        {"solve --tsv --file", "--file needs a file"},
        {"show --file " + (dir_ / "missing.txt").string(), "cannot read"},
        {"show 0 " + beyond, "no level \"" + beyond + "\""},
        {"generate --size", "--size needs a value"},
        {"generate --size 3 --moves 8", "--size takes WxH"},
        {"generate --moves 8", "needs --size and --moves"},
        {"solve --max-states 0 1", "--max-states needs a number"},
        {"solve --max-states -5 1", "--max-states needs a number"},
        {"solve 1 --max-states", "--max-states needs a number"},
        {"generate --size 3x5 --moves 8 --max-states 12k", "bad value for --max-states"},
    };
    for (const Case& c : cases) {
        const Output r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.words), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(LevelsCommand, SolvePrintsRowsAndATsvTable) {
    // Both outputs are compared whole, so a change of format has to be made here too. In these
    // rows the difficulty is the base-2 logarithm of the states: 3 gives 1.585 and 6 gives 2.585.
    const Output tsv = run("solve --tsv 0 3");
    ASSERT_EQ(tsv.status, 0) << tsv.out;
    EXPECT_EQ(tsv.out, "index\tsolutions\tstates\tdifficulty\trandom\n0\t1\t3\t1.585\t1\n3\t1\t6\t2.585\t0.5\n");
    const Output text = run("solve 0");
    EXPECT_EQ(text.out, "level 0: 1 solutions, 3 states, difficulty 1.585, random tapping solves 1\n");
}

// A search that meets its limit names the level and the limit on one line and exits 3; the
// levels within it are still measured.
TEST_F(LevelsCommand, ALevelOverTheStateLimitIsNamedAndExitsThree) {
    // Level 59 stands between two small ones to show that the run goes on past it: its line takes
    // its place in the order of the arguments, and the status stays 3 although level 3 is measured
    // after it.
    const Output solve = run("solve --max-states 1000 0 59 3");
    EXPECT_EQ(solve.status, 3) << solve.out;
    EXPECT_EQ(solve.out,
              "level 0: 1 solutions, 3 states, difficulty 1.585, random tapping solves 1\n"
              "levels: level 59 needs more than 1000 states; raise --max-states to search further\n"
              "level 3: 1 solutions, 6 states, difficulty 2.585, random tapping solves 0.5\n");
    // Exactly as many states as the level has is enough.
    std::istringstream row(run("solve --tsv 59").out);
    std::string header;
    std::getline(row, header);
    int index = 0;
    uint64_t solutions = 0, needed = 0;
    // The columns come in the order index, solutions, states, so the third is the count that the
    // two limits below are built on.
    row >> index >> solutions >> needed;
    // Stops the test if the row could not be read: needed would be 0, and needed - 1 would wrap
    // round to the largest uint64_t.
    ASSERT_GT(needed, 1000u);
    EXPECT_EQ(run("solve --max-states " + std::to_string(needed) + " 59").status, 0);
    EXPECT_EQ(run("solve --max-states " + std::to_string(needed - 1) + " 59").status, 3);

    // generate measures what it makes under such a limit too; its level has no index in the table,
    // so the message names the seed.
    const Output made = run("generate --seed 7 --size 3x5 --holes 2-4 --moves 14 --colors 3 --max-states 50");
    EXPECT_EQ(made.status, 3) << made.out;
    EXPECT_EQ(made.out, "levels: the level of seed 7 needs more than 50 states; raise --max-states to search further\n");
}

TEST_F(LevelsCommand, GenerateIsReproducibleAndItsLevelsVerify) {
    const std::string args =
        "generate --seed 7 --count 3 --size 3x5 --holes 2-4 --moves 14 --colors 3 --theme 9";
    const Output a = run(args);
    const Output b = run(args);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    // Without a run of another seed, a program that ignored --seed would pass the comparison
    // above.
    const Output other =
        run("generate --seed 8 --count 3 --size 3x5 --holes 2-4 --moves 14 --colors 3 --theme 9");
    EXPECT_NE(a.out, other.out);
    const Output verified = run("verify " + write("made.txt", a.out));
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_NE(verified.out.find("3 levels, all passed"), std::string::npos);
}

// The committed level file is what the plan makes, record by record: a kept level as the plan
// holds it, a made one as the generator makes it from the seed the file names; the build
// compiles exactly these records. (Which seed wins is the slow test's to check.)
TEST_F(LevelsCommand, TheCommittedLevelsAreTheToolsOutput) {
    const std::string source = fromEnvironment("LANES_SOURCE_DIR", LANES_DEFAULT_SOURCE_DIR);
    const std::string committed = readText(source + "/game/board/levels.txt");
    std::vector<Level> levels;
    LevelTextError error;
    ASSERT_TRUE(parseLevelText(committed, levels, error)) << error.line << ": " << error.message;
    // This has to be an ASSERT, as does the size check of notes, since the loops below index both
    // up to kLevelCount - 1.
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevelCount));
    for (int i = 0; i < kLevelCount; ++i)
        EXPECT_EQ(std::memcmp(&levels[i], &levelTable[i], sizeof(Level)), 0) << "compiled level " << i;

    std::vector<PlanEntry> plan;
    std::string planError;
    ASSERT_TRUE(parsePlan(readText(source + "/tools/levels/plan.txt"), plan, planError)) << planError;
    ASSERT_EQ(plan.size(), static_cast<std::size_t>(kLevelCount));
    // parseLevelText fills in records alone, so the notes between them are collected from the text
    // again. One note per record, in order, lets notes[i] speak for level i.
    std::istringstream lines(committed);
    std::string line;
    std::vector<std::string> notes;
    while (std::getline(lines, line)) {
        if (line.rfind("// level ", 0) == 0) notes.push_back(line);
    }
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(kLevelCount));
    for (const PlanEntry& entry : plan) {
        // The level number, not the entry's place in the plan, picks the note and the record.
        const int i = entry.level;
        const std::string& note = notes[i];
        SCOPED_TRACE(note);
        if (entry.keep) {
            EXPECT_EQ(note.rfind("// level " + std::to_string(i) + " kept:", 0), 0u);
            EXPECT_EQ(std::memcmp(&entry.kept, &levels[i], sizeof(Level)), 0);
            continue;
        }
        const std::string head = "// level " + std::to_string(i) + " seed ";
        ASSERT_EQ(note.rfind(head, 0), 0u);
        const uint64_t seed = std::stoull(note.substr(head.size()));
        EXPECT_GE(seed, entry.seed);
        // The end is excluded: a plan entry with seed 20001 and 40 candidates allows 20001 to
        // 20040.
        EXPECT_LT(seed, entry.seed + static_cast<uint64_t>(entry.candidates));
        const std::optional<Level> made = generateLevel(entry.options, seed);
        ASSERT_TRUE(made);
        EXPECT_EQ(std::memcmp(&*made, &levels[i], sizeof(Level)), 0);
    }

    // The table's source comes out the same from export text; a short file is refused.
    const Output table = run("table");
    ASSERT_EQ(table.status, 0) << table.out;
    const std::string exported = write("all.txt", run("export").out);
    const std::string out = (dir_ / "LevelTable.cpp").string();
    // table must build the same source from the exported text as from no file at all, and -o must
    // write the bytes it otherwise prints.
    EXPECT_EQ(run("table " + exported + " -o " + out).status, 0);
    EXPECT_EQ(readText(out), table.out);
    const std::string few = write("few.txt", exportLevelText(levelTable[0]));
    const Output refused = run("table " + few);
    EXPECT_EQ(refused.status, 1);
    // Every level there, one of them failing its check: refused, and no table written.
    std::string all;
    for (int i = 0; i < kLevelCount; ++i) {
        Level level = levelTable[i];
        if (i == 7) level.tileStates[1] = 5;  // more moves than a block can hold
        all += exportLevelText(level) + "\n";
    }
    const std::string failing = write("failing.txt", all);
    // The name is new in this test's directory, so if the file exists afterwards this run has made
    // it. The levels therefore have to be checked before the output is opened.
    const std::string notWritten = (dir_ / "NotWritten.cpp").string();
    const Output unsound = run("table " + failing + " -o " + notWritten);
    EXPECT_EQ(unsound.status, 1) << unsound.out;
    EXPECT_NE(unsound.out.find("level 7: state"), std::string::npos) << unsound.out;
    EXPECT_NE(unsound.out.find("not writing a table that fails verify"), std::string::npos) << unsound.out;
    EXPECT_FALSE(fs::exists(notWritten));
    EXPECT_NE(refused.out.find("holds 1 levels, the table needs " + std::to_string(kLevelCount)), std::string::npos)
        << refused.out;
}

// The plan alone (a copy with nothing beside it) makes the committed level file again, byte for
// byte. Slow in a debug build: LANES_SLOW=1 runs it.
TEST_F(LevelsCommand, ThePlanRebuildsTheCommittedLevels) {
    // With LANES_SLOW unset, empty or anything but 1 the test reports itself skipped, not passed.
    if (fromEnvironment("LANES_SLOW", "0") != "1") GTEST_SKIP() << "set LANES_SLOW=1 to rebuild the levels";
    const std::string source = fromEnvironment("LANES_SOURCE_DIR", LANES_DEFAULT_SOURCE_DIR);
    const std::string plan = write("plan.txt", readText(source + "/tools/levels/plan.txt"));
    const std::string out = (dir_ / "levels.txt").string();
    const Output made = run("generate --plan " + plan + " -o " + out);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_EQ(readText(out), readText(source + "/game/board/levels.txt"));
}

// The picture is compared with its blanks. Rows run from 3 at the top down to 0, the odd ones set
// further right, and the line under each row gives the lane below each bracketed cell, blank under
// a dot. In row 0 the second cell is [A2], with lane 1 under it.
TEST_F(LevelsCommand, ShowDrawsTheBoard) {
    const Output r = run("show 1");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "level 1: 2 x 4, theme 2, 2 lanes (0:A 1:B), 4 moves\n"
              "row 3       .     .\n"
              "lane\n"
              "row 2    .    [B1]\n"
              "lane           0\n"
              "row 1      [__]  [B1]\n"
              "lane        0     1\n"
              "row 0    .    [A2]\n"
              "lane           1\n\n");
}

}  // namespace

namespace {

// A code, a record and the endless levels through the tool as a developer uses it: code and
// decode give back what export prints, a bad code is one line and status 1, and endless N is
// the game's endless level N.
TEST_F(LevelsCommand, CodesDecodeAndEndlessLevels) {
    const Output code = run("code 59");
    ASSERT_EQ(code.status, 0) << code.out;
    const std::string c = code.out.substr(0, code.out.find('\n'));
    EXPECT_EQ(c, levelCode(levelTable[59]));
    const Output decoded = run("decode " + c);
    EXPECT_EQ(decoded.status, 0) << decoded.out;
    EXPECT_EQ(decoded.out, run("export 59").out);

    const std::string file = write("first.txt", "// a drawn level\n" + exportLevelText(levelTable[7]) + "\n" +
                                                    exportLevelText(levelTable[8]) + "\n");
    // A file may hold several records and comment lines; the code is made from the first record
    // alone.
    EXPECT_EQ(run("code --file " + file).out, levelCode(levelTable[7]) + "\n");

    const Output endless = run("endless 3");
    EXPECT_EQ(endless.status, 0) << endless.out;
    EXPECT_EQ(endless.out, exportLevelText(endlessLevel(3)) + "\n");
    EXPECT_EQ(run("endless 3 --code").out, levelCode(endlessLevel(3)) + "\n");
    EXPECT_NE(run("endless 3 --measure").out.find("// endless 3, "), std::string::npos);

    std::string bad = c;
    // Changes one symbol to another that is sure to differ: Z becomes Y and anything else becomes
    // Z. Both must be symbols a code may hold, or the message would be about the character, as it
    // is for 1!, and not about the check symbol.
    bad[4] = bad[4] == 'Z' ? 'Y' : 'Z';
    // Status 1 means that the code itself is wrong, 2 that the arguments are. 60 is one past the
    // last level, and 1000000001 one past the highest endless number.
    const struct {
        std::string args;
        int status;
        const char* says;
    } refused[] = {
        {"decode " + bad, 1, "levels: not a level code: the check symbol does not match"},
        {"decode 1!", 1, "levels: not a level code: '!'"},
        {"code 60", 2, "no level \"60\""},
        {"code", 2, "code takes a level index or --file FILE"},
        {"endless 0", 2, "endless needs a level number from 1"},
        {"endless x", 2, "endless needs a level number from 1"},
        {"endless 1000000001", 2, "endless needs a level number from 1 to 1000000000"},
    };
    for (const auto& r : refused) {
        const Output o = run(r.args);
        EXPECT_EQ(o.status, r.status) << r.args << ": " << o.out;
        EXPECT_NE(o.out.find(r.says), std::string::npos) << r.args << ": " << o.out;
    }
    // A bad code is one line, nothing else.
    const Output one = run("decode " + bad);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1) << one.out;
}

}  // namespace
