/*
 * Checks the text form of level records in both directions: exportLevelText is compared character
 * for character with fixed strings, and parseLevelText must rebuild identical records from
 * exported text. Broken input is made by editing a good export, so the expected line numbers
 * follow from the layout of level 0's text.
 */
#include "game/board/LevelText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/board/Tables.h"
#include "tests/board/LevelZeroExport.h"

namespace {

// Compares the whole objects, so array entries beyond the board's cells must match too, not just
// those the text shows.
bool sameRecord(const Level& a, const Level& b) {
    return std::memcmp(&a, &b, sizeof(Level)) == 0;
}

TEST(LevelText, ExportsLevelZeroExactlyAsTheEditorDoes) {
    EXPECT_EQ(exportLevelText(levelTable[0]), level_text_test::kLevelZeroExport);
}

TEST(LevelText, FreshOneByOneBoardAndHoles) {
    Level fresh{};
    fresh.size = vela::Size(1, 1);
    fresh.laneCount = 1;
    EXPECT_EQ(
        exportLevelText(fresh),
        "{\nvela::Size(1, 1), // Level Size\n0, // Theme Index\n1, // Lane Count\n{\n0,\n}, // Lane Color "
        "Indexes\n{\n0, \n}, // Tile States\n{\n0, \n}, // Tile Lane Indexes\n0, // Move Count\n{\n\n}, // "
        "Moves\n},");
    // Holes come out as -1 with whatever lane index they hold; rows from row 0.
    const std::string text = exportLevelText(levelTable[1]);
    EXPECT_NE(text.find("{\n-1, 2, \n0, 1, \n-1, 1, \n-1, -1, \n}, // Tile States\n"), std::string::npos)
        << text;
}

TEST(LevelText, EveryTableRecordReadsBackUnchanged) {
    std::string text;
    for (const Level& level : levelTable)
        text += "// a comment between records\n" + exportLevelText(level) + "\n";
    std::vector<Level> read;
    LevelTextError error;
    // Both ASSERTs end the test on failure, because the loop below indexes read up to kLevelCount.
    ASSERT_TRUE(parseLevelText(text, read, error)) << error.line << ": " << error.message;
    ASSERT_EQ(read.size(), static_cast<std::size_t>(kLevelCount));
    for (int i = 0; i < kLevelCount; ++i) EXPECT_TRUE(sameRecord(read[i], levelTable[i])) << "level " << i;
}

TEST(LevelText, ReportsTheLineOfTheFirstError) {
    const std::string good = exportLevelText(levelTable[0]);
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* words;
    };
    // Swaps the first occurrence in a copy of good. The searched text must be present:
    // std::string::replace throws when find returned npos.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Case cases[] = {
        {"size 11", replaced("Size(1, 3)", "Size(11, 3)"), 2, "size outside 1..10"},
        {"not a size", replaced("vela::Size", "vela::Point"), 2, "expected vela::Size"},
        {"a word for a number", replaced("2, // Lane Count", "two, // Lane Count"), 4, "expected a number"},
        {"four tile states on a 1 x 3 board", replaced("0, \n}, // Tile States", "0, 0, \n}, // Tile States"),
         12, "too many tile states"},
        {"cut short", good.substr(0, good.find("2, // Move Count")), 19, "expected a number"},
        {"second record broken", good + "\n{\nvela::Size(1, 3)\n", 26, "record 1: expected ','"},
    };
    for (const Case& c : cases) {
        std::vector<Level> read;
        LevelTextError error;
        EXPECT_FALSE(parseLevelText(c.text, read, error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        EXPECT_NE(error.message.find(c.words), std::string::npos) << c.name << ": " << error.message;
    }
    std::vector<Level> none;
    LevelTextError error;
    EXPECT_TRUE(parseLevelText("// nothing but a comment\n\n", none, error));
    EXPECT_TRUE(none.empty());
}

}  // namespace
