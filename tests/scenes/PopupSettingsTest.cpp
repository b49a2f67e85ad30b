// The settings pop-up: its report protocol with an owner of the test's own, and its whole life
// inside the play scene (slide in, options and their stored effect, close, quit, restart), on
// the screen classes a phone or tablet gives.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/popups/SettingsLayer.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/ui/PopUpDelegate.h"
#include "game/ui/PopUpLayer.h"
#include "game/ui/PopUpStage.h"
#include "game/ui/Style.h"
#include "tests/scenes/PopupWorld.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Transition.h"
#include "vela/audio/AudioEngine.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

using popup_test::kButton;
using popup_test::startPlay;
using popup_test::World;
using vela::Vec2;

namespace {

// An owner that only writes down what its pop-ups report, and hears the touches that reach it.
class RecordingOwner : public vela::Scene, public PopUpDelegate {
  public:
    static RecordingOwner* create() { return vela::createNode<RecordingOwner>(); }
    bool init() override {
        if (!vela::Scene::init()) return false;
        auto* listener = vela::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](vela::Touch*, vela::Event*) {
            ++touchesHeard;
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    void onPopUpClosed(vela::Ref* sender) override { reports.emplace_back(sender, kClosed); }
    void onPopUpClicked(vela::Ref* sender, int index) override { reports.emplace_back(sender, index); }

    static constexpr int kClosed = 100;
    std::vector<std::pair<vela::Ref*, int>> reports;
    int touchesHeard = 0;
};

std::vector<int> indexes(const RecordingOwner& owner) {
    std::vector<int> out;
    for (const auto& [sender, index] : owner.reports) out.push_back(index);
    return out;
}

std::string labelText(World& world, const std::string& name) {
    auto* label = dynamic_cast<vela::Label*>(world.node(name));
    return label ? label->getString() : "<no label " + name + ">";
}

// MENU, then the 0.4 s slide.
void openSettings(World& world) {
    world.tapNode("menuItem");
    world.wait(0.4 + 0.05);
}

}  // namespace

TEST(SettingsLayer, ReportsToItsOwnerAndDisablesBeforeTheLastWord) {
    World world(640, 960);
    GameManager* gm = world.manager();
    gm->setIsMusicOn(false);
    gm->setIsSoundOn(true);

    RecordingOwner* owner = RecordingOwner::create();
    SettingsLayer* popUp = SettingsLayer::create(owner);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getDelegate(), owner);
    owner->addChild(popUp, 999999);
    world.run(owner);
    world.steps(1);

    // Built disabled and not yet reloaded: the rows read their first texts, whatever is stored.
    EXPECT_EQ(popUp->getMusicValueLabel()->getString(), "ON");
    EXPECT_EQ(popUp->getSoundValueLabel()->getString(), "OFF");
    EXPECT_FALSE(popUp->getOptionMenu()->isEnabled());
    world.tapNode("musicItem");
    EXPECT_TRUE(owner->reports.empty());
    EXPECT_EQ(world.audio.count(kButton), 0);
    popUp->reload();
    EXPECT_EQ(popUp->getMusicValueLabel()->getString(), "OFF");
    EXPECT_EQ(popUp->getSoundValueLabel()->getString(), "ON");

