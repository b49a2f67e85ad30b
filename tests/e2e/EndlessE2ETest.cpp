// The game after its sixtieth level, through lanes-headless as a player goes: solving 6 - 10
// opens the endless page, its entry plays 7 - 1 (the board `levels endless 1` prints), solving
// that goes on to 7 - 2, and the next start of the program opens 7 - 2 again. And a level from
// its code with --level, outside the progress.
#include <gtest/gtest.h>

#include <string>

#include "game/board/EndlessLevels.h"
#include "game/board/LevelCode.h"
#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

class EndlessE2ETest : public DriverTest {
  protected:
    DriverRun run(const std::string& script, const std::string& options) { return runDriver(dir, script, options); }
};

// Taps along a record's stored solution, then waits out its finish and the next entrance.
std::string solve(const Level& level) {
    std::string script;
    for (int m = 0; m < level.moveCount; ++m)
        script += "tap-node tileSprites[" + std::to_string(level.moves[m]) + "]\nwait 0.6\n";
    return script + "wait 6\n";
}

// The board in a dump is `level`'s: a block shown on every cell but the holes and the empty tile,
// each showing its moves.
void expectBoard(const std::string& dump, const Level& level) {
    const int cells = static_cast<int>(level.size.width) * static_cast<int>(level.size.height);
    for (int i = 0; i < cells; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        const std::string tile = nodeLine(dump, "tileSprites" + index);
        if (level.tileStates[i] < 1) {
            EXPECT_FALSE(isVisible(tile)) << "cell " << i << " is a hole or the empty tile";
            continue;
        }
        EXPECT_TRUE(isVisible(tile)) << "cell " << i;
        const std::string dots = nodeLine(dump, "dotSprites" + index);
        EXPECT_NE(dots.find("\"frame\":\"Dot" + std::to_string(level.tileStates[i]) + ".png\""), std::string::npos)
            << "cell " << i << ": " << dots;
    }
}

TEST_F(EndlessE2ETest, FromTheLastLevelIntoTheEndlessRunAndBackAfterARestart) {
    const std::string data = dataAtLevel(dir / "data", 59);
    const Level first = endlessLevel(1);
    DriverRun played = run(playLevels(59, 59) + "dump\ntap-node endlessItem\nwait 3\ndump\n" + solve(first) +
                               "dump\nquit\n",
                           data);
    ASSERT_EQ(played.status, 0) << played.err;
    const std::size_t second = played.out.find("\"depth\":0,", played.out.find("\"depth\":0,") + 1);
    const std::size_t third = played.out.find("\"depth\":0,", second + 1);
    ASSERT_NE(third, std::string::npos);
    const std::string selection = played.out.substr(0, second);
    const std::string onFirst = played.out.substr(second, third - second);
    EXPECT_EQ(textOf(nodeLine(selection, "setLabel")), "SET - 7");
    EXPECT_TRUE(isVisible(nodeLine(selection, "endlessItem")));
    EXPECT_EQ(textOf(nodeLine(onFirst, "levelLabel")), "7 - 1");
    expectBoard(onFirst, first);
    EXPECT_EQ(textOf(nodeLine(lastDump(played.out), "levelLabel")), "7 - 2");
    EXPECT_EQ(readFile(dir / "data" / "usr-endless.txt"), "lanes-endless 1\nlevel 2\nlast 1\n");

    DriverRun again = run("wait 3\ndump\n", data);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(textOf(nodeLine(again.out, "levelLabel")), "7 - 2");
    expectBoard(again.out, endlessLevel(2));
}

TEST_F(EndlessE2ETest, ALevelCodeIsPlayedOutsideTheProgress) {
    const std::string data = dataAtLevel(dir / "data", 30);
    const std::string progressBefore = readFile(dir / "data" / "usr-data-2020.db");
    const Level& shared = levelTable[45];
    DriverRun played =
        run("wait 3\ndump\n" + solve(shared) + "dump\nquit\n", data + " --level " + levelCode(shared));
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(textOf(nodeLine(played.out, "levelLabel")), "SHARED");
    expectBoard(played.out, shared);
    // Solved: the level selection, on the current level's set, and no status changed.
    EXPECT_EQ(textOf(nodeLine(lastDump(played.out), "setLabel")), "SET - 4");
    EXPECT_EQ(readFile(dir / "data" / "usr-data-2020.db"), progressBefore);

    // A bad code opens nothing: one line says why, and the game starts as it would.
    std::string code = levelCode(shared);
    code[3] = code[3] == 'A' ? 'B' : 'A';
    DriverRun bad = run("wait 3\ndump\n", data + " --level " + code);
    ASSERT_EQ(bad.status, 0) << bad.err;
    EXPECT_NE(bad.err.find("lanes-headless: --level: not a level code: the check symbol does not match"),
              std::string::npos)
        << bad.err;
    EXPECT_EQ(textOf(nodeLine(bad.out, "levelLabel")), "4 - 1");
}

}  // namespace
