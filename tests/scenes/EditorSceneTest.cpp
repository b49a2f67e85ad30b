// The editor's board: construction and layout, the lane walk, tile toggles, recorded moves,
// RESET, the drag trail, lane recolouring, swipes and the refusals that keep the record sound.
#include <algorithm>

#include "tests/scenes/EditorFixture.h"

namespace {

// A level of `width` x `height` with the given states (row order); home lanes from `lanes`.
Level makeLevel(int width, int height, const std::vector<int>& states, const std::vector<int>& lanes = {},
                const std::vector<int>& moves = {}) {
    // Value-initialising zeroes all that the loops below leave alone, so a level built without
    // `lanes` has home lane 0 everywhere and one without `moves` has nothing recorded. The vectors
    // are copied with no bounds check; callers must keep them within what a Level holds.
    Level level = {};
    level.size = vela::Size(static_cast<float>(width), static_cast<float>(height));
    // The lane count is the maximum whatever `lanes` says; callers give only the states, home
    // lanes and moves.
    level.laneCount = kMaxLanes;
    for (size_t i = 0; i < states.size(); ++i) level.tileStates[i] = states[i];
    for (size_t i = 0; i < lanes.size(); ++i) level.tileLaneIndexes[i] = lanes[i];
    level.moveCount = static_cast<int>(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) level.moves[i] = moves[i];
    return level;
}

// What one cell holds and shows, taken as a value so that a board can be compared before and after
// an action. Colours are included even for hidden sprites, so a recolouring that cannot be seen
// yet still counts as a change.
struct CellLook {
    int kind, state, homeLane;
    bool tile, dots, marker;
    vela::Color3B tileColor, dotColor;
    // Lets whole vectors of looks go through EXPECT_EQ. A field added to the struct has to be
    // added here too, or differences in it pass unnoticed.
    bool operator==(const CellLook& o) const {
        return kind == o.kind && state == o.state && homeLane == o.homeLane && tile == o.tile &&
               dots == o.dots && marker == o.marker && tileColor == o.tileColor && dotColor == o.dotColor;
    }
};

CellLook look(EditorScene* e, int i) {
    // The values fill the struct by position, so they must keep the order of its fields; swapping
    // two of the bools or the two colours would still compile.
    return {e->kindAt(i),
            e->stateAt(i),
            e->homeLaneAt(i),
            e->getTileSprite(i)->isVisible(),
            e->getDotSprite(i)->isVisible(),
            e->getMarkerSprite(i)->isVisible(),
            e->getTileSprite(i)->getColor(),
            e->getDotSprite(i)->getColor()};
}

std::vector<CellLook> lookAll(EditorScene* e) {
    std::vector<CellLook> all;
    // Goes through the indices in row order, holes included, so an entry's place in the vector is
    // its cell index.
    for (int i = 0; i < e->getWidth() * e->getHeight(); ++i) all.push_back(look(e, i));
    return all;
}

}  // namespace

using EditorSceneTest = EditorFixture;

