// The level selection scene through raw touches: the set it opens on, its layout on the screen
// classes, the entrance, presses on open and locked tiles, sliding off, paging to both ends and
// starting a level.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "game/board/Board.h"
#include "game/board/EndlessLevels.h"
#include "game/board/Layout.h"
#include "game/board/Tables.h"
#include "game/popups/SettingsLayer.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/ui/Style.h"
#include "tests/scenes/PopupWorld.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/2d/Transition.h"

using popup_test::kButton;
using popup_test::World;
using vela::Vec2;

namespace {

LevelSelectionScene* openSelection(World& world, bool waitForEntrance = true) {
    LevelSelectionScene* scene = LevelSelectionScene::createScene();
    world.run(scene);
    if (waitForEntrance) world.wait(0.3 + 0.05);
    return scene;
}

// List index of the tile numbered n (1..10).
int tileListIndex(const LevelSelectionScene* scene, int n) {
    const auto& tiles = scene->getTileSprites();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i]->getTag() == n) return static_cast<int>(i);
    ADD_FAILURE() << "no tile " << n;
    return 0;
}

// Where a finger meets tile n: its raised top face.
Vec2 tileFace(const LevelSelectionScene* scene, int n) {
    const int i = tileListIndex(scene, n);
    return scene->getTileSprites()[i]->getPosition() + Vec2(0, static_cast<float>(scene->getDotLift()));
}

std::string text(World& world, const std::string& name) {
    auto* label = dynamic_cast<vela::Label*>(world.node(name));
    return label ? label->getString() : "<no label " + name + ">";
}

std::string markFrame(const LevelSelectionScene* scene, int n) {
    return scene->getNumberSprites()[tileListIndex(scene, n)]->getSpriteFrameName();
}

float markScale(const LevelSelectionScene* scene, int n) {
    return scene->getNumberSprites()[tileListIndex(scene, n)]->getScale();
}

// A page turn: 0.25 s out, 0.25 s to the overlay, 0.25 s back, 0.25 s in.
void turnPage(World& world, const char* item) {
    world.tapNode(item);
    world.wait(1.0);
}

const Level& endlessLevelRecord(int n) {
    static Level made[8];
    made[n] = endlessLevel(n);
    return made[n];
}

}  // namespace