    // The values report and leave the menu on; it changes no switch itself.
    popUp->enableMenu();
    world.tapNode("musicItem");
    world.tapNode("musicItem");
    world.tapNode("soundItem");
    EXPECT_EQ(indexes(*owner), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(popUp->getOptionMenu()->isEnabled());
    EXPECT_FALSE(gm->getIsMusicOn());
    EXPECT_TRUE(gm->getIsSoundOn());
    for (const auto& report : owner->reports) EXPECT_EQ(report.first, popUp);

    // QUIT, RESTART and CLOSE each have the last word: a second press reports nothing.
    struct Case {
        const char* first;
        const char* second;
        int reported;
    };
    for (const Case& c : {Case{"restartItem", "quitItem", SettingsLayer::kOptionRestart},
                          Case{"quitItem", "closeItem", SettingsLayer::kOptionQuit},
                          Case{"closeItem", "quitItem", RecordingOwner::kClosed},
                          Case{"closeItem", "closeItem", RecordingOwner::kClosed}}) {
        owner->reports.clear();
        const int sounds = world.audio.count(kButton);
        popUp->enableMenu();
        world.tapNode(c.first);
        world.tapNode(c.second);
        EXPECT_EQ(indexes(*owner), std::vector<int>{c.reported}) << c.first << " then " << c.second;
        EXPECT_EQ(world.audio.count(kButton), sounds + 1) << c.first;
        EXPECT_FALSE(popUp->getOptionMenu()->isEnabled());
    }

    // Away from its buttons the pop-up takes no touch: it reaches what lies below.
    owner->reports.clear();
    popUp->enableMenu();
    const int heard = owner->touchesHeard;
    world.tap(Vec2(world.visible().width / 2, world.visible().height / 2 + 105));  // on the title strip
    world.tap(Vec2(10, 10));
    EXPECT_TRUE(owner->reports.empty());
    EXPECT_EQ(owner->touchesHeard, heard + 2);
}

TEST(PopUpLayer, BaseStoresItsDelegateAndCoversTheScreen) {
    World world(1080, 1920);
    RecordingOwner* first = RecordingOwner::create();
    RecordingOwner* second = RecordingOwner::create();
    PopUpLayer* popUp = PopUpLayer::create(first);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getDelegate(), first);
    EXPECT_EQ(popUp->getContentSize(), world.visible());
    EXPECT_EQ(popUp->getChildrenCount(), 0u);
    popUp->setDelegate(second);
    EXPECT_EQ(popUp->getDelegate(), second);
    popUp->enableMenu();
    popUp->disableMenu();
    EXPECT_TRUE(first->reports.empty() && second->reports.empty());
}

// A pop-up that counts the stage's calls of its menu switch.
class CountingPopUp : public PopUpLayer {
  public:
    static CountingPopUp* create(PopUpDelegate* delegate) { return createWithDelegate<CountingPopUp>(delegate); }
    bool init(PopUpDelegate* owner) {
        delegate = owner;
        return true;
    }
    void enableMenu() override { ++enabled; }
    int enabled = 0;
};

