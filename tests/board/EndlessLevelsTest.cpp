#include "game/board/EndlessLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "game/board/LevelCheck.h"
#include "game/board/LevelCode.h"
#include "game/board/LevelGenerator.h"

namespace {

// The first 200 endless levels: each sound by every rule of the table, solvable, inside the last
// set's range by a full search, different from every other, and the same when made again.
TEST(EndlessLevels, TheFirstTwoHundredAreSoundDistinctAndInRange) {
    std::set<std::string> codes;
    for (int n = 1; n <= 200; ++n) {
        EndlessGenerator generator(n);
        while (!generator.step()) {
        }
        const Level& level = generator.level();
        for (const LevelProblem& p : checkLevel(level)) ADD_FAILURE() << "endless " << n << ": " << p.property;
        const SolveResult full = solveLevel(level);
        EXPECT_TRUE(isInEndlessRange(full)) << "endless " << n << ": difficulty " << full.difficulty
                                            << ", random " << full.randomSuccess;
        EXPECT_EQ(full.states, generator.measure().states) << "endless " << n;
        EXPECT_EQ(level.themeIndex, (n - 1) % kThemeCount);
        const std::string code = levelCode(level);
        EXPECT_TRUE(codes.insert(code).second) << "endless " << n << " repeats an earlier level";
        Level back{};
        std::string why;
        ASSERT_TRUE(readLevelCode(code, back, why)) << why;
        EXPECT_EQ(std::memcmp(&back, &level, sizeof(Level)), 0) << "endless " << n;
    }
}

// The seed rule held to its output: a change of the generator, the random numbers or the grade
// that would give players other endless levels fails here. The browser build is held to the
// same codes (tests/web).
TEST(EndlessLevels, TheSeedRuleGivesTheseLevels) {
    const struct {
        int n;
        const char* code;
    } pinned[] = {
        {1, "HR03ACTM4GM6RTP6RJWGRJG200DT5XAAC39Q790G"},
        {2, "HW2425DBEFEKJA0A57037006B062026RWHJHNB6G9D03"},
        {57, "HW0M04DFK0KF0K0JFBE0BD0AF3A0370W46NF89QC0F98J"},
        {200, "HW648HDK08W4HM0GH41HM9R2DB682G5J08R2FPWB116B74MEB19"},
    };
    for (const auto& p : pinned) {
        EXPECT_EQ(levelCode(endlessLevel(p.n)), p.code) << "endless " << p.n;
        EXPECT_EQ(levelCode(endlessLevel(p.n)), p.code) << "endless " << p.n << ", made again";
    }
    // Numbers below 1 are level 1.
    EXPECT_EQ(levelCode(endlessLevel(0)), pinned[0].code);
}

TEST(EndlessLevels, PortableRandomNumbersAreTheWrittenOnes) {
    // splitmix64 from seed 0: its published first outputs.
    PortableLevelRandom random(0);
    EXPECT_EQ(random.next(), 0xe220a8397b1dcdafull);
    EXPECT_EQ(random.next(), 0x6e789e6aa1b965f4ull);
    EXPECT_EQ(random.next(), 0x06c45d188009454full);
    // between() covers its range, both ends included, and nothing outside it.
    PortableLevelRandom dice(7);
    int seen[6] = {};
    for (int k = 0; k < 600; ++k) {
        const int v = dice.between(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++seen[v - 1];
    }
    for (int count : seen) EXPECT_GT(count, 50);
    std::vector<int> values = {0, 1, 2, 3, 4, 5, 6, 7};
    dice.shuffle(values);
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The grade over a table of generated candidates: what passes is solvable within the limits, and
// the same seed grades the same.
TEST(EndlessLevels, TheGradeKeepsOnlySolvableLevelsWithinItsLimits) {
    GenerateOptions o;
    o.width = 3;
    o.height = 6;
    o.holesMin = 2;
    o.holesMax = 5;
    o.lanesMin = 3;
    o.lanesMax = 4;
    o.moves = 20;
    const GradeLimits tight{1e-3, 2000};
    int passed = 0;
    int refused = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        PortableLevelRandom first(seed), second(seed);
        const std::optional<Level> a = generateLevel(o, first);
        const std::optional<Level> b = generateLevel(o, second);
        ASSERT_TRUE(a && b) << "seed " << seed;
        EXPECT_EQ(std::memcmp(&*a, &*b, sizeof(Level)), 0) << "seed " << seed;
        const SolveResult m = gradeLevel(*a, tight);
        const SolveResult full = solveLevel(*a);
        const bool ok = full.solutions > 0 && full.randomSuccess <= tight.maxRandomSuccess &&
                        full.states <= tight.maxStates;
        EXPECT_EQ(passesGrade(m, tight), ok) << "seed " << seed;
        ok ? ++passed : ++refused;
    }
    // The table holds both kinds, so both sides of the grade are exercised.
    EXPECT_GT(passed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