TEST_F(EditorSceneTest, FreshBoardIsAllEmptyCells) {
    EditorScene* e = openFreshEditor(3, 10);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getEditMode(), EditorScene::Setup);
    EXPECT_FLOAT_EQ(e->getScale(), 0.7f);
    EXPECT_EQ(e->getTileWidth(), 78);
    EXPECT_EQ(e->getTileHeight(), 39);
    // With every cell empty, the empty tile is the last one in row order: 3 x 10 - 1 = 29.
    EXPECT_EQ(e->getEmptyTileIndex(), 29);
    // A lane runs up and to the right, and a new one starts at each cell with nothing down-left of
    // it: the 3 cells of row 0 and the first cell of rows 2, 4, 6 and 8, which makes 7.
    EXPECT_EQ(e->getLaneCount(), 7);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(e->kindAt(i), 0) << i;
        EXPECT_TRUE(e->getMarkerSprite(i)->isVisible()) << i;
        EXPECT_FALSE(e->getTileSprite(i)->isVisible()) << i;
        EXPECT_FALSE(e->getDotSprite(i)->isVisible()) << i;
        EXPECT_EQ(e->homeLaneAt(i), 0) << i;
    }
    // Widest row 3.5 x 78 = 273; x0 = (int)(160 - 136.5 + 39); y0 = (int)(240 - 78 - 9).
    EXPECT_EQ(linesFrom(0, "Max Width: "), std::vector<std::string>{"Max Width: 273.000000"});
    EXPECT_EQ(e->getTilePositionForIndex(0), vela::Vec2(62, 153));
    // Index 29 is column 2 of row 9. Odd rows are shifted right by half a cell, 39, and rows lie
    // 19 apart, half of 39 rounded down, which gives (257, 324).
    EXPECT_EQ(e->getTilePositionForIndex(29), vela::Vec2(62 + 39 + 2 * 78, 153 + 9 * 19));
    // An index off the board gives the origin instead of reading a cell.
    EXPECT_EQ(e->getTilePositionForIndex(-1), vela::Vec2(0, 0));
    for (const char* name : {"NEW", "TILE", "DOT", "LANE"})
        EXPECT_NE(e->getEditorMenu()->getChildByName(name), nullptr);
    // The exact count also catches an entry that does not belong in the setup menu.
    EXPECT_EQ(e->getEditorMenu()->getChildrenCount(), 4u);
}

// Cells 0 and 1 form one lane, as (0,1) lies up-right of (0,0). Cell 2 lies up-left of cell 1, so
// it starts a lane of its own. That lane starts higher on the left edge and gets number 0.
TEST_F(EditorSceneTest, LaneWalkOfAOneByThreeBoard) {
    EditorScene* e = openFreshEditor(1, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getLaneCount(), 2);
    EXPECT_EQ(e->laneAt(0), 1);
    EXPECT_EQ(e->laneAt(1), 1);
    EXPECT_EQ(e->laneAt(2), 0);
    // Each "LL" line gives column, row and lane, in row order, after one line with the lane count.
    const std::vector<std::string> expected = {"Lane: 2", "LL: 0 0: 1", "LL: 0 1: 1", "LL: 0 2: 0"};
    std::vector<std::string> walk;
    // Other lines are logged as the board is built, so only those starting with one of the two
    // prefixes are kept, in the order they were written.
    for (const std::string& line : logs_)
        if (line.rfind("Lane: ", 0) == 0 || line.rfind("LL: ", 0) == 0) walk.push_back(line);
    EXPECT_EQ(walk, expected);
    // Scale 0.9: cells 100 x 50, widest row 150, row 0 at y (int)(240 - 25).
    EXPECT_EQ(e->getTilePositionForIndex(0), vela::Vec2(135, 215));
    // Row 1 is half a cell to the right, 135 + 50, and half a cell up, 215 + 25.
    EXPECT_EQ(e->getTilePositionForIndex(1), vela::Vec2(185, 240));
}

TEST_F(EditorSceneTest, HitTestTakesTheNearestDiamondOnly) {
    EditorScene* e = openFreshEditor(1, 3);
    ASSERT_NE(e, nullptr);
    const vela::Vec2 c = e->getTilePositionForIndex(1);  // diamond 50 each way across, 25 up and down
    struct Case {
        vela::Vec2 offset;
        int expected;
    } cases[] = {
        {{0, 0}, 1},
        {{49, 0}, 1},
        {{0, 24}, 1},
        {{20, 10}, 1},
        {{-40, 20}, 2},
        {{-40, -20}, 0},
        {{0, 30}, -1},
        {{60, 0}, -1},
        {{30, 15}, -1},
        {{0, 200}, -1},
        // Straight above the top cell, beyond its top corner: nearest to it, but outside.
        {{-50, 125}, -1},
    };
    // A point is inside a diamond when |dx| / 50 + |dy| / 25 is below 1: (20,10) gives 0.8 and
    // hits, (30,15) gives 1.2 and misses. Offset (-40,20) is the point (145,260), which is only 10
    // and 5 away from the centre of cell 2 at (135,265), so it belongs to that cell.
    for (const Case& k : cases) {
        EXPECT_EQ(e->getSelectedTileIndexForCoord(c + k.offset), k.expected)
            << k.offset.x << "," << k.offset.y;
    }
}