// The stage runs any pop-up in and out the two ways the scenes use, switching the owner's input
// off for as long as a pop-up is up, and it answers only for its own pop-ups.
TEST(PopUpStage, BringsAnyPopUpInAndOutAndAnswersOnlyForItsOwn) {
    const struct {
        const char* name;
        const PopUpStage::Motion& motion;
        int inFrames;  // 0: at once
        int dimOpacity;
    } cases[] = {{"slide up", PopUpStage::kSlideUp, 24, 150}, {"at once", PopUpStage::kAtOnce, 0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world(640, 960);
        const float H = world.visible().height;
        RecordingOwner* owner = RecordingOwner::create();
        std::vector<bool> input;
        PopUpStage stage;
        stage.setUp(owner, c.motion, [&input](bool on) { input.push_back(on); });
        CountingPopUp* popUp = CountingPopUp::create(owner);
        CountingPopUp* stranger = CountingPopUp::create(owner);
        EXPECT_FALSE(stage.add(nullptr, "failed"));
        ASSERT_TRUE(stage.add(popUp, "testPopUp"));
        EXPECT_EQ(owner->getChildByName("testPopUp"), popUp);
        EXPECT_FALSE(popUp->isVisible());
        EXPECT_EQ(popUp->getPosition(), Vec2(0, c.inFrames ? -H : 0));
        world.run(owner);
        world.steps(1);

        int shown = 0;
        stage.show(popUp, [&shown] { ++shown; });
        EXPECT_EQ(input, std::vector<bool>{false});
        EXPECT_TRUE(stage.isShowing());
        EXPECT_TRUE(stage.getDimLayer()->isVisible());
        if (c.inFrames) {
            world.steps(c.inFrames - 1);
            EXPECT_EQ(popUp->enabled, 0);  // no button works while it moves
            world.steps(1);
        }
        EXPECT_EQ(popUp->enabled, 1);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(popUp->getPosition(), Vec2(0, 0));
        EXPECT_EQ(stage.getDimLayer()->getOpacity(), c.dimOpacity);

        EXPECT_FALSE(stage.hide(stranger));
        EXPECT_FALSE(stage.hide(owner));
        EXPECT_TRUE(stage.hide(popUp));
        world.steps(c.inFrames);
        EXPECT_FALSE(popUp->isVisible());
        EXPECT_FALSE(stage.getDimLayer()->isVisible());
        EXPECT_FALSE(stage.isShowing());
        EXPECT_EQ(popUp->getPosition(), Vec2(0, c.inFrames ? -H : 0));
        EXPECT_EQ(input, (std::vector<bool>{false, true}));
        EXPECT_FALSE(stage.hide(popUp));  // not up: nothing to take out

        // A pop-up that leads elsewhere leaves the owner's input off.
        stage.show(popUp);
        world.steps(c.inFrames);
        EXPECT_TRUE(stage.hide(popUp, false));
        world.steps(c.inFrames);
        EXPECT_FALSE(popUp->isVisible());
        EXPECT_EQ(input, (std::vector<bool>{false, true, false}));
    }
}

// Every screen class: where the band, its rows and buttons lie once the pop-up has slid in,
// and that a finger on a drawn button hits it.
TEST(SettingsInPlay, ScreenClasses) {
    struct Case {
        float frameW, frameH;
        float s;
        float rowY0, rowY1, rowY2;
    };
    const Case cases[] = {
        {320, 480, 0.85f, 295, 261, 227},   {640, 960, 0.85f, 295, 261, 227},
        {768, 1024, 0.75f, 262, 232, 202},  {800, 1280, 1.0f, 321, 281, 241},
        {1080, 1920, 1.0f, 349, 309, 269},  {1125, 2436, 1.0f, 411, 371, 331},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH);
        World world(c.frameW, c.frameH);
        startPlay(world);
        const float w = world.visible().width;
        const float h = world.visible().height;
        const float s = c.s;
        EXPECT_FLOAT_EQ(getScreenScale(world.visible()), s);

        openSettings(world);
        SettingsLayer* popUp = dynamic_cast<SettingsLayer*>(world.node("settingsLayer"));
        ASSERT_NE(popUp, nullptr);
        EXPECT_TRUE(popUp->isVisible());
        EXPECT_EQ(popUp->getPosition(), Vec2(0, 0));
        EXPECT_TRUE(popUp->getOptionMenu()->isEnabled());
        EXPECT_EQ(popUp->getLocalZOrder(), 999999);

        const vela::Rect panel = world.node("panelLayer")->getWorldBoundingBox();
        EXPECT_NEAR(panel.getMinX(), 0, 1e-3);
        EXPECT_NEAR(panel.getMaxX(), w, 1e-3);
        EXPECT_NEAR(panel.getMinY(), h / 2 - 125 * s, 1e-3);
        EXPECT_NEAR(panel.getMaxY(), h / 2 + 125 * s, 1e-3);
        EXPECT_NEAR(world.at("topStrip").y, h / 2 + 110 * s, 1e-3);
        EXPECT_NEAR(world.at("bottomStrip").y, h / 2 - 110 * s, 1e-3);

        const struct {
            const char* name;
            Vec2 where;
        } items[] = {
            {"musicItem", {w / 2 + 75 * s, c.rowY0}},
            {"soundItem", {w / 2 + 75 * s, c.rowY1}},
            {"shapesItem", {w / 2 + 75 * s, c.rowY2}},
            {"shapesNameLabel", {w / 2 - 105 * s, c.rowY2}},
            {"quitItem", {w / 2 - 70 * s, h / 2 - 110 * s + 48 * s}},
            {"restartItem", {w / 2 + 70 * s, h / 2 - 110 * s + 48 * s}},
            {"closeItem", {w - 37 * s, h / 2 - 110 * s}},
            {"musicNameLabel", {w / 2 - 105 * s, c.rowY0}},
            {"titleLabel", {38 * s, h / 2 + 110 * s}},
        };
        for (const auto& item : items) {
            EXPECT_NEAR(world.at(item.name).x, item.where.x, 1e-3) << item.name;
            EXPECT_NEAR(world.at(item.name).y, item.where.y, 1e-3) << item.name;
        }
        EXPECT_FLOAT_EQ(popUp->getMusicValueLabel()->getFontSize(), 18 * s);

        // The three rows fit between the title strip and the buttons, one under the other, and
        // their touch areas do not overlap.
        const vela::Rect title = world.node("topStrip")->getWorldBoundingBox();
        float above = title.getMinY();
        for (const char* row : {"music", "sound", "shapes"}) {
            const vela::Rect band = world.node(std::string(row) + "RowLayer")->getWorldBoundingBox();
            EXPECT_LE(band.getMaxY(), above + 1e-3) << row;
            const vela::Rect touch = static_cast<vela::MenuItem*>(world.node(std::string(row) + "Item"))
                                         ->getTouchRect();
            EXPECT_GE(touch.getMinY(), band.getMinY() - 1e-3) << row;
            EXPECT_LE(touch.getMaxY(), band.getMaxY() + 1e-3) << row;
            above = band.getMinY();
        }
        for (const char* button : {"quitBase", "restartBase"})
            EXPECT_LE(world.node(button)->getWorldBoundingBox().getMaxY(), above) << button;

        // A finger on the drawn SOUND button switches sound off, and the row says so.
        world.tap(world.at("soundItem"));
        EXPECT_FALSE(world.manager()->getIsSoundOn());
        EXPECT_EQ(labelText(world, "soundValueLabel"), "OFF");
    }
}

