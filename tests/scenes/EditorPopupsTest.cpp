// The editor's pop-ups: the size dialog's arrows, its fresh level and CANCEL; the lane colour
// dialog's rows, its steps and what it reports.
#include "tests/scenes/EditorFixture.h"
#include "vela/2d/Label.h"
#include "vela/2d/Scene.h"
#include "vela/event/KeyCode.h"

namespace {

// The owner side of the protocol, recording every report.
class RecordingOwner : public PopUpDelegate {
  public:
    // The three kinds of report go into separate lists, so a test can count one kind and show that
    // another stayed empty. The order between different kinds is not kept.
    void onPopUpClosed(vela::Ref* sender) override { closed.push_back(sender); }
    void onPopUpClicked(vela::Ref* sender, int index) override { clicked.push_back({sender, index}); }
    void onEvent(vela::Ref* sender, int value) override { events.push_back({sender, value}); }
    std::vector<vela::Ref*> closed;
    std::vector<std::pair<vela::Ref*, int>> clicked;
    std::vector<std::pair<vela::Ref*, int>> events;
};

// Enabled flag and opacity are compared together, so an arrow that looks dimmed but still takes
// taps, or the reverse, fails the test.
struct ArrowState {
    bool decEnabled;
    uint8_t decOpacity;
    bool incEnabled;
    uint8_t incOpacity;
    bool operator==(const ArrowState& o) const {
        return decEnabled == o.decEnabled && decOpacity == o.decOpacity && incEnabled == o.incEnabled &&
               incOpacity == o.incOpacity;
    }
};

// The opacity is read from the button's normal image and not from the button itself, because that
// is where the dimming is expected to show.
ArrowState arrows(vela::MenuItemSprite* dec, vela::MenuItemSprite* inc) {
    return {dec->isEnabled(), dec->getNormalImage()->getOpacity(), inc->isEnabled(),
            inc->getNormalImage()->getOpacity()};
}

// At a bound the arrow that would leave the range is disabled and drawn at opacity 70, while the
// opposite one stays enabled at 255. The other two constants follow the same pattern.
constexpr ArrowState kAtMin{false, 70, true, 255};
constexpr ArrowState kBetween{true, 255, true, 255};
constexpr ArrowState kAtMax{true, 255, false, 70};

}  // namespace

using EditorPopUpTest = EditorFixture;