TEST(LevelSelection, OpensOnTheCurrentLevelsSet) {
    World world(1080, 1920);
    world.progressTo(37, 38);
    GameManager* gm = world.manager();
    for (int level : {31, 33, 35, 37}) gm->setLevelStatus(level, 1);  // open, not done: 4 of 10 done
    LevelSelectionScene* scene = openSelection(world);

    EXPECT_EQ(scene->getSetIndex(), 3);
    const vela::Color3B* theme = themeTable[9];
    for (int k = 0; k < kThemeColorCount; ++k) EXPECT_EQ(scene->getThemeColor(k), theme[k]) << k;
    EXPECT_EQ(world.node("backgroundLayer")->getColor(), theme[0]);
    EXPECT_EQ(text(world, "setLabel"), "SET - 4");
    EXPECT_EQ(text(world, "progressLabel"), "4 / 10");
    EXPECT_EQ(text(world, "prevLabel"), "PREV");
    EXPECT_EQ(text(world, "nextLabel"), "NEXT");

    // Ten tiles in a zig-zag column, 1 at the top; open and done look alike, only 39 is locked.
    ASSERT_EQ(scene->getTileSprites().size(), 10u);
    ASSERT_EQ(scene->getNumberSprites().size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const int row = 10 - n;
        const int column = row % 2 == 1 ? 0 : 1;
        const int i = tileListIndex(scene, n);
        vela::Sprite* tile = scene->getTileSprites()[i];
        vela::Sprite* mark = scene->getNumberSprites()[i];
        EXPECT_EQ(tile->getName(), "tileSprites[" + std::to_string(i) + "]");
        EXPECT_EQ(mark->getName(), "numberSprites[" + std::to_string(i) + "]");
        EXPECT_EQ(tile->getPosition(), scene->getTilePositionForIndex(column + 2 * row));
        EXPECT_EQ(mark->getPosition(), tile->getPosition());
        EXPECT_EQ(tile->getLocalZOrder(), 2020 - 100 * row - column);
        EXPECT_EQ(mark->getLocalZOrder(), 9999);
        EXPECT_EQ(tile->getSpriteFrameName(), "Tile.png");
        EXPECT_EQ(tile->getColor(), theme[n % 2 == 1 ? 4 : 3]);
        EXPECT_EQ(mark->getColor(), theme[n % 2 == 1 ? 7 : 6]);
        EXPECT_EQ(markFrame(scene, n), n <= 9 ? "Num" + std::to_string(n) + ".png" : "Lock.png");
        EXPECT_EQ(scene->getTileLevelOffset(column + 2 * row), n - 1);
    }
    // Tiles of the same board are drawn as one zig-zag: each touches the next diagonally.
    for (int n = 1; n < 10; ++n) {
        const Vec2 d = scene->getTileSprites()[tileListIndex(scene, n + 1)]->getPosition() -
                       scene->getTileSprites()[tileListIndex(scene, n)]->getPosition();
        EXPECT_FLOAT_EQ(std::abs(d.x), scene->getTileWidth() / 2);
        EXPECT_FLOAT_EQ(d.y, -scene->getTileHeight() / 2);
    }

    // A middle set: both page buttons usable, plates fully opaque.
    EXPECT_TRUE(scene->getPrevItem()->isEnabled());
    EXPECT_TRUE(scene->getNextItem()->isEnabled());
    EXPECT_EQ(world.node("lowerBottomPlate")->getOpacity(), 255);
    EXPECT_EQ(world.node("upperBottomPlate")->getOpacity(), 255);

    // Paging shows another set and leaves the current level alone.
    turnPage(world, "nextItem");
    EXPECT_EQ(scene->getSetIndex(), 4);
    EXPECT_EQ(gm->getCurLvlIdx(), 37);
    EXPECT_EQ(text(world, "progressLabel"), "0 / 10");
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(markFrame(scene, n), "Lock.png") << n;
}