TEST_F(EditorSceneTest, TileTogglesCycleHoleEmptyBlock) {
    EditorScene* e = openFreshEditor(1, 3);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "TILE");
    ASSERT_EQ(e->getEditMode(), EditorScene::ToggleTile);

    // The state after each of three taps on cell 1, which starts out empty. The empty tile stays
    // at 2 throughout, because cell 2 remains the last empty cell in row order whatever cell 1
    // becomes.
    struct Step {
        int kind, state;
        bool tile, marker;
        int emptyTile, lane0, lane1;
    } steps[] = {
        {1, 0, true, false, 2, 1, 1},     // block
        {-1, -1, false, false, 2, 1, 1},  // hole: (0,0) still makes the lane
        {0, 0, false, true, 2, 1, 1},     // empty again
    };
    for (const Step& s : steps) {
        tapCell(e, 1);
        EXPECT_EQ(e->kindAt(1), s.kind);
        EXPECT_EQ(e->stateAt(1), s.state);
        EXPECT_EQ(e->getTileSprite(1)->isVisible(), s.tile);
        EXPECT_FALSE(e->getDotSprite(1)->isVisible());
        EXPECT_EQ(e->getMarkerSprite(1)->isVisible(), s.marker);
        EXPECT_EQ(e->getEmptyTileIndex(), s.emptyTile);
        EXPECT_EQ(e->homeLaneAt(0), s.lane0);
        EXPECT_EQ(e->homeLaneAt(1), s.lane1);
    }

    // Toggling the top cell away leaves the last empty cell in row order as the empty tile.
    tapCell(e, 2);
    EXPECT_EQ(e->kindAt(2), 1);
    EXPECT_EQ(e->getEmptyTileIndex(), 1);
    // A tap outside every diamond toggles nothing.
    tap(vela::Vec2(10, 10));
    EXPECT_EQ(e->kindAt(0), 0);

    // A hole is refused as the start of a recorded move.
    tapCell(e, 0);
    // Two taps take the cell from empty through block to hole.
    tapCell(e, 0);
    ASSERT_EQ(e->kindAt(0), -1);
    press(e->getEditorMenu(), "DONE");
    EXPECT_EQ(e->getEditMode(), EditorScene::Setup);
    press(e->getEditorMenu(), "DOT");
    ASSERT_EQ(e->getEditMode(), EditorScene::ToggleDot);
    // Taken after the mode change, so that the comparison sees the effect of the tap alone.
    const std::vector<CellLook> before = lookAll(e);
    tapCell(e, 0);
    EXPECT_EQ(lookAll(e), before);
    EXPECT_TRUE(e->getRecordedMoves().empty());
}

TEST_F(EditorSceneTest, ToggledBlocksShowTheColourTheyAreSavedWith) {
    // 2 x 3: lanes 0 {(0,2)}, 1 {(0,0),(0,1),(1,2)}, 2 {(1,0),(1,1)}.
    EditorScene* e = openFreshEditor(2, 3);
    ASSERT_NE(e, nullptr);
    // The code 1 * 10 + 1 gives lane 1 colour 1, as the check on cell 0 below shows. No block
    // exists yet, so the colour has to reach the tiles when they are toggled on later.
    e->onEvent(e->getLaneSettingLayer(), 1 * 10 + 1);  // colours first, on a board of empty cells
    press(e->getEditorMenu(), "TILE");
    // Saves the board and follows each block from its home lane to that lane's colour in the saved
    // record. The sprites are compared with the record, not with fixed colours, so the check also
    // holds after lanes are renumbered.
    auto expectSavedColours = [&](const char* what) {
        e->saveLevelData();
        const Level saved = gm->getCurLevelData();
        for (int i = 0; i < 6; ++i) {
            if (e->kindAt(i) != 1) continue;
            const int c = saved.laneColorIndexes[saved.tileLaneIndexes[i]];
            EXPECT_EQ(e->getTileSprite(i)->getColor(), e->getTileColor(c)) << what << " " << i;
            EXPECT_EQ(e->getDotSprite(i)->getColor(), e->getInverseTileColor(c)) << what << " " << i;
        }
    };
    // Cell 5 is left out, so the board keeps one empty cell.
    for (int i : {0, 1, 2, 3, 4}) tapCell(e, i);
    ASSERT_EQ(e->getTileSprite(0)->getColor(), e->getTileColor(1));
    expectSavedColours("blocks");
    // (0,2) becomes a hole: its lane goes and the others are numbered one lower.
    tapCell(e, 4);
    ASSERT_EQ(e->getLaneCount(), 2);
    expectSavedColours("renumbered");
}