// The board opens at the largest size, 3 by 10, so both increase arrows must be disabled before
// anything is pressed. Width is then walked down to 1 and back, and height down to 1.
TEST_F(EditorPopUpTest, SizeArrowsStayInBounds) {
    EditorScene* e = openFreshEditor(3, 10);
    ASSERT_NE(e, nullptr);
    press(e->getEditorMenu(), "NEW");
    LevelSettingLayer* p = e->getLevelSettingLayer();
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(e->getDimLayer()->isVisible());
    EXPECT_EQ(e->getDimLayer()->getOpacity(), 100);
    // The editor's own menu is switched off while the dialog is open, so its buttons cannot act
    // beneath it.
    EXPECT_FALSE(e->getEditorMenu()->isEnabled());
    EXPECT_EQ(p->getWidthLabel()->getString(), "3");
    EXPECT_EQ(p->getHeightLabel()->getString(), "10");
    EXPECT_EQ(arrows(p->getDecWidthButton(), p->getIncWidthButton()), kAtMax);
    EXPECT_EQ(arrows(p->getDecHeightButton(), p->getIncHeightButton()), kAtMax);

    // The steps run in order on one dialog, so a row holds the state after its own press and all
    // those before it. For example, the third press brings the width from 2 to 1, and the fourth,
    // on the now disabled arrow, must leave it at 1. Inserting or reordering rows changes what the
    // later ones must expect.
    struct Step {
        const char* button;
        int width, height;
        ArrowState widthArrows, heightArrows;
    } steps[] = {
        {"incWidthButton", 3, 10, kAtMax, kAtMax},  // disabled: ignored
        {"decWidthButton", 2, 10, kBetween, kAtMax}, {"decWidthButton", 1, 10, kAtMin, kAtMax},
        {"decWidthButton", 1, 10, kAtMin, kAtMax},   {"incWidthButton", 2, 10, kBetween, kAtMax},
        {"incWidthButton", 3, 10, kAtMax, kAtMax},   {"decHeightButton", 3, 9, kAtMax, kBetween},
    };
    // Both dimensions are checked after a press on either one, so an arrow that also moved the
    // other value, or a label that lagged behind its number, would be caught.
    for (const Step& s : steps) {
        press(p->getMenu(), s.button);
        EXPECT_EQ(p->getMapWidth(), s.width) << s.button;
        EXPECT_EQ(p->getMapHeight(), s.height) << s.button;
        EXPECT_EQ(p->getWidthLabel()->getString(), std::to_string(s.width));
        EXPECT_EQ(p->getHeightLabel()->getString(), std::to_string(s.height));
        EXPECT_EQ(arrows(p->getDecWidthButton(), p->getIncWidthButton()), s.widthArrows) << s.button;
        EXPECT_EQ(arrows(p->getDecHeightButton(), p->getIncHeightButton()), s.heightArrows) << s.button;
    }
    // The steps above leave the height at 9, so h runs from 9 to 2 and makes eight presses, which
    // end exactly on the minimum of 1.
    for (int h = 9; h > 1; --h) press(p->getMenu(), "decHeightButton");
    EXPECT_EQ(p->getMapHeight(), 1);
    EXPECT_EQ(arrows(p->getDecHeightButton(), p->getIncHeightButton()), kAtMin);
}