TEST(LevelSelection, ScreenClasses) {
    struct Case {
        float frameW, frameH;
        float f, notch;
        float scale, tileWidth, tileHeight;
        int dotLift;
    };
    const Case cases[] = {
        {320, 480, 0.85f, 0, 0.63f, 71, 35, 7},  {640, 960, 0.85f, 0, 0.63f, 71, 35, 7},
        {768, 1024, 0.75f, 0, 0.56f, 63, 31, 6}, {800, 1280, 1.0f, 0, 0.7f, 78, 39, 8},
        {1080, 1920, 1.0f, 0, 0.7f, 78, 39, 8},  {1125, 2436, 1.0f, 20, 0.7f, 78, 39, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH);
        World world(c.frameW, c.frameH);
        const vela::Size visible = world.visible();
        const float w = visible.width;
        const float h = visible.height;
        EXPECT_FLOAT_EQ(getScreenScale(visible), c.f);
        EXPECT_FLOAT_EQ(getTallInset(visible), c.notch);
        LevelSelectionScene* scene = openSelection(world);

        // The board: the shared layout with whole-point tiles.
        EXPECT_FLOAT_EQ(scene->getScale(), c.scale);
        EXPECT_EQ(scene->getTileWidth(), c.tileWidth);
        EXPECT_EQ(scene->getTileHeight(), c.tileHeight);
        EXPECT_EQ(scene->getDotLift(), c.dotLift);
        Board board;
        ASSERT_EQ(board.load(levelSelectionBoard), LoadResult::Ok);
        const BoardLayout expected = layoutLevelSelectionBoard(board, visible);
        for (int index = 0; index < 20; ++index) {
            const TileCoord xy = board.getTileCoordForIndex(index);
            EXPECT_EQ(scene->getTilePositionForIndex(index), expected.tilePositions[xy.x][xy.y]) << index;
        }
        for (vela::Sprite* tile : scene->getTileSprites()) EXPECT_FLOAT_EQ(tile->getScale(), c.scale);

        // The controls after their slide.
        const float f = c.f;
        const float top = h - 80 * f - c.notch;
        const float bottom = 80 * f + c.notch;
        const struct {
            const char* name;
            Vec2 where;
        } nodes[] = {
            {"upperTopPlate", {-15 * f, top}},
            {"lowerTopPlate", {-15 * f, top - 40 * f}},
            {"lowerBottomPlate", {w + 15 * f, bottom}},
            {"upperBottomPlate", {w + 15 * f, bottom + 40 * f}},
            {"setLabel", {38 * f, top}},
            {"progressLabel", {38 * f, top - 40 * f}},
            {"prevItem", {w - 37 * f, bottom}},
            {"nextItem", {w - 37 * f, bottom + 40 * f}},
        };
        for (const auto& n : nodes) {
            EXPECT_NEAR(world.at(n.name).x, n.where.x, 1e-3) << n.name;
            EXPECT_NEAR(world.at(n.name).y, n.where.y, 1e-3) << n.name;
        }
        EXPECT_FLOAT_EQ(dynamic_cast<vela::Label*>(world.node("setLabel"))->getFontSize(), 20 * f);
        EXPECT_FLOAT_EQ(dynamic_cast<vela::Label*>(world.node("prevLabel"))->getFontSize(), 18 * f);
        EXPECT_EQ(world.node("upperTopPlate")->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(world.node("lowerBottomPlate")->getAnchorPoint(), Vec2(1, 0.5f));
        auto* plate = dynamic_cast<vela::Sprite*>(world.node("upperTopPlate"));
        EXPECT_TRUE(plate->isFlippedX() && plate->isFlippedY());
        EXPECT_FLOAT_EQ(plate->getScale(), f);

        // A finger on a drawn tile presses it; on the drawn NEXT it pages.
        world.down(tileFace(scene, 3));
        world.steps(1);
        EXPECT_FLOAT_EQ(markScale(scene, 3), c.scale * 1.2f);
        world.move(Vec2(w / 2, 2));
        world.up(Vec2(w / 2, 2));
        world.steps(1);
        EXPECT_FLOAT_EQ(markScale(scene, 3), c.scale);
        turnPage(world, "nextItem");
        EXPECT_EQ(scene->getSetIndex(), 1);
    }
}

TEST(LevelSelection, EntranceStartsTheMusicThenGivesInput) {
    World world(640, 960);
    LevelSelectionScene* scene = openSelection(world, false);
    const float w = world.visible().width;
    // Built off-screen; the entrance hook has run (music asked for) but nothing has moved yet.
    EXPECT_FLOAT_EQ(scene->getTopGroup()->getPositionX(), -w / 2);
    EXPECT_FLOAT_EQ(scene->getBottomGroup()->getPositionX(), w / 2);
    EXPECT_EQ(world.audio.count(popup_test::kMusic), 1);
    EXPECT_FALSE(scene->isTouchEnabled());

    // During the slide nothing answers.
    world.tap(tileFace(scene, 1));
    world.tap(world.at("nextItem"));
    EXPECT_EQ(world.running(), scene);
    EXPECT_EQ(scene->getSetIndex(), 0);
    EXPECT_EQ(world.audio.count(kButton), 0);
    world.wait(0.3);
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_FLOAT_EQ(scene->getTopGroup()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(scene->getBottomGroup()->getPositionX(), 0);
}

TEST(LevelSelection, LockedTilesAndSlidingOffStartNothing) {
    World world(1080, 1920);
    world.progressTo(3, 3);
    LevelSelectionScene* scene = openSelection(world);
    const float s = scene->getScale();

    // A locked level: its lock grows under the finger, the release does nothing and says nothing.
    EXPECT_EQ(markFrame(scene, 6), "Lock.png");
    world.down(tileFace(scene, 6));
    world.steps(1);
    EXPECT_FLOAT_EQ(markScale(scene, 6), s * 1.2f);
    EXPECT_FLOAT_EQ(markScale(scene, 5), s);
    world.up(tileFace(scene, 6));
    world.wait(1.0);
    EXPECT_FLOAT_EQ(markScale(scene, 6), s);
    EXPECT_EQ(world.running(), scene);
    EXPECT_EQ(world.audio.count(kButton), 0);
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 3);

    // An open level, slid off and back before the release: nothing either.
    world.down(tileFace(scene, 2));
    world.steps(1);
    EXPECT_EQ(scene->getSelectedTileIndex(), scene->getSelectedTileIndexForCoord(tileFace(scene, 2)));
    world.move(tileFace(scene, 3));
    world.steps(1);
    EXPECT_EQ(scene->getSelectedTileIndex(), -1);
    EXPECT_FLOAT_EQ(markScale(scene, 2), s);
    world.move(tileFace(scene, 2));
    world.steps(1);
    EXPECT_FLOAT_EQ(markScale(scene, 2), s);
    world.up(tileFace(scene, 2));
    world.wait(1.0);
    EXPECT_EQ(world.running(), scene);
    EXPECT_EQ(world.audio.count(kButton), 0);

    // The background and the lower side of a block (below its raised face) start nothing.
    const Vec2 side = scene->getTileSprites()[tileListIndex(scene, 10)]->getPosition() -
                      Vec2(0, scene->getTileHeight() / 2 - 1);
    for (Vec2 p : {Vec2(5, world.visible().height / 2), side}) {
        world.tap(p);
        world.wait(0.5);
        EXPECT_EQ(world.running(), scene);
    }
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 3);
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_EQ(world.audio.count(kButton), 0);
}