TEST(SettingsInPlay, SwitchesAreStoredAndTheRowsFollow) {
    World world(1080, 1920);
    startPlay(world);
    GameManager* gm = world.manager();
    ASSERT_TRUE(gm->getIsMusicOn());
    ASSERT_TRUE(gm->getIsSoundOn());
    openSettings(world);
    EXPECT_EQ(labelText(world, "musicValueLabel"), "ON");
    EXPECT_EQ(labelText(world, "soundValueLabel"), "ON");
    const int musicStarts = world.audio.count(popup_test::kMusic);
    EXPECT_GE(musicStarts, 1);

    world.tapNode("musicItem");
    EXPECT_FALSE(gm->getIsMusicOn());
    EXPECT_EQ(labelText(world, "musicValueLabel"), "OFF");
    EXPECT_FALSE(world.storedBool("isMusicOn"));
    for (const auto& [handle, voice] : world.audio.getVoices())
        EXPECT_EQ(voice.path.find("bgm-main"), std::string::npos) << "music still playing";

    world.tapNode("musicItem");
    EXPECT_TRUE(gm->getIsMusicOn());
    EXPECT_EQ(labelText(world, "musicValueLabel"), "ON");
    EXPECT_TRUE(world.storedBool("isMusicOn"));
    EXPECT_EQ(world.audio.count(popup_test::kMusic), musicStarts + 1);  // from its beginning

    // Sound off: its own press still sounds (the sound comes first), the next press does not.
    const int buttons = world.audio.count(kButton);
    world.tapNode("soundItem");
    EXPECT_FALSE(gm->getIsSoundOn());
    EXPECT_EQ(labelText(world, "soundValueLabel"), "OFF");
    EXPECT_FALSE(world.storedBool("isSoundOn"));
    EXPECT_EQ(world.audio.count(kButton), buttons + 1);
    world.tapNode("soundItem");
    EXPECT_TRUE(gm->getIsSoundOn());
    EXPECT_EQ(world.audio.count(kButton), buttons + 1);
    EXPECT_TRUE(world.storedBool("isSoundOn"));

    // SHAPES starts off; a press shows the symbols on the board at once.
    EXPECT_EQ(labelText(world, "shapesValueLabel"), "OFF");
    EXPECT_FALSE(world.node("shapeSprites[0]")->isVisible());
    world.tapNode("shapesItem");
    EXPECT_TRUE(gm->getIsShapesOn());
    EXPECT_EQ(labelText(world, "shapesValueLabel"), "ON");
    EXPECT_TRUE(world.storedBool("isShapesOn"));
    auto* play = dynamic_cast<GameScene*>(world.running());
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < play->getBoard().cellCount(); ++i) {
        const bool block = play->getBoard().stateAt(i) > 0;
        EXPECT_EQ(world.node("shapeSprites[" + std::to_string(i) + "]")->isVisible(), block) << i;
    }
    EXPECT_TRUE(world.node("laneShapesLow[0][0]")->isVisible());

    // The next start of the game reads the switches back.
    world.tapNode("musicItem");
    world.tapNode("soundItem");
    GameManager* next = world.restartManager();
    EXPECT_FALSE(next->getIsMusicOn());
    EXPECT_FALSE(next->getIsSoundOn());
    EXPECT_TRUE(next->getIsShapesOn());
}

