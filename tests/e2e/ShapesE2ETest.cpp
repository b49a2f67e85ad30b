// SHAPES on, the whole game through lanes-headless: on every level's first screen each block
// shows the symbol of its colour index, one symbol a colour, and the lane strips repeat theirs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "game/board/Board.h"
#include "game/board/Tables.h"
#include "tests/e2e/DriverRun.h"

namespace {

using namespace lanes::e2e;

class ShapesE2ETest : public DriverTest {};

// The frame a dump line names, or "".
std::string frameOf(const std::string& line) {
    const std::string key = "\"frame\":\"";
    const size_t at = line.find(key);
    // Without this return, adding the key's length to npos would wrap round and cut text from near
    // the start of the line.
    if (at == std::string::npos) return std::string();
    return line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size());
}

// One run plays the whole game and dumps each level before its first move, so dumps[level] belongs
// to levelTable[level]. The two maps live across all levels, which makes a symbol that changes
// between levels fail as well.
TEST_F(ShapesE2ETest, EveryLevelShowsOneSymbolPerColour) {
    const std::string data = dataAtLevel(dir / "data", 0);
    // The stream is a temporary, closed at the end of this statement, so the settings are on disk
    // before the driver starts.
    std::ofstream(dir / "data" / "settings.txt") << "vela-settings 1\nisShapesOn\tb\t1\n";
    std::string script = "wait 2\n";
    for (int level = 0; level < kLevelCount; ++level) {
        script += "dump\n";
        for (int m = 0; m < levelTable[level].moveCount; ++m)
            script += "tap-node tileSprites[" + std::to_string(levelTable[level].moves[m]) + "]\nwait 0.6\n";
        // Gives the next level time to open before its dump.
        script += "wait 6\n";
    }
    const DriverRun run = runDriver(dir, script, data);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> dumps = dumpsOf(run.out);
    ASSERT_EQ(dumps.size(), static_cast<size_t>(kLevelCount));

    std::map<int, std::string> frameOfColour;
    std::map<std::string, int> colourOfFrame;
    // emplace keeps an entry that is already there, so the first sighting sets the pair and later
    // ones are compared with it. If colour 2 first shows frame A, a later B for colour 2 fails the
    // first check, and A for colour 3 fails the second.
    auto agree = [&](int colour, const std::string& frame, const std::string& what) {
        ASSERT_FALSE(frame.empty()) << what;
        const auto [c, newColour] = frameOfColour.emplace(colour, frame);
        EXPECT_EQ(c->second, frame) << what << ": colour " << colour << " has two symbols";
        const auto [f, newFrame] = colourOfFrame.emplace(frame, colour);
        EXPECT_EQ(f->second, colour) << what << ": " << frame << " stands for two colours";
    };
    for (int level = 0; level < kLevelCount; ++level) {
        SCOPED_TRACE(level);
        Board board;
        ASSERT_EQ(board.load(levelTable[level]), LoadResult::Ok);
        const std::string& dump = dumps[level];
        // Confirms that the dump and the table are in step before cells are compared: level 14
        // must read "2 - 5".
        ASSERT_EQ(textOf(nodeLine(dump, "levelLabel")),
                  std::to_string(level / 10 + 1) + " - " + std::to_string(level % 10 + 1));
        for (int i = 0; i < board.cellCount(); ++i) {
            const std::string block = nodeLine(dump, "tileSprites[" + std::to_string(i) + "]");
            const std::string shape = nodeLine(dump, "shapeSprites[" + std::to_string(i) + "]");
            // An empty cell must hide its symbol too, and only a visible block has its colour
            // looked up.
            EXPECT_EQ(isVisible(shape), isVisible(block)) << "cell " << i;
            if (isVisible(block)) agree(board.colorAt(i), frameOf(shape), "cell " + std::to_string(i));
        }
        for (int k = 0; k < board.laneCount; ++k) {
            for (const char* strip : {"laneShapesLow", "laneShapesHigh"}) {
                const std::string line = nodeLine(dump, std::string(strip) + "[" + std::to_string(k) + "][0]");
                EXPECT_TRUE(isVisible(line)) << strip << " " << k;
                agree(board.laneColors[k], frameOf(line), std::string(strip) + " " + std::to_string(k));
            }
        }
    }
    // Every colour from 0 to kMaxBlockColor must have turned up somewhere, so none goes unchecked.
    EXPECT_EQ(frameOfColour.size(), static_cast<size_t>(kMaxBlockColor + 1));
}

}  // namespace