// The lane count is not chosen in the dialog but follows from the size: 3 by 10 must give 7 lanes,
// 1 by 1 gives 1 and 2 by 4 gives 3.
TEST_F(EditorPopUpTest, UpdateStoresAFreshLevelAndRebuildsTheEditor) {
    struct Case {
        int width, height, lanes;
    } cases[] = {{3, 10, 7}, {1, 1, 1}, {2, 4, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        // Start from a played level, so every field the fresh level sets is seen to change.
        gm->setCurLvlIdx(59);
        // Test mode is switched on here so that the check after UPDATE can see it go off.
        EditorScene* e = openEditor(gm->getCurLevelData(), true);
        ASSERT_NE(e, nullptr);
        press(e->getEditorMenu(), "NEW");
        // The dialog starts from the current level's size, so the loops below step whichever way
        // is needed. The sizes in the cases must lie within 1 to 3 and 1 to 10; beyond that an
        // arrow is disabled and its loop would never end.
        LevelSettingLayer* p = e->getLevelSettingLayer();
        while (p->getMapWidth() > k.width) press(p->getMenu(), "decWidthButton");
        while (p->getMapWidth() < k.width) press(p->getMenu(), "incWidthButton");
        while (p->getMapHeight() > k.height) press(p->getMenu(), "decHeightButton");
        while (p->getMapHeight() < k.height) press(p->getMenu(), "incHeightButton");
        // The count is taken after the arrow presses, so whatever they played is already in it and
        // a rise can come from UPDATE alone.
        const int buttonSounds = voicesOf(kButton);
        press(p->getMenu(), "UPDATE");
        EXPECT_GT(voicesOf(kButton), buttonSounds);
        // Unlike CANCEL, UPDATE leads to a new editor, so the dialog's menu is expected to stay
        // off while the old scene is on its way out.
        EXPECT_FALSE(p->getMenu()->isEnabled());
        EXPECT_FALSE(p->isVisible());
        EXPECT_FALSE(e->getDimLayer()->isVisible());
        EXPECT_FALSE(gm->getIsTestMode());

        // The level is read back from the manager, which is where the next editor gets its board,
        // and not from the dialog.
        const Level level = gm->getCurLevelData();
        EXPECT_EQ(level.size.width, static_cast<float>(k.width));
        EXPECT_EQ(level.size.height, static_cast<float>(k.height));
        EXPECT_EQ(level.themeIndex, 0);
        EXPECT_EQ(level.laneCount, k.lanes);
        for (int i = 0; i < k.lanes; ++i) EXPECT_EQ(level.laneColorIndexes[i], 0) << i;
        // Just the cells on the board are checked, indexes 0 to width times height minus 1, so 0
        // to 7 for a 2 by 4 board.
        for (int i = 0; i < k.width * k.height; ++i) {
            EXPECT_EQ(level.tileStates[i], 0) << i;
            EXPECT_EQ(level.tileLaneIndexes[i], 0) << i;
        }
        EXPECT_EQ(level.moveCount, 0);
        // UPDATE replaces the level's data but leaves the level index where it was.
        EXPECT_EQ(gm->getCurLvlIdx(), 59);

        // The new editor comes in through the fade, in Setup mode on the fresh level.
        step(40);
        // Forty frames are about 0.67 s, enough for the fade to finish. While a transition was
        // still the running scene, this cast would give null.
        auto* next = dynamic_cast<EditorScene*>(vela::Director::getInstance()->getRunningScene());
        ASSERT_NE(next, nullptr);
        // The old editor may be gone by now, so its pointer is compared but no longer followed.
        EXPECT_NE(next, e);
        EXPECT_EQ(next->getEditMode(), EditorScene::Setup);
        EXPECT_EQ(next->getWidth(), k.width);
        EXPECT_EQ(next->getHeight(), k.height);
        EXPECT_EQ(next->getLaneCount(), k.lanes);
        vela::Director::getInstance()->reset();
        addStandInFrames();
    }
}

// CANCEL leaves the stored level alone but does not wind the dialog back: the height goes from 4
// to 5, the level keeps 4, and the reopened dialog still shows 5.
TEST_F(EditorPopUpTest, CancelKeepsTheLevelAndTheChosenValues) {
    EditorScene* e = openFreshEditor(2, 4);
    ASSERT_NE(e, nullptr);
    // This is a copy, so it keeps the old values whatever the dialog does to the manager's level.
    const Level before = gm->getCurLevelData();
    press(e->getEditorMenu(), "NEW");
    LevelSettingLayer* p = e->getLevelSettingLayer();
    press(p->getMenu(), "incHeightButton");
    const int buttonSounds = voicesOf(kButton);
    press(p->getMenu(), "CANCEL");
    EXPECT_GT(voicesOf(kButton), buttonSounds);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(e->getDimLayer()->isVisible());
    EXPECT_TRUE(e->getEditorMenu()->isEnabled());
    EXPECT_TRUE(sameLevel(gm->getCurLevelData(), before));
    press(e->getEditorMenu(), "NEW");
    EXPECT_EQ(p->getHeightLabel()->getString(), "5");
    // A width of 2 lies strictly between 1 and 3, so both width arrows are enabled.
    EXPECT_EQ(arrows(p->getDecWidthButton(), p->getIncWidthButton()), kBetween);
}

// The dialog takes its starting size from the manager's current level when it is created, so the
// level must be set before each create call. A level of 5 by 12 is brought down to 3 by 10. No
// editor is needed; a recording owner stands in for it.
TEST_F(EditorPopUpTest, SizeStartsClampedToItsBounds) {
    Level wide = gm->getCurLevelData();
    wide.size = vela::Size(5, 12);
    gm->setCurLevelData(wide);
    RecordingOwner owner;
    LevelSettingLayer* p = LevelSettingLayer::create(&owner);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getMapWidth(), 3);
    EXPECT_EQ(p->getMapHeight(), 10);
    Level one = wide;
    one.size = vela::Size(1, 1);
    gm->setCurLevelData(one);
    p = LevelSettingLayer::create(&owner);
    EXPECT_EQ(arrows(p->getDecWidthButton(), p->getIncWidthButton()), kAtMin);
    EXPECT_EQ(arrows(p->getDecHeightButton(), p->getIncHeightButton()), kAtMin);
}