TEST(SettingsInPlay, CloseTwiceAndCloseThenQuit) {
    World world(1080, 1920);
    GameScene* play = startPlay(world);
    const float h = world.visible().height;
    const int menuSounds = world.audio.count(kButton);
    openSettings(world);
    EXPECT_EQ(world.audio.count(kButton), menuSounds + 1);
    EXPECT_FALSE(play->isTouchEnabled());

    const Vec2 close = world.at("closeItem");
    world.tap(close);
    world.tap(close);
    EXPECT_EQ(world.audio.count(kButton), menuSounds + 2);
    world.wait(0.4 + 0.05);
    vela::Node* popUp = world.node("settingsLayer");
    EXPECT_FALSE(popUp->isVisible());
    EXPECT_EQ(popUp->getPosition(), Vec2(0, -h));
    EXPECT_FALSE(world.node("dimLayer")->isVisible());
    EXPECT_TRUE(play->isTouchEnabled());

    // Open again: CLOSE, then QUIT before the pop-up has gone, leaves only the close.
    openSettings(world);
    EXPECT_TRUE(popUp->isVisible());
    const Vec2 quit = world.at("quitItem");
    world.tap(world.at("closeItem"));
    world.tap(quit);
    world.wait(1.5);
    EXPECT_EQ(world.running(), play);
    EXPECT_FALSE(popUp->isVisible());
    EXPECT_TRUE(play->isTouchEnabled());
}

TEST(SettingsInPlay, TapsDuringTheSlideAndOutsideReachNothing) {
    World world(1080, 1920);
    GameScene* play = startPlay(world);
    const Board before = play->getBoard();
    GameManager* gm = world.manager();

    // A movable block to aim at while the pop-up is up.
    int movable = -1;
    for (int i = 0; i < before.cellCount() && movable < 0; ++i)
        if (before.canMove(i)) movable = i;
    ASSERT_GE(movable, 0);
    const Vec2 block = play->getTilePositionForIndex(movable) + Vec2(0, play->getLayout().dotLift);

    world.tapNode("menuItem");
    world.steps(2);
    auto* popUp = dynamic_cast<SettingsLayer*>(world.node("settingsLayer"));
    ASSERT_NE(popUp, nullptr);
    // Where MUSIC will be once the slide ends; the menu is still off meanwhile.
    const Vec2 music =
        Vec2(world.visible().width / 2 + 75, popUp->getMusicValueLabel()->getParent()->getPositionY());
    world.tap(music);
    world.tap(block);
    world.wait(0.4);
    EXPECT_EQ(popUp->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(gm->getIsMusicOn());

    const int buttons = world.audio.count(kButton);
    world.tap(block);
    world.tap(Vec2(world.visible().width / 2, world.visible().height - 20));  // the dimmed area above
    // The band between the SOUND row and the QUIT button.
    world.tap(Vec2(world.visible().width / 2 - 100, world.visible().height / 2 - 37));
    world.wait(0.5);
    EXPECT_TRUE(play->getBoard() == before);
    EXPECT_EQ(world.audio.count("sfx/sfx-move.ogg"), 0);
    EXPECT_EQ(world.audio.count(kButton), buttons);
    EXPECT_TRUE(gm->getIsMusicOn());
    EXPECT_TRUE(gm->getIsSoundOn());
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_FALSE(play->isTouchEnabled());
}

TEST(SettingsInPlay, QuitLeavesForTheSelectionAndRestartReplaysTheLevel) {
    {
        World world(768, 1024);
        startPlay(world, 23);
        openSettings(world);
        world.tapNode("quitItem");
        world.wait(0.6);
        auto* selection = dynamic_cast<LevelSelectionScene*>(world.running());
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->getSetIndex(), 2);
        EXPECT_EQ(world.manager()->getCurLvlIdx(), 23);
        EXPECT_EQ(world.manager()->getLevelStatus(23), 1);
    }
    World world(768, 1024);
    GameScene* first = startPlay(world, 15);
    openSettings(world);
    const Vec2 quit = world.at("quitItem");
    world.tapNode("restartItem");
    world.tap(quit);  // too late: RESTART had the last word
    world.wait(0.6);
    auto* second = dynamic_cast<GameScene*>(world.running());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 15);
    EXPECT_TRUE(second->getBoard().moveHistory.empty());
}
