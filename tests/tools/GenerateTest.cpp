/*
 * Holds the level generator, the plan parser and the choice of a planned level to their rules.
 * generateLevel must give the same result for the same options and seed, so whole Level records
 * are compared byte by byte. parsePlan turns text into PlanEntry values, and makePlannedLevel
 * takes such an entry and a number of threads. The last test works the choice out again with
 * generateLevel and solveLevel over the entry's seeds, so both sides must number the candidates
 * alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "game/board/Board.h"
#include "game/board/LevelCheck.h"
#include "game/board/LevelText.h"
#include "game/board/Tables.h"
#include "tools/levels/LevelTools.h"

namespace {

TEST(Generate, HonoursItsOptionsAndMakesSoundLevels) {
    struct Case {
        int w, h, holesMin, holesMax, lanesMin, lanesMax, colors, moves, theme;
    };
    // No row asks for more colours than its smallest lane count, so the exact number of colours
    // checked below can be met whatever lane count comes out.
    const Case cases[] = {
        {1, 6, 0, 0, 2, 5, 2, 7, 0},  {2, 4, 1, 2, 2, 5, 2, 6, 3},   {3, 5, 2, 4, 4, 4, 3, 14, 9},
        {3, 8, 4, 8, 3, 4, 2, 24, 5}, {2, 8, 1, 3, 5, 5, 3, 25, 13},
    };
    for (const Case& c : cases) {
        GenerateOptions o;
        o.width = c.w;
        o.height = c.h;
        o.holesMin = c.holesMin;
        o.holesMax = c.holesMax;
        o.lanesMin = c.lanesMin;
        o.lanesMax = c.lanesMax;
        o.colors = c.colors;
        o.moves = c.moves;
        o.themeIndex = c.theme;
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " seed " + std::to_string(seed));
            const std::optional<Level> level = generateLevel(o, seed);
            ASSERT_TRUE(level);
            EXPECT_TRUE(checkLevel(*level).empty());
            EXPECT_EQ(level->size, vela::Size(c.w, c.h));
            EXPECT_EQ(level->themeIndex, c.theme);
            EXPECT_EQ(level->moveCount, c.moves);
            EXPECT_GE(level->laneCount, c.lanesMin);
            EXPECT_LE(level->laneCount, c.lanesMax);
            int holes = 0;
            for (int i = 0; i < c.w * c.h; ++i) holes += level->tileStates[i] == -1;
            EXPECT_GE(holes, c.holesMin);
            EXPECT_LE(holes, c.holesMax);
            const std::set<int> colors(level->laneColorIndexes, level->laneColorIndexes + level->laneCount);
            EXPECT_EQ(static_cast<int>(colors.size()), c.colors);
            const std::optional<Level> again = generateLevel(o, seed);
            ASSERT_TRUE(again);
            // The comparison covers every byte of the record, any that the board does not use
            // included, so the generator must leave those the same on each run too.
            EXPECT_EQ(std::memcmp(&*again, &*level, sizeof(Level)), 0) << "same seed, same level";
        }
    }
}

TEST(Generate, RefusesWhatCannotBeMade) {
    GenerateOptions tooFewMoves;  // 2 x 4 without holes has 7 blocks to move
    tooFewMoves.moves = 6;
    EXPECT_FALSE(generateLevel(tooFewMoves, 1));
    GenerateOptions tooManyLanes;
    tooManyLanes.width = 1;
    tooManyLanes.height = 3;
    tooManyLanes.lanesMin = 4;
    EXPECT_FALSE(generateLevel(tooManyLanes, 1));
    GenerateOptions wide;
    // One past the largest side: the plan parser below names 1..10 as the range of a size.
    wide.width = 11;
    EXPECT_FALSE(generateLevel(wide, 1));
}

TEST(Plan, ReadsEntriesAndNamesTheBadLine) {
    std::vector<PlanEntry> plan;
    std::string error;
    const std::string record = exportLevelText(levelTable[3]);
    ASSERT_TRUE(parsePlan("# comment\nkeep 3\n" + record + "\n\n# drawn by hand\n" +
                              "make 1 theme=9 size=3x5 holes=2-4 lanes=4 colors=3 moves=14 "
                              "difficulty=5.5 random=0.1 seed=70 candidates=12 states=5000 # why\n",
                          plan, error))
        << error;
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_TRUE(plan[0].keep);
    EXPECT_EQ(plan[0].level, 3);
    EXPECT_EQ(std::memcmp(&plan[0].kept, &levelTable[3], sizeof(Level)), 0);
    const PlanEntry& e = plan[1];
    EXPECT_FALSE(e.keep);
    EXPECT_EQ(e.options.width, 3);
    EXPECT_EQ(e.options.height, 5);
    EXPECT_EQ(e.options.holesMin, 2);
    EXPECT_EQ(e.options.holesMax, 4);
    // lanes=4 gives one number, which fills both ends of the range; holes=2-4 gives each end its
    // own.
    EXPECT_EQ(e.options.lanesMin, 4);
    EXPECT_EQ(e.options.lanesMax, 4);
    EXPECT_EQ(e.options.colors, 3);
    EXPECT_EQ(e.options.themeIndex, 9);
    EXPECT_EQ(e.targetDifficulty, 5.5);
    // This is exact equality, so the parser must give the same double as the literal; a value
    // passed through float would not equal 0.1.
    EXPECT_EQ(e.maxRandomSuccess, 0.1);
    EXPECT_EQ(e.seed, 70u);
    EXPECT_EQ(e.candidates, 12);
    EXPECT_EQ(e.maxStates, 5000u);

    std::string badSize = record;
    // This relies on level 3 being 2 x 3: the text to replace is 10 characters long, and replace
    // throws if find returns npos.
    badSize.replace(badSize.find("Size(2, 3)"), 10, "Size(11, 3)");
    const std::pair<std::string, std::string> bad[] = {
        {"keep " + std::to_string(kLevelCount) + "\n", "line 1: expected a level index 0.." + std::to_string(kLevelCount - 1)},
        {"keep 3\n" + record + "\nmove 1\n", "line 25: unknown verb"},
        {"keep 3\nmake 4 size=2x4 moves=6 difficulty=3\n", "line 1: keep needs its level's record"},
        {"keep 3\n" + record + "\n" + record + "\n", "line 1: keep needs its level's record"},
        {"keep 3 " + record + "\n", "line 1: keep takes only the level index"},
        {"# one\nkeep 3\n" + badSize + "\n", "line 4: record 0: size outside 1..10"},
        {"make 4 size=2x4 moves=6\n", "line 1: make needs size=, moves= and difficulty="},
        {"make 4 size=2x4 moves=6 difficulty=3 colour=2\n", "line 1: unknown setting \"colour\""},
        {"make 4 size=2by4 moves=6 difficulty=3\n", "line 1: bad value in \"size=2by4\""},
        {"make 4 size=2x4 moves=6 difficulty=3 holes=3-1\n", "line 1: bad value"},
    };
    for (const auto& [text, words] : bad) {
        EXPECT_FALSE(parsePlan(text, plan, error)) << text;
        EXPECT_NE(error.find(words), std::string::npos) << text << " -> " << error;
    }
}

TEST(Plan, PicksByMeasurementWhateverTheThreads) {
    std::vector<PlanEntry> plan;
    std::string error;
    ASSERT_TRUE(
        parsePlan("make 20 theme=2 size=3x5 holes=2-4 lanes=4 colors=2 moves=14 difficulty=4.8 "
                  "random=0.05 seed=20001 candidates=40\n",
                  plan, error));
    const std::optional<Chosen> one = makePlannedLevel(plan[0], 1);
    const std::optional<Chosen> many = makePlannedLevel(plan[0], 6);
    ASSERT_TRUE(one);
    ASSERT_TRUE(many);
    EXPECT_EQ(one->seed, many->seed);
    EXPECT_LE(one->measure.randomSuccess, 0.05);
    // No candidate closer to the target passes the limits.
    for (int k = 0; k < 40; ++k) {
        const std::optional<Level> level = generateLevel(plan[0].options, 20001 + k);
        if (!level) continue;
        const SolveResult r = solveLevel(*level);
        if (r.randomSuccess > 0.05 || r.solutions == 0) continue;
        // Equal distances pass, so the test does not fix how ties are settled. With 4.6 chosen, a
        // passing candidate at 4.9 would fail the test: 0.1 from the target against 0.2.
        EXPECT_GE(std::fabs(r.difficulty - 4.8), std::fabs(one->measure.difficulty - 4.8))
            << "seed " << 20001 + k;
    }
    plan[0].maxRandomSuccess = 0;  // nothing is that hard to stumble on
    // With no candidate inside the limit the result is an empty optional, not the nearest miss.
    EXPECT_FALSE(makePlannedLevel(plan[0], 2));
}

}  // namespace