// The dialog sits in a bare scene that is actually running, because the presses travel through the
// director's touch handling and need a scene to land in.
TEST_F(EditorPopUpTest, LaneRowsStepAndReport) {
    RecordingOwner owner;
    vela::Scene* scene = vela::Scene::create();
    LaneSettingLayer* p = LaneSettingLayer::create(&owner);
    ASSERT_NE(p, nullptr);
    scene->addChild(p);
    vela::Director::getInstance()->runWithScene(scene);
    step();

    // Everything not set below is zero. Colour indexes count from 0 while the rows show them from
    // 1, so index 1 appears as "2".
    Level level = {};
    level.themeIndex = 6;  // a theme of three block colours
    level.laneCount = 2;
    level.laneColorIndexes[0] = 0;
    level.laneColorIndexes[1] = 1;
    p->reload(level);
    struct Row {
        const char* value;
        bool prev, next;
    };
    // The list passed in must hold at least kRows entries, since it is indexed by row. Titles are
    // expected on rows without a lane as well.
    auto expectRows = [&](const std::vector<Row>& rows) {
        for (int i = 0; i < LaneSettingLayer::kRows; ++i) {
            EXPECT_EQ(p->getLaneTitleLabel(i)->getString(), "Lane-" + std::to_string(i + 1));
            EXPECT_EQ(p->getLaneValueLabel(i)->getString(), rows[i].value) << "row " << i;
            EXPECT_EQ(p->getPrevColorButton(i)->isVisible(), rows[i].prev) << "row " << i;
            EXPECT_EQ(p->getNextColorButton(i)->isVisible(), rows[i].next) << "row " << i;
        }
    };
    // A row beyond the lane count keeps its title but shows a dash and hides both arrows.
    const Row none{"-", false, false};
    expectRows({{"1", false, true}, {"2", true, true}, none, none, none, none});

    press(p->getMenu(), "nextColorButtons[1]");
    expectRows({{"1", false, true}, {"3", true, false}, none, none, none, none});
    press(p->getMenu(), "nextColorButtons[1]");  // hidden: takes no touch
    press(p->getMenu(), "prevColorButtons[1]");
    expectRows({{"1", false, true}, {"2", true, true}, none, none, none, none});
    press(p->getMenu(), "prevColorButtons[3]");  // a row without a lane
    // Four presses give two reports: the hidden next arrow and the row without a lane stay silent.
    ASSERT_EQ(owner.events.size(), 2u);
    // The reported value packs row and new colour index as row times ten plus index. Row 1
    // stepping to index 2 gives 12, and stepping back to index 1 gives 11.
    EXPECT_EQ(owner.events[0], std::make_pair(static_cast<vela::Ref*>(p), 12));
    EXPECT_EQ(owner.events[1], std::make_pair(static_cast<vela::Ref*>(p), 11));
    EXPECT_EQ(p->getLaneColorValue(1), 1);

    // Theme 0, which a record keeps in the editor, defines two block colours; the rows still
    // step through all three.
    Level two = level;
    two.themeIndex = 0;
    two.laneColorIndexes[0] = 2;
    p->reload(two);
    expectRows({{"3", true, false}, {"2", true, true}, none, none, none, none});
    press(p->getMenu(), "nextColorButtons[1]");
    press(p->getMenu(), "prevColorButtons[0]");
    expectRows({{"2", true, true}, {"3", true, false}, none, none, none, none});
    // The recorder is not cleared between reloads, so the new reports start at position 2. Row 0
    // going from index 2 to 1 reports just 1.
    ASSERT_EQ(owner.events.size(), 4u);
    EXPECT_EQ(owner.events[2], std::make_pair(static_cast<vela::Ref*>(p), 12));
    EXPECT_EQ(owner.events[3], std::make_pair(static_cast<vela::Ref*>(p), 1));

    // Seven lanes: the first six rows, all in colour 0.
    Level seven = {};
    seven.laneCount = 7;
    p->reload(seven);
    const Row first{"1", false, true};
    expectRows({first, first, first, first, first, first});

    // This counts voices of all kinds, so a sound of any sort from CLOSE would show.
    const size_t sounds = backend_.getVoices().size();
    press(p->getMenu(), "CLOSE");
    ASSERT_EQ(owner.closed.size(), 1u);
    EXPECT_EQ(owner.closed[0], p);
    // Closing is reported through onPopUpClosed alone and does not send the colours again.
    EXPECT_EQ(owner.events.size(), 4u);
    EXPECT_TRUE(owner.clicked.empty());
    EXPECT_EQ(backend_.getVoices().size(), sounds);  // CLOSE plays no sound
}