// Each move puts the former empty cell at the front of the record, so that it reads as the
// solution. After the taps on 1 and 0 it is {1, 2} with cell 0 empty: moving the block on 1 and
// then the one on 2 puts both back and leaves cell 2 empty.
TEST_F(EditorSceneTest, RecordedMovesScrambleBackwards) {
    EditorScene* e = openFreshEditor(1, 3);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "TILE");
    tapCell(e, 0);
    tapCell(e, 1);
    press(e->getEditorMenu(), "DONE");
    press(e->getEditorMenu(), "DOT");
    ASSERT_EQ(e->getEmptyTileIndex(), 2);

    // Where the touch ends plays no part.
    down(e->getTilePositionForIndex(1));
    up(vela::Vec2(10, 10));
    EXPECT_EQ(e->getRecordedMoves(), std::vector<int>{2});
    EXPECT_EQ(e->getEmptyTileIndex(), 1);
    // A block's state counts its recorded moves and travels with it; the cell it left goes back to
    // 0.
    EXPECT_EQ(e->stateAt(2), 1);
    EXPECT_EQ(e->stateAt(1), 0);
    EXPECT_EQ(e->kindAt(2), 1);
    EXPECT_EQ(e->kindAt(1), 0);
    EXPECT_EQ(e->homeLaneAt(2), 1);  // the block keeps its home lane
    EXPECT_EQ(e->homeLaneAt(1), 1);  // the emptied cell takes the lane it lies on
    EXPECT_TRUE(e->getTileSprite(2)->isVisible());
    EXPECT_TRUE(e->getDotSprite(2)->isVisible());
    EXPECT_EQ(e->getDotSprite(2)->getSpriteFrameName(), "Dot1.png");
    EXPECT_FALSE(e->getMarkerSprite(2)->isVisible());
    EXPECT_FALSE(e->getTileSprite(1)->isVisible());
    EXPECT_TRUE(e->getMarkerSprite(1)->isVisible());
    // A fresh board has its lanes on colour 0, and the tile takes the colour of its home lane 1,
    // not of the lane it now stands on.
    EXPECT_EQ(e->getTileSprite(2)->getColor(), e->getTileColor(0));

    tapCell(e, 0);
    EXPECT_EQ(e->getRecordedMoves(), (std::vector<int>{1, 2}));  // e2, e1 with e2 = s1
    EXPECT_EQ(e->getEmptyTileIndex(), 0);
}

TEST_F(EditorSceneTest, FiveDotsDrawAsDotZero) {
    EditorScene* e = openFreshEditor(1, 2);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "TILE");
    tapCell(e, 0);
    press(e->getEditorMenu(), "DONE");
    press(e->getEditorMenu(), "DOT");
    const char* frames[] = {"Dot1.png", "Dot2.png", "Dot3.png", "Dot4.png", "Dot0.png"};
    for (int n = 1; n <= 5; ++n) {
        // The block starts at 0, so it is there before each odd tap and at 1 before each even one.
        // Its count keeps growing, since nothing is reset between the moves.
        const int block = (n % 2 == 1) ? 0 : 1;  // the block shuttles between the two cells
        tapCell(e, block);
        EXPECT_EQ(e->stateAt(1 - block), n);
        EXPECT_EQ(e->getDotSprite(1 - block)->getSpriteFrameName(), frames[n - 1]);
    }
}

