// The editor's outputs: the captured record, the export text, the level tools reading it, and
// the test cycle through the play scene and back.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/board/LevelCode.h"
#include "game/board/LevelText.h"
#include "game/scenes/GameScene.h"
#include "tests/board/LevelZeroExport.h"
#include "tests/scenes/EditorFixture.h"

namespace {

// The export's log line ends with a line break.
const std::string kLevel0Export = std::string(level_text_test::kLevelZeroExport) + "\n";

// The one log line that holds an export (it starts with "{").
std::vector<std::string> exports(const std::vector<std::string>& logs) {
    std::vector<std::string> out;
    for (const std::string& line : logs)
        if (line.rfind("{\n", 0) == 0) out.push_back(line);
    return out;
}

}  // namespace

using EditorCaptureTest = EditorFixture;

// EXPORT of every unchanged level of the table, the three-colour ones included: the table's
// record with theme 0, logged as export text and made current.
TEST_F(EditorCaptureTest, UnchangedTableLevelsExportWhole) {
    for (int idx = 0; idx < kLevelCount; ++idx) {
        SCOPED_TRACE("level " + std::to_string(idx));
        gm->setCurLvlIdx(idx);
        const size_t from = logs_.size();
        EditorScene* e = openEditor(levelTable[idx], true);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getEditMode(), EditorScene::Ready);
        press(e->getEditorMenu(), "EXPORT");
        Level expected = levelTable[idx];
        expected.themeIndex = 0;
        EXPECT_TRUE(sameLevel(gm->getCurLevelData(), expected));
        EXPECT_EQ(gm->getCurLvlIdx(), idx);
        const std::vector<std::string> logged(logs_.begin() + static_cast<long>(from), logs_.end());
        EXPECT_EQ(exports(logged), std::vector<std::string>{exportLevelText(expected) + "\n"});
        // And its code, which reads back as the record exported.
        const std::string codeLine = "Level code: " + levelCode(expected) + "\n";
        EXPECT_EQ(std::count(logged.begin(), logged.end(), codeLine), 1) << codeLine;
        if (idx == 0) {
            std::vector<std::string> capture;
            for (const std::string& l : logged) {
                if (l.rfind("Lanecount ", 0) == 0 || l.rfind("Lanecol ", 0) == 0 ||
                    l.rfind("Tile ", 0) == 0 || l.rfind("Move ", 0) == 0)
                    capture.push_back(l);
            }
            const std::vector<std::string> expectedLines = {"Lanecount 2",  "Lanecol 0 0",  "Lanecol 1 1",
                                                            "Tile 0 0 1 1", "Tile 0 1 1 0", "Tile 0 2 0 0",
                                                            "Move 1",       "Move 0"};
            EXPECT_EQ(capture, expectedLines);
        }
        vela::Director::getInstance()->reset();
        addStandInFrames();
    }
}

TEST_F(EditorCaptureTest, ExportOfLevelZeroIsExact) {
    EditorScene* e = openEditor(levelTable[0], true);
    ASSERT_NE(e, nullptr);
    // Make something else current first: EXPORT captures, exactly as TEST does.
    gm->setCurLvlIdx(5);
    press(e->getEditorMenu(), "EXPORT");
    EXPECT_EQ(exports(logs_), std::vector<std::string>{kLevel0Export});
    EXPECT_TRUE(sameLevel(gm->getCurLevelData(), levelTable[0]));
}