TEST_F(EditorPopUpTest, LaneRowsAndCloseStayOnThePanelOnEveryScreenShape) {
    // Short (4:3), middle (2:3) and tall screens: the panel shrinks with the shape, so must its rows.
    const vela::Size frames[] = {{768, 1024}, {640, 960}, {640, 1136}};
    RecordingOwner owner;
    for (const vela::Size& frame : frames) {
        SCOPED_TRACE(std::to_string(static_cast<int>(frame.width)) + "x" +
                     std::to_string(static_cast<int>(frame.height)));
        // The view is replaced before the dialog is created, so that the layout is worked out for
        // the new shape.
        vela::GLView* view = vela::GLView::createWithFrameSize("test", frame);
        view->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        vela::Director::getInstance()->setOpenGLView(view);
        // The design width stays 320 and the height follows the frame: 768 by 1024 scales by 2.4
        // and gives about 427 points, 640 by 960 gives 480 and 640 by 1136 gives 568.
        const float H = vela::Director::getInstance()->getVisibleSize().height;

        LaneSettingLayer* p = LaneSettingLayer::create(&owner);
        ASSERT_NE(p, nullptr);
        vela::Node* panel = p->getChildByName("panel");
        ASSERT_NE(panel, nullptr);
        // The panel's y is taken as its bottom edge, and the y of the rows is compared with it
        // directly. A panel anchored elsewhere, or rows under a shifted parent, would need a
        // conversion first.
        const float bottom = panel->getPositionY();
        const float top = bottom + panel->getContentSize().height;
        ASSERT_GE(bottom, 0);
        ASSERT_LE(top, H);
        std::vector<vela::Node*> shown = {p->getMenu()->getChildByName("CLOSE")};
        for (int i = 0; i < LaneSettingLayer::kRows; ++i) {
            shown.push_back(p->getLaneTitleLabel(i));
            shown.push_back(p->getLaneValueLabel(i));
            shown.push_back(p->getPrevColorButton(i));
        }
        for (vela::Node* node : shown) {
            ASSERT_NE(node, nullptr);
            const float y = node->getPositionY();
            // A node's position must lie more than 8 points inside both edges, so one that merely
            // touches the border region fails too.
            EXPECT_GT(y - 8, bottom) << node->getName();
            EXPECT_LT(y + 8, top) << node->getName();
        }
    }
}

// The three values cover a negative index, the first index past the end and one far beyond it.
TEST_F(EditorPopUpTest, AThemeOutsideTheTableDrawsAsThemeZeroAsInPlay) {
    // Only a hand-written record holds such a theme; the editor, its pop-ups and the play scene
    // must agree on it.
    for (int theme : {-1, kThemeCount, 99}) {
        SCOPED_TRACE(theme);
        // The table entry is copied, so changing its theme does not touch the shared table.
        Level level = levelTable[12];
        level.themeIndex = theme;
        EditorScene* editor = openEditor(level, false);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getChildByName("background")->getColor(), themeTable[0][0]);
        EXPECT_EQ(editor->getTileColor(1), themeTable[0][4]);
        vela::Node* panel = editor->getLaneSettingLayer()->getChildByName("panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getColor(), themeTable[0][0]);
        EXPECT_EQ(getThemeColors(theme), themeTable[0]);
    }
}