TEST_F(EditorSceneTest, ResetRestoresTheSolvedBoardTwice) {
    // 2 x 3, one hole: lanes 0 {(0,2)}, 1 {(0,0),(0,1),(1,2)}, 2 {(1,0),(1,1)}.
    EditorScene* e = openFreshEditor(2, 3);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "TILE");
    for (int i : {0, 1, 2, 3}) tapCell(e, i);  // blocks
    tapCell(e, 5);
    tapCell(e, 5);  // hole
    press(e->getEditorMenu(), "DONE");
    ASSERT_EQ(e->getEmptyTileIndex(), 4);
    ASSERT_EQ(e->getLaneCount(), 3);
    e->onEvent(e->getLaneSettingLayer(), 0 * 10 + 2);
    e->onEvent(e->getLaneSettingLayer(), 2 * 10 + 1);
    press(e->getEditorMenu(), "DOT");
    const std::vector<CellLook> solved = lookAll(e);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(solved[i].tileColor, e->getTileColor(e->getLaneColor(e->laneAt(i)))) << i;

    // The second scramble opens with a move from cell 3 to cell 4, which do not touch, so
    // recording is not limited to neighbours. It also taps cell 3 twice: the second time the block
    // from cell 2 stands there, which then has two moves for RESET to take back.
    const std::vector<std::vector<int>> scrambles = {{2, 0, 1, 3}, {3, 2, 0, 3, 1}};
    for (const std::vector<int>& scramble : scrambles) {
        for (int s : scramble) tapCell(e, s);
        ASSERT_EQ(e->getRecordedMoves().size(), scramble.size());
        // The newest move is at the front, so the last entry is the oldest: the cell that was
        // empty on the solved board. The first scramble records {1, 0, 2, 4}, which ends in 4.
        const int lastRecorded = e->getRecordedMoves().back();
        press(e->getEditorMenu(), "DONE");
        press(e->getEditorMenu(), "RESET");
        EXPECT_EQ(lookAll(e), solved);
        EXPECT_TRUE(e->getRecordedMoves().empty());
        EXPECT_EQ(e->getEmptyTileIndex(), lastRecorded);
        EXPECT_EQ(e->getEmptyTileIndex(), 4);
        // Back to recording, so that the next scramble starts from the board RESET left behind.
        press(e->getEditorMenu(), "DOT");
    }
    // RESET with nothing recorded changes nothing.
    press(e->getEditorMenu(), "DONE");
    press(e->getEditorMenu(), "RESET");
    EXPECT_EQ(lookAll(e), solved);
}

TEST_F(EditorSceneTest, ResetWithSeveralEmptyCellsStartsFromTheMovedOne) {
    // 1 x 4: blocks at 0 and 2, empty cells at 1 and 3.
    EditorScene* e = openFreshEditor(1, 4);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "TILE");
    tapCell(e, 0);
    tapCell(e, 2);
    press(e->getEditorMenu(), "DONE");
    press(e->getEditorMenu(), "DOT");
    const std::vector<CellLook> solved = lookAll(e);
    tapCell(e, 2);  // into 3
    tapCell(e, 0);  // into 2; the empty cells are now 0 and 1
    ASSERT_EQ(e->getRecordedMoves(), (std::vector<int>{2, 3}));
    press(e->getEditorMenu(), "DONE");
    // RESET has to start from cell 0, the one emptied last, though cell 1 is the last empty cell
    // in row order. The block on 2 then returns to 0 and the one on 3 to 2. Starting from cell 1
    // would put the first block there.
    press(e->getEditorMenu(), "RESET");
    EXPECT_EQ(lookAll(e), solved);
    EXPECT_EQ(e->getEmptyTileIndex(), 3);
}