TEST_F(EditorCaptureTest, ExportOfFreshBoards) {
    struct Case {
        int width, height;
        const char* text;
    } cases[] = {
        {1, 1,
         "{\nvela::Size(1, 1), // Level Size\n0, // Theme Index\n1, // Lane Count\n{\n0,\n}, // Lane Color "
         "Indexes\n{\n0, \n}, // Tile States\n{\n0, \n}, // Tile Lane Indexes\n0, // Move Count\n{\n\n}, // "
         "Moves\n},\n"},
        {3, 2,
         "{\nvela::Size(3, 2), // Level Size\n0, // Theme Index\n3, // Lane Count\n{\n0,\n0,\n0,\n}, // Lane "
         "Color Indexes\n{\n0, 0, 0, \n0, 0, 0, \n}, // Tile States\n{\n0, 0, 0, \n0, 0, 0, \n}, // Tile "
         "Lane "
         "Indexes\n0, // Move Count\n{\n\n}, // Moves\n},\n"},
    };
    for (const Case& k : cases) {
        EditorScene* e = openFreshEditor(k.width, k.height);
        ASSERT_NE(e, nullptr);
        logs_.clear();
        e->selectExport(nullptr);
        EXPECT_EQ(exports(logs_), std::vector<std::string>{k.text});
        vela::Director::getInstance()->reset();
        addStandInFrames();
    }
    // Seven lanes give seven lane colour lines.
    EditorScene* e = openFreshEditor(3, 10);
    ASSERT_NE(e, nullptr);
    logs_.clear();
    e->selectExport(nullptr);
    ASSERT_EQ(exports(logs_).size(), 1u);
    const std::string text = exports(logs_)[0];
    const size_t open = text.find("// Lane Count\n{\n") + 16;
    EXPECT_EQ(text.substr(open, text.find("}, // Lane Color Indexes") - open),
              "0,\n0,\n0,\n0,\n0,\n0,\n0,\n");
}

class EditorCycleTest : public EditorFixture {
  protected:
    EditorScene* runningEditor() const {
        return dynamic_cast<EditorScene*>(vela::Director::getInstance()->getRunningScene());
    }
    GameScene* runningGame() const {
        return dynamic_cast<GameScene*>(vela::Director::getInstance()->getRunningScene());
    }
    // The editor on a fresh 1 x 3 board through NEW, drawn and scrambled by hand.
    EditorScene* drawOneByThree() {
        EditorScene* e = runningEditor();
        if (!e) return nullptr;
        press(e->getEditorMenu(), "NEW");
        LevelSettingLayer* p = e->getLevelSettingLayer();
        while (p->getMapWidth() > 1) press(p->getMenu(), "decWidthButton");
        while (p->getMapHeight() > 3) press(p->getMenu(), "decHeightButton");
        while (p->getMapHeight() < 3) press(p->getMenu(), "incHeightButton");
        press(p->getMenu(), "UPDATE");
        step(40);
        e = runningEditor();
        if (!e) return nullptr;
        press(e->getEditorMenu(), "TILE");
        tapCell(e, 0);
        tapCell(e, 1);
        press(e->getEditorMenu(), "DONE");
        press(e->getEditorMenu(), "LANE");
        press(e->getLaneSettingLayer()->getMenu(), "nextColorButtons[1]");
        press(e->getLaneSettingLayer()->getMenu(), "CLOSE");
        press(e->getEditorMenu(), "DOT");
        tapCell(e, 1);
        tapCell(e, 0);
        press(e->getEditorMenu(), "DONE");
        return e;
    }
    // Taps a cell of the play scene where its block's top face is, then lets the slide end.
    void playCell(GameScene* g, int index) {
        const vela::Vec2 p = g->getTilePositionForIndex(index) + vela::Vec2(0, g->getLayout().dotLift);
        ASSERT_EQ(g->getSelectedTileIndexForCoord(p), index);
        tap(p);
        step(30);
    }
    void pressEdit(GameScene* g) {
        vela::Node* menu = g->getChildByName("editMenu");
        ASSERT_NE(menu, nullptr);
        press(menu, "EDIT");
        step(40);
    }
};

