/*
 * Turns level records into codes with levelCode, reads them back with readLevelCode and expects
 * the same bytes. Damaged codes must be refused and leave the caller's record as it was, while
 * lower case, dashes and look-alike letters must be accepted. A record that a code cannot hold
 * must give an empty string.
 */
#include "game/board/LevelCode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/board/EditorBoard.h"
#include "game/board/Tables.h"

namespace {

// 32 symbols: the digits and the capitals without I, L, O and U, so a typed o or l can be read as
// 0 or 1.
const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Compares raw bytes, so entries past moveCount and past the board's cells must match too, not
// just those the board uses.
bool sameRecord(const Level& a, const Level& b) {
    return std::memcmp(&a, &b, sizeof(Level)) == 0;
}

// EXPECT rather than ASSERT, because ASSERT needs a function that returns void; after a refusal
// the record is still returned and compared.
Level decoded(const std::string& code) {
    Level level{};
    std::string why;
    EXPECT_TRUE(readLevelCode(code, level, why)) << code << ": " << why;
    return level;
}

TEST(LevelCode, EveryTableLevelComesBackWhole) {
    std::size_t longest = 0;
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string code = levelCode(levelTable[i]);
        ASSERT_FALSE(code.empty()) << "level " << i;
        for (char c : code) ASSERT_NE(std::strchr(kAlphabet, c), nullptr) << code;
        EXPECT_TRUE(sameRecord(decoded(code), levelTable[i])) << "level " << i;
        longest = std::max(longest, code.size());
    }
    // Short enough to read out: level 59, the largest, is well under a line.
    EXPECT_LT(longest, 70u);
}

TEST(LevelCode, SolutionsThatAreNotAWalkStillComeBack) {
    // A record whose moves do not follow the empty tile (hand-made) keeps them as tile indexes.
    Level level = levelTable[5];
    std::swap(level.moves[0], level.moves[level.moveCount - 1]);
    EXPECT_TRUE(sameRecord(decoded(levelCode(level)), level));
}

TEST(LevelCode, EditorCaptureComesBack) {
    // A fresh 3 x 5 editor board with two holes, a third colour and a scramble, captured as
    // EXPORT captures it.
    EditorBoard editor;
    editor.load(freshLevel(Level{}, 3, 5));
    for (int i = 0; i < 15; ++i) editor.toggleTile(i);  // every position a block
    editor.toggleTile(0);  // block -> hole
    editor.toggleTile(14);
    editor.toggleTile(14);  // block -> hole -> the empty cell
    editor.setLaneColor(1, 2);
    // Each step records at most one move and starts its search one direction further on, to vary
    // the walk. A step that finds no movable block records nothing, hence the check on moveCount
    // below.
    for (int step = 0; step < 12; ++step) {
        for (int d = 0; d < kDirectionCount; ++d) {
            const int n = editor.getAdjacentTileIndex(editor.emptyTileIndex, (d + step) % kDirectionCount);
            if (n >= 0 && editor.canStartMove(n)) {
                ASSERT_EQ(editor.recordMove(n), EditResult::Done);
                break;
            }
        }
    }
    const Level capture = editor.capture(Level{});
    ASSERT_GT(capture.moveCount, 0);
    EXPECT_TRUE(sameRecord(decoded(levelCode(capture)), capture));
}

TEST(LevelCode, OneChangedOrSwappedSymbolIsRefused) {
    for (int index : {0, 23, 59}) {
        const std::string code = levelCode(levelTable[index]);
        for (std::size_t at = 0; at < code.size(); ++at) {
            // The std::string stops before the closing NUL, which a loop over the array itself
            // would also try as a symbol.
            for (char c : std::string(kAlphabet)) {
                if (c == code[at]) continue;
                std::string changed = code;
                changed[at] = c;
                // Filled with a real record first, so that a partial write by a refused read shows
                // in the comparison below.
                Level level = levelTable[1];
                std::string why;
                EXPECT_FALSE(readLevelCode(changed, level, why)) << changed;
                EXPECT_FALSE(why.empty());
                EXPECT_EQ(why.find('\n'), std::string::npos);
                EXPECT_TRUE(sameRecord(level, levelTable[1])) << "a refused code changed the record";
            }
            // Swapping two equal neighbours gives the valid code back, so such pairs are left out.
            if (at + 1 < code.size() && code[at] != code[at + 1]) {
                std::string swapped = code;
                std::swap(swapped[at], swapped[at + 1]);
                Level level;
                std::string why;
                EXPECT_FALSE(readLevelCode(swapped, level, why)) << swapped;
            }
        }
    }
}

TEST(LevelCode, RefusalsSayWhy) {
    const std::string code = levelCode(levelTable[12]);
    struct Case {
        std::string code;
        const char* says;
    } cases[] = {
        {"", "too short"},
        {"7", "too short"},
        {code.substr(0, code.size() - 1), "check symbol"},
        {code + "0", "check symbol"},
        {code.substr(0, 10) + "U" + code.substr(11), "'U'"},
        {code + "!", "'!'"},
        {std::string(300, '0'), "too long"},
        {"9OO3Oxxz0AN0O3", "more moves than a code can"},  // a cell of 126 moves, which no code is made with
    };
    for (const Case& c : cases) {
        Level level;
        std::string why;
        EXPECT_FALSE(readLevelCode(c.code, level, why)) << c.code;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.code << ": " << why;
    }
}

TEST(LevelCode, ReadsAsAPersonTypesIt) {
    const std::string code = levelCode(levelTable[40]);
    std::string typed;
    for (std::size_t k = 0; k < code.size(); ++k) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[k])));
        if (c == '0') c = 'o';
        if (c == '1') c = 'l';
        typed += c;
        // A dash follows each fourth symbol, at k = 3, 7 and so on: 10AB2 would be typed as
        // loab-2.
        if (k % 4 == 3) typed += '-';
    }
    EXPECT_TRUE(sameRecord(decoded(typed), levelTable[40])) << typed;
}

TEST(LevelCode, RecordsACodeCannotCarryGiveNoCode) {
    // Each case starts again from level 3 and breaks one field, so an empty code points to that
    // field. Colour indexes count from 0, so 3 would be a fourth colour.
    Level level = levelTable[3];
    level.themeIndex = 14;
    EXPECT_EQ(levelCode(level), "");
    level = levelTable[3];
    level.laneColorIndexes[0] = 3;
    EXPECT_EQ(levelCode(level), "");
    level = levelTable[3];
    level.moves[0] = 6;  // outside the 2 x 3 grid
    EXPECT_EQ(levelCode(level), "");
}

}  // namespace