// One pop-up at a time: a control pressed while one is open is ignored, in both orders and in
// both menus that offer the two; closing it gives the controls back.
TEST_F(EditorPopUpTest, ASecondPopUpNeverOpensOverTheFirst) {
    // The ready flag picks the editor opened in test mode, which starts in Ready; the others start
    // in Setup.
    struct Case {
        const char* first;
        const char* second;
        bool ready;
    };
    const Case cases[] = {
        {"LANE", "NEW", false}, {"NEW", "LANE", false}, {"LANE", "NEW", true}, {"LANE", "DOT", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second + (c.ready ? " (ready)" : ""));
        EditorScene* e = c.ready ? openEditor(gm->getCurLevelData(), true) : openFreshEditor(2, 4);
        ASSERT_NE(e, nullptr);
        press(e->getEditorMenu(), c.first);
        // The button is tapped at its position whether or not it is enabled, so the touch really
        // arrives and has to be turned down.
        press(e->getEditorMenu(), c.second);
        // The name is wrapped in a string so that the text is compared and not the addresses of
        // two character pointers.
        const bool lane = std::string(c.first) == "LANE";
        EXPECT_EQ(e->getLaneSettingLayer()->isVisible(), lane);
        EXPECT_EQ(e->getLevelSettingLayer()->isVisible(), !lane);
        // DOT opens no pop-up, so for that case it is the unchanged edit mode that shows the press
        // had no effect.
        EXPECT_EQ(e->getEditMode(), c.ready ? EditorScene::Ready : EditorScene::Setup);

        if (lane) press(e->getLaneSettingLayer()->getMenu(), "CLOSE");
        if (!lane) press(e->getLevelSettingLayer()->getMenu(), "CANCEL");
        EXPECT_FALSE(e->getDimLayer()->isVisible());
        // NEW must work again after either pop-up closes, and must bring up the size dialog alone.
        press(e->getEditorMenu(), "NEW");
        EXPECT_TRUE(e->getLevelSettingLayer()->isVisible());
        EXPECT_FALSE(e->getLaneSettingLayer()->isVisible());
    }
}

// Escape must leave the same state as the pop-up's own button: nothing open, no dimming, the menu
// enabled and the level unchanged.
TEST_F(EditorPopUpTest, EscapeIsThePopUpsCancelOrClose) {
    for (const char* open : {"NEW", "LANE"}) {
        SCOPED_TRACE(open);
        EditorScene* e = openFreshEditor(2, 4);
        ASSERT_NE(e, nullptr);
        const Level before = gm->getCurLevelData();
        press(e->getEditorMenu(), open);
        ASSERT_TRUE(e->isPopUpOpen());
        vela::Director::getInstance()->handleKeyDown(vela::KeyCode::ESCAPE, 0);
        step();
        EXPECT_FALSE(e->isPopUpOpen());
        EXPECT_FALSE(e->getDimLayer()->isVisible());
        EXPECT_TRUE(e->getEditorMenu()->isEnabled());
        EXPECT_TRUE(sameLevel(gm->getCurLevelData(), before));
        // With nothing open Escape leaves the editor as it is.
        vela::Director::getInstance()->handleKeyDown(vela::KeyCode::ESCAPE, 0);
        // A frame is run after the key so that a scene change asked for by Escape would have taken
        // effect before the running scene is compared.
        step();
        EXPECT_EQ(vela::Director::getInstance()->getRunningScene(), e);
        EXPECT_TRUE(e->getEditorMenu()->isEnabled());
    }
}