TEST_F(EditorCycleTest, DrawTestPlayAndComeBack) {
    // Fresh progress: the current level is the first tutorial level, as in a new --editor run.
    ASSERT_EQ(gm->getCurLvlIdx(), 0);
    ASSERT_TRUE(startEditorEntry());
    step();
    ASSERT_NE(runningEditor(), nullptr);
    EXPECT_EQ(runningEditor()->getEditMode(), EditorScene::Ready);

    EditorScene* e = drawOneByThree();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getEditMode(), EditorScene::Ready);
    ASSERT_EQ(e->getRecordedMoves(), (std::vector<int>{1, 2}));

    // TEST: the play scene on the captured level, with the EDIT control of an editor run.
    press(e->getEditorMenu(), "TEST");
    EXPECT_FALSE(gm->getIsTestMode());
    step(200);
    GameScene* g = runningGame();
    ASSERT_NE(g, nullptr);
    // The drawn level is played freely, not along the tutorial's steps.
    EXPECT_FALSE(gm->getIsTutorialMode());
    EXPECT_EQ(g->getBoard().width, 1);
    EXPECT_EQ(g->getBoard().emptyTileIndex, 0);
    playCell(g, 1);
    EXPECT_EQ(g->getBoard().emptyTileIndex, 1);

    // EDIT before the end: back in Ready mode on the drawn level, recording and colours intact.
    pressEdit(g);
    e = runningEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(gm->getIsTestMode());
    EXPECT_EQ(e->getEditMode(), EditorScene::Ready);
    EXPECT_EQ(e->getRecordedMoves(), (std::vector<int>{1, 2}));
    EXPECT_EQ(e->getLaneColor(1), 1);
    EXPECT_EQ(e->stateAt(0), 0);
    EXPECT_EQ(e->stateAt(1), 1);
    EXPECT_EQ(e->stateAt(2), 1);
    EXPECT_EQ(e->getTileSprite(2)->getColor(), e->getTileColor(1));

    // TEST again and play it through: the level is solved like any other and the game moves on.
    press(e->getEditorMenu(), "TEST");
    step(200);
    g = runningGame();
    ASSERT_NE(g, nullptr);
    playCell(g, 1);
    playCell(g, 2);
    EXPECT_TRUE(g->isFinished());
    EXPECT_EQ(gm->getLevelStatus(0), 2);
    EXPECT_EQ(gm->getCurLvlIdx(), 1);
    step(600);
    g = runningGame();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getBoard().width, static_cast<int>(levelTable[1].size.width));

    // EDIT from there opens the editor on the level that is now current.
    pressEdit(g);
    e = runningEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getEditMode(), EditorScene::Ready);
    EXPECT_EQ(e->getWidth(), static_cast<int>(levelTable[1].size.width));
    EXPECT_EQ(e->getHeight(), static_cast<int>(levelTable[1].size.height));
    EXPECT_EQ(e->getRecordedMoves().size(), static_cast<size_t>(levelTable[1].moveCount));
}

TEST_F(EditorCycleTest, PlaySceneShowsEditOnlyInAnEditorRun) {
    gm->setCurLvlIdx(10);
    vela::Director::getInstance()->runWithScene(GameScene::createScene());
    step();
    EXPECT_EQ(runningGame()->getChildByName("editMenu"), nullptr);
    vela::Director::getInstance()->reset();
    addStandInFrames();
    setEditorEntryEnabled(true);
    vela::Director::getInstance()->runWithScene(GameScene::createScene());
    step();
    EXPECT_NE(runningGame()->getChildByName("editMenu"), nullptr);
}

TEST_F(EditorCycleTest, ExportedLevelVerifiesWithTheLevelTools) {
    const char* build = std::getenv("LANES_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::string tool = std::string(build) + "/tools/levels/levels";
    ASSERT_TRUE(fs::exists(tool)) << tool;

    gm->setCurLvlIdx(10);
    ASSERT_TRUE(startEditorEntry());
    step();
    EditorScene* e = drawOneByThree();
    ASSERT_NE(e, nullptr);
    const size_t from = logs_.size();
    press(e->getEditorMenu(), "EXPORT");
    const std::vector<std::string> texts =
        exports(std::vector<std::string>(logs_.begin() + static_cast<long>(from), logs_.end()));
    ASSERT_EQ(texts.size(), 1u);

    auto verify = [&](const std::string& text) {
        const std::string file = dir_ + "/drawn.txt";
        std::ofstream(file) << text;
        const std::string command = "'" + tool + "' verify '" + file + "' > '" + dir_ + "/verify.out' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(verify(texts[0]), 0);

    // A recording the board does not replay is caught: one dot too many on the top block.
    std::string broken = texts[0];
    const size_t states = broken.find("}, // Lane Color Indexes\n{\n") + 27;
    ASSERT_EQ(broken.substr(states, 9), "0, \n1, \n1");
    broken[states + 8] = '2';
    EXPECT_EQ(verify(broken), 1);
}