TEST_F(EditorSceneTest, DragTrailShowsAtMostThreeNeighbours) {
    // 3 x 5, every position a block but the top right.
    std::vector<int> states(15, 1);
    states[14] = 0;
    EditorScene* e = openEditor(makeLevel(3, 5, states), true);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "DOT");
    // From (1,0)=1: up-left (0,1)=3 is its neighbour, then up-right of 3 is (1,2)=7, then (1,3)=10.
    struct Case {
        const char* what;
        // Moves alone feed the trail, not the touch that begins the drag, which is why most paths
        // name cell 1 twice. With {1, 12} the trail is just {12}.
        std::vector<int> path;  // first entry: where the touch begins
        std::vector<int> trail;
    } cases[] = {
        {"a chain stops at three", {1, 1, 3, 7, 10}, {1, 3, 7}},
        {"doubling back adds nothing", {1, 1, 3, 1}, {1, 3}},
        {"a jump adds nothing", {1, 1, 7, 3}, {1, 3}},
        {"a non-neighbour first move is taken", {1, 12}, {12}},
        {"a begin off the board starts no trail", {-1, 1, 3}, {}},
    };
    for (const Case& k : cases) {
        EditorScene* fresh = e;
        // Markers are set by hand to the look of the loaded board, so that those lit by the case
        // before cannot be counted in this one.
        for (int i = 0; i < 15; ++i) fresh->getMarkerSprite(i)->setVisible(i == 14);
        const vela::Vec2 start = k.path[0] < 0 ? vela::Vec2(5, 5) : fresh->getTilePositionForIndex(k.path[0]);
        down(start);
        for (size_t i = 1; i < k.path.size(); ++i) move(fresh->getTilePositionForIndex(k.path[i]));
        if (k.path[0] >= 0)
            EXPECT_EQ(fresh->getDragTrail(), k.trail) << k.what;
        else
            EXPECT_EQ(fresh->getDragStartIndex(), -1) << k.what;
        for (int i : k.trail) EXPECT_TRUE(fresh->getMarkerSprite(i)->isVisible()) << k.what << " " << i;
        int shown = 0;
        // Cell 14 is left out because its marker is on from the start.
        for (int i = 0; i < 14; ++i) shown += fresh->getMarkerSprite(i)->isVisible();
        EXPECT_EQ(shown, k.path[0] < 0 ? 0 : static_cast<int>(k.trail.size())) << k.what;
        // End the touch off the board: a move would follow, so undo it with RESET.
        up(vela::Vec2(5, 5));
        // The block under the start of the touch goes into the empty cell wherever the touch ends.
        // The case that begins off the board records nothing, so it skips this and stays in the
        // same mode.
        if (!fresh->getRecordedMoves().empty()) {
            press(fresh->getEditorMenu(), "DONE");
            press(fresh->getEditorMenu(), "RESET");
            press(fresh->getEditorMenu(), "DOT");
        }
    }
}

TEST_F(EditorSceneTest, LaneColourFollowsTheHomeLane) {
    // 1 x 3: blocks at 0 and 1 (lane 1), empty at 2 (lane 0).
    EditorScene* e = openEditor(makeLevel(1, 3, {1, 1, 0}, {1, 1, 0}), true);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "DOT");
    tapCell(e, 1);  // the block of lane 1 now stands on lane 0
    const vela::Color3B marker2 = e->getMarkerSprite(2)->getColor();
    press(e->getEditorMenu(), "DONE");
    press(e->getEditorMenu(), "LANE");
    ASSERT_TRUE(e->getLaneSettingLayer()->isVisible());
    press(e->getLaneSettingLayer()->getMenu(), "nextColorButtons[1]");
    EXPECT_EQ(e->getLaneColor(1), 1);
    // Cell 0 lies on lane 1; cell 2 lies on lane 0 but holds a block of lane 1. Both must follow
    // the colour of lane 1.
    for (int i : {0, 2}) {
        EXPECT_EQ(e->getTileSprite(i)->getColor(), e->getTileColor(1)) << i;
        EXPECT_EQ(e->getDotSprite(i)->getColor(), e->getInverseTileColor(1)) << i;
    }
    EXPECT_EQ(e->getMarkerSprite(2)->getColor(), marker2);
    press(e->getLaneSettingLayer()->getMenu(), "nextColorButtons[0]");  // lane 0 holds no block now
    EXPECT_EQ(e->getLaneColor(0), 1);
    EXPECT_EQ(e->getTileSprite(2)->getColor(), e->getTileColor(1));
    // After the first press both lanes had colour 1, so a tile wrongly following lane 0 would have
    // looked right. This press moves lane 0 on and tells the two apart.
    press(e->getLaneSettingLayer()->getMenu(), "nextColorButtons[0]");
    EXPECT_EQ(e->getTileSprite(2)->getColor(), e->getTileColor(1));
    EXPECT_EQ(e->getTileSprite(1)->getColor(), e->getTileColor(1));  // the empty cell's home lane is 1
    press(e->getLaneSettingLayer()->getMenu(), "CLOSE");
    EXPECT_FALSE(e->getLaneSettingLayer()->isVisible());
    EXPECT_FALSE(e->getDimLayer()->isVisible());
}