TEST(LevelSelection, PagingToBothEnds) {
    World world(800, 1280);
    world.progressTo(0, 10);  // set 0 done, level 10 open
    LevelSelectionScene* scene = openSelection(world);
    const float w = world.visible().width;
    vela::Node* lowerPlate = world.node("lowerBottomPlate");
    vela::Node* upperPlate = world.node("upperBottomPlate");

    // Set 0: PREV dimmed and dead.
    EXPECT_FALSE(scene->getPrevItem()->isEnabled());
    EXPECT_EQ(scene->getPrevItem()->getOpacity(), 200);
    EXPECT_EQ(lowerPlate->getOpacity(), 150);
    world.tapNode("prevItem");
    world.wait(1.0);
    EXPECT_EQ(scene->getSetIndex(), 0);
    EXPECT_EQ(world.audio.count(kButton), 0);

    // One page turn, looked at on the way: out, overlay up, new colours behind it, back in.
    world.tapNode("nextItem");
    EXPECT_EQ(world.audio.count(kButton), 1);
    EXPECT_FALSE(scene->isTouchEnabled());
    vela::Node* overlay = scene->getPageOverlay();
    EXPECT_TRUE(overlay->isVisible());
    // Frame by frame: 0.25 s out, 0.25 s up to an opaque overlay, the new set behind it, 0.25 s
    // down, 0.25 s back in. Frames are counted from the release.
    int frames = 0;
    int opaqueAt = -1;
    int reloadedAt = -1;
    while (overlay->isVisible() && frames < 120) {
        if (frames == 2) {
            world.tap(tileFace(scene, 1));  // two frames; level 10 is open, but input is off
            frames += 2;
        } else {
            world.steps(1);
            ++frames;
        }
        if (opaqueAt < 0 && overlay->getOpacity() == 255) {
            opaqueAt = frames;
            EXPECT_NEAR(scene->getTopGroup()->getPositionX(), -w / 2, 1e-3);
            EXPECT_NEAR(scene->getBottomGroup()->getPositionX(), w / 2, 1e-3);
        }
        if (reloadedAt < 0 && text(world, "setLabel") == "SET - 2") {
            reloadedAt = frames;
            EXPECT_GE(overlay->getOpacity(), 238);  // within a frame of fully covered
            EXPECT_EQ(overlay->getColor(), themeTable[setThemeIndexes[1]][0]);
        }
    }
    EXPECT_NEAR(opaqueAt, 30, 2);
    EXPECT_NEAR(reloadedAt, 30, 2);
    EXPECT_NEAR(frames, 60, 2);  // a page change takes 1.0 s
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_NEAR(scene->getTopGroup()->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(scene->getBottomGroup()->getPositionX(), 0, 1e-3);
    EXPECT_EQ(world.running(), scene);

    // After 0 -> 1 PREV is back and both plates are opaque.
    EXPECT_TRUE(scene->getPrevItem()->isEnabled());
    EXPECT_EQ(scene->getPrevItem()->getOpacity(), 255);
    EXPECT_EQ(lowerPlate->getOpacity(), 255);
    EXPECT_EQ(upperPlate->getOpacity(), 255);

    for (int set = 2; set < kSetCount; ++set) {
        turnPage(world, "nextItem");
        EXPECT_EQ(scene->getSetIndex(), set);
        EXPECT_EQ(world.node("backgroundLayer")->getColor(), themeTable[setThemeIndexes[set]][0]) << set;
        EXPECT_EQ(scene->getTileSprites()[0]->getColor(),
                  themeTable[setThemeIndexes[set]][3 + scene->getTileSprites()[0]->getTag() % 2]);
    }
    EXPECT_FALSE(scene->getNextItem()->isEnabled());
    EXPECT_EQ(scene->getNextItem()->getOpacity(), 200);
    EXPECT_EQ(upperPlate->getOpacity(), 150);
    const int sounds = world.audio.count(kButton);
    turnPage(world, "nextItem");
    EXPECT_EQ(scene->getSetIndex(), kSetCount - 1);
    EXPECT_EQ(world.audio.count(kButton), sounds);

    for (int set = kSetCount - 2; set >= 0; --set) {
        turnPage(world, "prevItem");
        EXPECT_EQ(scene->getSetIndex(), set);
    }
    EXPECT_FALSE(scene->getPrevItem()->isEnabled());
    EXPECT_TRUE(scene->getNextItem()->isEnabled());
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 0);
    EXPECT_EQ(text(world, "setLabel"), "SET - 1");
}

TEST(LevelSelection, StartingALevelSavesItBeforeTheFade) {
    World world(1080, 1920);
    world.progressTo(21, 27);
    LevelSelectionScene* scene = openSelection(world);
    ASSERT_EQ(scene->getSetIndex(), 2);
    const std::string before = world.storedProgress();

    world.tap(tileFace(scene, 5));
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 24);
    EXPECT_EQ(world.storedProgress().rfind("24,27,", 0), 0u) << world.storedProgress();
    EXPECT_NE(world.storedProgress(), before);
    EXPECT_EQ(world.audio.count(kButton), 1);
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_FLOAT_EQ(markScale(scene, 5), scene->getScale());

    // More taps while leaving change nothing.
    world.tap(tileFace(scene, 7));
    world.tap(world.at("nextItem"));
    world.wait(0.35);  // the 0.3 s slide, with a frame or two to spare
    EXPECT_NEAR(scene->getTopGroup()->getPositionX(), -world.visible().width / 2, 1e-3);
    auto* fade = dynamic_cast<vela::TransitionFade*>(world.running());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), themeTable[setThemeIndexes[2]][0]);
    world.wait(0.5 + 0.05);
    auto* play = dynamic_cast<GameScene*>(world.running());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(std::memcmp(&play->getLevelData(), &levelTable[24], sizeof(Level)), 0);
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 24);
    EXPECT_EQ(world.audio.count(kButton), 1);

    // The next start of the game opens on it.
    EXPECT_EQ(world.restartManager()->getCurLvlIdx(), 24);
}