TEST_F(EditorSceneTest, OnlyLeftwardSwipesAreLogged) {
    EditorScene* e = openFreshEditor(1, 3);
    ASSERT_NE(e, nullptr);
    const std::vector<CellLook> before = lookAll(e);
    struct Case {
        vela::Vec2 from, to;
        std::vector<std::string> logged;
    } cases[] = {
        {{250, 100}, {150, 100}, {"swipe 2"}}, {{150, 100}, {250, 100}, {}}, {{150, 100}, {150, 200}, {}},
        {{150, 200}, {150, 100}, {}},          {{150, 100}, {145, 100}, {}},  // too short
    };
    for (const Case& k : cases) {
        // Remembers where the log stands, so that only lines from this gesture are compared.
        const size_t from = logs_.size();
        down(k.from);
        move(k.to);
        up(k.to);
        EXPECT_EQ(linesFrom(from, "swipe"), k.logged);
    }
    // Some of the gestures touch the board: (150,200) is inside cell 0, with 15 / 50 + 15 / 25 =
    // 0.9. In setup mode they still change no cell.
    EXPECT_EQ(lookAll(e), before);
}

TEST_F(EditorSceneTest, RefusedMoves) {
    // A touch that begins on the empty cell does nothing.
    {
        EditorScene* e = openEditor(makeLevel(1, 3, {1, 1, 0}, {1, 1, 0}), true);
        ASSERT_NE(e, nullptr);
        press(e->getEditorMenu(), "DOT");
        const std::vector<CellLook> before = lookAll(e);
        tapCell(e, 2);
        EXPECT_EQ(lookAll(e), before);
        EXPECT_TRUE(e->getRecordedMoves().empty());
        EXPECT_EQ(e->getEmptyTileIndex(), 2);
        // Each block runs an editor of its own, so the director is reset before the next one
        // opens; `e` is not used after this.
        vela::Director::getInstance()->reset();
    }
    // No empty cell: moves and RESET are refused with a log line each.
    {
        // The level comes with one recorded move, so RESET has something to undo, and the last
        // check can show that neither refusal touched the record.
        EditorScene* e = openEditor(makeLevel(1, 2, {1, 1}, {0, 0}, {0}), true);
        ASSERT_NE(e, nullptr);
        addStandInFrames();
        const std::vector<CellLook> before = lookAll(e);
        size_t from = logs_.size();
        press(e->getEditorMenu(), "RESET");
        EXPECT_EQ(linesFrom(from, "Reset refused").size(), 1u);
        press(e->getEditorMenu(), "DOT");
        from = logs_.size();
        tapCell(e, 1);
        EXPECT_EQ(linesFrom(from, "Move refused").size(), 1u);
        EXPECT_EQ(lookAll(e), before);
        EXPECT_EQ(e->getRecordedMoves(), std::vector<int>{0});
        vela::Director::getInstance()->reset();
    }
    // The recording stops at what a record holds.
    {
        addStandInFrames();
        EditorScene* e = openEditor(makeLevel(1, 2, {1, 0}), true);
        ASSERT_NE(e, nullptr);
        press(e->getEditorMenu(), "DOT");
        // The block alternates between the two cells, starting at 0. After 100 taps, an even
        // number, it is back at 0, so the extra tap below lands on a block and can only be refused
        // because the record is full.
        for (int n = 0; n < EditorScene::kMaxRecordedMoves; ++n) tapCell(e, n % 2);
        ASSERT_EQ(e->getRecordedMoves().size(), 100u);
        const std::vector<CellLook> before = lookAll(e);
        const size_t from = logs_.size();
        tapCell(e, 0);
        EXPECT_EQ(linesFrom(from, "Move refused").size(), 1u);
        EXPECT_EQ(e->getRecordedMoves().size(), 100u);
        EXPECT_EQ(lookAll(e), before);
    }
}