TEST(LevelSelection, ScreenFactorsAtTheirBounds) {
    struct Case {
        float w, h;
        float f, notch;
    };
    // Single-precision ratios: 1.4 lies just below the double 1.4, 1.6 and 1.95 just above theirs.
    for (const Case& c : {Case{320, 448, 0.75f, 0}, Case{320, 449, 0.85f, 0}, Case{320, 512, 1.0f, 0},
                          Case{320, 511, 0.85f, 0}, Case{320, 624, 1.0f, 20}, Case{320, 623, 1.0f, 0},
                          Case{1024, 768, 0.75f, 0}}) {
        const vela::Size size(c.w, c.h);
        EXPECT_FLOAT_EQ(getScreenScale(size), c.f) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(getTallInset(size), c.notch) << c.w << " x " << c.h;
    }
}

// Random presses, drags and releases at random times, on tiles, page buttons and anywhere,
// checked after every frame: the set stays in range, at most the pressed mark is enlarged, and
// once nothing moves input is on and the overlay gone. Levels started must be open and saved.
TEST(LevelSelection, RandomTouchesNeverStrandInput) {
    World world(1080, 1920);
    world.progressTo(14, 17);
    GameManager* gm = world.manager();
    world.run(LevelSelectionScene::createScene());
    std::mt19937 rng(20261223);
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const vela::Size visible = world.visible();
    bool fingerDown = false;
    int starts = 0;

    auto check = [&](LevelSelectionScene* scene) {
        ASSERT_GE(scene->getSetIndex(), 0);
        ASSERT_LT(scene->getSetIndex(), kSetCount);
        int enlarged = 0;
        for (vela::Sprite* mark : scene->getNumberSprites()) enlarged += mark->getScale() > scene->getScale();
        ASSERT_LE(enlarged, fingerDown ? 1 : 0);
        if (scene->getNumberOfRunningActions() == 0) {
            ASSERT_TRUE(scene->isTouchEnabled());
            ASSERT_FALSE(scene->getPageOverlay()->isVisible());
            ASSERT_FLOAT_EQ(scene->getTopGroup()->getPositionX(), 0);
        }
    };
    auto pointFor = [&](LevelSelectionScene* scene) {
        switch (uniform(0, 4)) {
            case 0:
            case 1:
                return tileFace(scene, uniform(1, 10));
            case 2:
                return world.at(uniform(0, 1) ? "nextItem" : "prevItem");
            default:
                return Vec2(static_cast<float>(uniform(0, static_cast<int>(visible.width))),
                            static_cast<float>(uniform(0, static_cast<int>(visible.height))));
        }
    };

    for (int event = 0; event < 2000; ++event) {
        auto* scene = dynamic_cast<LevelSelectionScene*>(world.running());
        if (!scene) {
            // A level was started: the fade runs, then the play scene. Come back for more.
            fingerDown = false;
            world.wait(0.6);
            auto* play = dynamic_cast<GameScene*>(world.running());
            ASSERT_NE(play, nullptr);
            ++starts;
            const int level = gm->getCurLvlIdx();
            EXPECT_NE(gm->getLevelStatus(level), 0) << level;
            EXPECT_EQ(world.storedProgress().rfind(std::to_string(level) + ",17,", 0), 0u);
            vela::Director::getInstance()->replaceScene(LevelSelectionScene::createScene());
            world.steps(1);
            continue;
        }
        const Vec2 p = pointFor(scene);
        if (!fingerDown) {
            world.down(p);
            fingerDown = true;
        } else if (uniform(0, 2) == 0) {
            world.move(p);
        } else {
            world.up(p);
            fingerDown = false;
        }
        for (int frames = uniform(1, uniform(0, 4) == 0 ? 40 : 3); frames > 0; --frames) {
            world.steps(1);
            auto* now = dynamic_cast<LevelSelectionScene*>(world.running());
            if (!now) break;
            check(now);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(starts, 0);
    EXPECT_EQ(gm->getLastLevelIdx(), 17);
    for (int i = 18; i < kLevelCount; ++i) EXPECT_EQ(gm->getLevelStatus(i), 0) << i;
}

TEST(LevelSelection, TheEndlessPageFollowsTheLastSetOnceItsLastLevelIsDone) {
    World world(800, 1280);
    world.progressTo(59, 59);  // level 59 open, not done: six sets only
    LevelSelectionScene* scene = openSelection(world);
    ASSERT_EQ(scene->getSetIndex(), 5);
    EXPECT_EQ(scene->getPageCount(), 6);
    EXPECT_FALSE(scene->getNextItem()->isEnabled());

    world.manager()->setLevelStatus(59, 2);
    scene = openSelection(world);
    EXPECT_EQ(scene->getPageCount(), 7);
    EXPECT_TRUE(scene->getNextItem()->isEnabled());
    EXPECT_FALSE(world.node("endlessLayer")->isVisible());
    turnPage(world, "nextItem");
    ASSERT_TRUE(scene->isEndlessPage());
    EXPECT_EQ(text(world, "setLabel"), "SET - 7");
    EXPECT_EQ(text(world, "progressLabel"), "0 DONE");
    EXPECT_EQ(text(world, "endlessLabel"), "7 - 1");
    EXPECT_FALSE(world.node("boardLayer")->isVisible());
    EXPECT_TRUE(world.node("endlessItem")->isVisible());
    // A page of its own: a theme no set shows, and nothing further.
    const vela::Color3B background = world.node("backgroundLayer")->getColor();
    for (int set = 0; set < kSetCount; ++set) EXPECT_NE(background, themeTable[setThemeIndexes[set]][0]);
    EXPECT_FALSE(scene->getNextItem()->isEnabled());
    EXPECT_TRUE(scene->getPrevItem()->isEnabled());
    // Where the board's tiles were, nothing starts.
    world.tap(tileFace(scene, 1));
    world.wait(0.5);
    EXPECT_EQ(world.running(), scene);

    // The entry goes on with the run, at level 1, and saves that the run is played.
    const int pressed = world.audio.count(kButton);
    world.tapNode("endlessItem");
    EXPECT_EQ(world.audio.count(kButton), pressed + 1);
    world.wait(0.35 + 0.5 + 0.05);
    auto* play = dynamic_cast<GameScene*>(world.running());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getPlayKind(), PlayKind::Endless);
    EXPECT_EQ(play->getEndlessNumber(), 1);
    EXPECT_EQ(std::memcmp(&play->getLevelData(), &endlessLevelRecord(1), sizeof(Level)), 0);
    EXPECT_EQ(text(world, "levelLabel"), "7 - 1");
    EXPECT_FALSE(world.manager()->getIsTutorialMode());
    EXPECT_EQ(world.storedEndless(), "lanes-endless 1\nlevel 1\nlast 1\n");
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 59) << "the table's current level stays";

    // Quitting the run comes back to its page; a table level picked there ends "last played".
    play->selectQuit(nullptr);
    world.wait(0.5 + 0.35);
    scene = dynamic_cast<LevelSelectionScene*>(world.running());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isEndlessPage());
    turnPage(world, "prevItem");
    world.tap(tileFace(scene, 3));
    EXPECT_EQ(world.manager()->getCurLvlIdx(), 52);
    EXPECT_EQ(world.manager()->getPlayKind(), PlayKind::Table);
    EXPECT_EQ(world.storedEndless(), "lanes-endless 1\nlevel 1\nlast 0\n");
}
