/*
 * Shows the level sets as pages of numbered blocks, with an endless page after them once it is
 * open, and leaves for the play scene when a level is chosen. The nodes are built once in init;
 * turning a page changes setIndex, and reloadUI repaints the same nodes from it and from
 * GameManager. Input is off until the side groups have slid in, and again during a page turn or a
 * departure, so the slides, which are relative moves, cannot overlap. If the play scene cannot be
 * created, the groups slide back and input returns.
 */
#include "game/scenes/LevelSelectionScene.h"

#include <cstdio>

#include "game/board/Tables.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/ui/NodeNames.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/2d/Transition.h"
#include "vela/action/Actions.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"

using vela::Vec2;

namespace {

vela::Size visibleSize() {
    return vela::Director::getInstance()->getVisibleSize();
}

// Both groups by half the screen width, the top one by dx and the bottom one the other way.
vela::FiniteTimeAction* slideGroups(vela::Node* top, vela::Node* bottom, float duration, float dx) {
    // The moves are relative and mirrored: with dx = +half the top group goes from -half to 0 and
    // the bottom one from +half to 0. A slide out by -half must be followed by one of +half, or
    // the groups stay off their places.
    return vela::Spawn::create(
        vela::TargetedAction::create(top,
                                     vela::EaseSineOut::create(vela::MoveBy::create(duration, Vec2(dx, 0)))),
        vela::TargetedAction::create(
            bottom, vela::EaseSineOut::create(vela::MoveBy::create(duration, Vec2(-dx, 0)))));
}

// The endless page's theme: one no set of the table shows.
constexpr int kEndlessThemeIndex = 13;

}  // namespace

LevelSelectionScene* LevelSelectionScene::createScene() {
    return vela::createNode<LevelSelectionScene>();
}

// Builds a scene that looks as the old one does, without the entrance. init picks its own page, so
// setIndex is copied over it and reloadUI has to run again.
LevelSelectionScene* LevelSelectionScene::createLike(const LevelSelectionScene& old) {
    LevelSelectionScene* scene = createScene();
    if (!scene) return nullptr;
    // Makes onEnterTransitionDidFinish return before its slide, which would push the groups half a
    // screen past the zero positions set below.
    scene->restored = true;
    scene->setIndex = old.setIndex;
    scene->reloadUI();
    scene->topGroup->setPositionX(0);
    scene->bottomGroup->setPositionX(0);
    scene->keyFocusRing->takeFocusFrom(*old.keyFocusRing);
    // init leaves input off and a restored scene skips the entrance that would enable it, so the
    // state is carried over here.
    if (old.isTouchEnabled()) scene->enableTouch();
    return scene;
}

LevelSelectionScene::~LevelSelectionScene() {
    // Balances the retain made for each sprite in init.
    for (vela::Sprite* sprite : tileSprites) sprite->release();
    for (vela::Sprite* sprite : numberSprites) sprite->release();
    // init can fail before setupUI has created the listener, hence the test.
    if (touchListener) {
        getEventDispatcher()->removeEventListener(touchListener);
        touchListener->release();
    }
    // The two listeners have different types; the casts give the list one common element type.
    for (vela::EventListener* listener :
         {static_cast<vela::EventListener*>(keyListener), static_cast<vela::EventListener*>(wheelListener)}) {
        if (!listener) continue;
        getEventDispatcher()->removeEventListener(listener);
        listener->release();
    }
}

// A number from 1 to kLevelsPerSet gives its own frame, 3 giving "Num3.png"; anything else falls
// back to the lock.
std::string LevelSelectionScene::getTileFrameName(int n) {
    if (n < 1 || n > kLevelsPerSet) return "Lock.png";
    char name[16];
    std::snprintf(name, sizeof name, "Num%d.png", n);
    return name;
}

// Valid pages run from 0 to this count less one. The sets take 0 to kSetCount - 1, and the endless
// page takes index kSetCount when it is open.
int LevelSelectionScene::getPageCount() const {
    return GameManager::getInstance()->isEndlessOpen() ? kSetCount + 1 : kSetCount;
}

// Copies the page's row into themeColors, which the rest of the scene reads. It must run after a
// change of setIndex and before anything is coloured.
void LevelSelectionScene::loadThemeColors() {
    const vela::Color3B* theme = themeTable[isEndlessPage() ? kEndlessThemeIndex : setThemeIndexes[setIndex]];
    for (int k = 0; k < kThemeColorCount; ++k) themeColors[k] = theme[k];
}

bool LevelSelectionScene::init() {
    if (!vela::Scene::init()) return false;

    GameManager* gm = GameManager::getInstance();
    levelData = levelSelectionBoard;
    setIndex = gm->getCurSetIdx();
    // After the last level, and back from the endless run, the endless page comes first.
    const bool endlessFirst = gm->takeEndlessPageRequest() || gm->getPlayKind() == PlayKind::Endless;
    // The open check keeps setIndex below getPageCount(), whatever asked for the endless page.
    if (endlessFirst && gm->isEndlessOpen()) setIndex = kSetCount;
    loadThemeColors();
    const LoadResult loaded = board.load(levelData);
    // A refused board ends init before any node is added, and the reason goes to the log.
    if (loaded != LoadResult::Ok) {
        vela::log("Level selection board refused: %s", loadResultName(loaded));
        return false;
    }
    const vela::Size visible = visibleSize();
    layout = layoutLevelSelectionBoard(board, visible);

    backgroundLayer = vela::LayerColor::create(vela::Color4B(themeColors[kThemeBackground], 255));
    backgroundLayer->setName("backgroundLayer");
    addChild(backgroundLayer);
    addChild(vela::Layer::create());
    boardLayer = vela::Layer::create();
    boardLayer->setName("boardLayer");
    addChild(boardLayer);

    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const int n = board.boardStates[x][y];
            // Cells below 1 carry no level, so they get neither sprite nor offset.
            if (n < 1) continue;
            // Levels are numbered through all the sets from 0: block 3 on the page with setIndex 2
            // is level 2 * kLevelsPerSet + 2.
            const int status = gm->getLevelStatus(kLevelsPerSet * setIndex + n - 1);
            // The offset is within the set and does not depend on the page, so it is filled once
            // and selectLevelTile adds the set's part.
            tileLevelOffsets[getTileIndexForCoord(x, y)] = n - 1;

            auto* tile = vela::Sprite::createWithSpriteFrameName("Tile.png");
            tile->setColor(getTileColor(n % 2));
            tile->setPosition(layout.tilePositions[x][y]);
            tile->setScale(layout.scale);
            // The tag keeps the block's number, from which reloadUI and onTouchBegan work out
            // colour, level and mark.
            tile->setTag(n);
            tile->setName(indexedName("tileSprites", static_cast<int>(tileSprites.size())));
            boardLayer->addChild(tile, getTileZOrder(x, y));
            // The scene holds its own reference beside the parent's; the destructor gives it back.
            tile->retain();
            tileSprites.push_back(tile);

            // The mark sits on the block's centre, not raised like the play scene's dots.
            auto* mark =
                vela::Sprite::createWithSpriteFrameName(status == 0 ? "Lock.png" : getTileFrameName(n));
            mark->setPosition(tile->getPosition());
            mark->setColor(getInverseTileColor(n % 2));
            mark->setScale(layout.scale);
            mark->setName(indexedName("numberSprites", static_cast<int>(numberSprites.size())));
            boardLayer->addChild(mark, kDotsZOrder);
            mark->retain();
            // Tile and mark are pushed in the same pass, so index i means the same block in both
            // vectors. reloadUI and onTouchBegan rely on that.
            numberSprites.push_back(mark);
        }
    }

    // The endless nodes must exist before setupUI, whose closing reloadUI colours and hides them.
    // disableTouch comes last because it switches menus made in both setups.
    setupEndlessPage();
    setupUI();
    setupKeys();
    disableTouch();
    return true;
}

void LevelSelectionScene::setupEndlessPage() {
    const vela::Size visible = visibleSize();
    const float f = getScreenScale(visible);
    endlessLayer = vela::Layer::create();
    endlessLayer->setName("endlessLayer");
    addChild(endlessLayer);

    const Vec2 centre(visible.width / 2.0f, visible.height / 2.0f);
    // Both images use the same frame; reloadUI tells them apart by colour, 1 for the resting tile
    // and 0 for the pressed one.
    auto* normal = vela::Sprite::createWithSpriteFrameName("Tile.png");
    auto* pressed = vela::Sprite::createWithSpriteFrameName("Tile.png");
    endlessTile = normal;
    endlessTile->setName("endlessTile");
    pressed->setName("endlessTilePressed");
    endlessItem = vela::MenuItemSprite::create(normal, pressed, vela::menuCallback(this, &LevelSelectionScene::selectEndless));
    endlessItem->setName("endlessItem");
    endlessItem->setPosition(centre);
    // The one block of this page is 2.2 times as large as a level block.
    endlessItem->setScale(layout.scale * 2.2f);
    endlessMenu = vela::Menu::create(endlessItem);
    endlessMenu->setPosition(0.0f, 0.0f);
    endlessMenu->setName("endlessMenu");
    endlessLayer->addChild(endlessMenu);

    endlessTitle = vela::Label::createWithTTF("ENDLESS", kFontPath, 24.0f * f);
    endlessTitle->setName("endlessTitle");
    endlessTitle->setPosition(centre.x, centre.y + 90.0f * layout.scale + 30.0f * f);
    endlessLayer->addChild(endlessTitle);
    endlessLabel = vela::Label::createWithTTF("", kFontPath, 28.0f * f);
    endlessLabel->setName("endlessLabel");
    // The lift is multiplied by the tile's own 2.2, so the text stays at the same place on the
    // enlarged block.
    endlessLabel->setPosition(centre + Vec2(0.0f, 2.2f * static_cast<float>(layout.dotLift)));  // on the top face
    endlessLayer->addChild(endlessLabel, kDotsZOrder);
}

// Both sides share one picture: a left plate is flipped on both axes, which is a half turn, and
// anchored by its left edge. The outer edge lies 15 * f beyond the screen: with f = 1 and a width
// of 320, at -15 on the left and 335 on the right. These places are for a group at rest at x = 0.
vela::Sprite* LevelSelectionScene::addPlate(vela::Node* group, bool left, const vela::Color3B& color, float y,
                                            const char* name) {
    const vela::Size visible = visibleSize();
    const float f = getScreenScale(visible);
    auto* plate = vela::Sprite::createWithSpriteFrameName("ButtonBase.png");
    plate->setFlippedX(left);
    plate->setFlippedY(left);
    plate->setAnchorPoint(left ? Vec2(0.0f, 0.5f) : Vec2(1.0f, 0.5f));
    plate->setScale(f);
    plate->setColor(color);
    plate->setPosition(left ? -15.0f * f : visible.width + 15.0f * f, y);
    plate->setName(name);
    group->addChild(plate);
    return plate;
}

void LevelSelectionScene::setupUI() {
    const vela::Size visible = visibleSize();
    const float f = getScreenScale(visible);
    const float notch = getTallInset(visible);
    GameManager* gm = GameManager::getInstance();

    touchListener = vela::EventListenerTouchOneByOne::create();
    // Kept for the life of the scene, as enableTouch and disableTouch go on using it; the
    // destructor releases it.
    touchListener->retain();
    touchListener->onTouchBegan = [this](vela::Touch* t, vela::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](vela::Touch* t, vela::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](vela::Touch* t, vela::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch (a transition starting) must not leave a mark enlarged.
    touchListener->onTouchCancelled = [this](vela::Touch*, vela::Event*) {
        selectedTileIndex = -1;
        resetMarkScales();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);

    topGroup = vela::Layer::create();
    topGroup->setName("topGroup");
    addChild(topGroup);
    bottomGroup = vela::Layer::create();
    bottomGroup->setName("bottomGroup");
    addChild(bottomGroup);

    // The rows are measured from the edges and moved inwards by the inset. With f = 1, no inset
    // and a height of 480, the top plates lie at 400 and 360, the bottom ones at 80 and 120.
    const float topY = visible.height - 80.0f * f - notch;
    upperTopPlate = addPlate(topGroup, true, themeColors[kThemeInterface1], topY, "upperTopPlate");
    lowerTopPlate =
        addPlate(topGroup, true, themeColors[kThemeInterface1], topY - 40.0f * f, "lowerTopPlate");
    const float bottomY = 80.0f * f + notch;
    lowerBottomPlate =
        addPlate(bottomGroup, false, themeColors[kThemeInterface2], bottomY, "lowerBottomPlate");
    upperBottomPlate =
        addPlate(bottomGroup, false, themeColors[kThemeInterface2], bottomY + 40.0f * f, "upperBottomPlate");

    topMenu = vela::Menu::create();
    topMenu->setPosition(0.0f, 0.0f);
    topMenu->setName("topMenu");
    topGroup->addChild(topMenu);

    // These first texts never show: reloadUI, at the end of init, replaces them at once with
    // "SET - %d" and "%d / %d".
    char text[32];
    std::snprintf(text, sizeof text, "SET-%d", setIndex + 1);
    setLabel = vela::Label::createWithTTF(text, kFontPath, 20.0f * f);
    setLabel->setColor(themeColors[kThemeInterface2]);
    setLabel->setPosition(38.0f * f, upperTopPlate->getPositionY());
    setLabel->setName("setLabel");
    topGroup->addChild(setLabel);
    std::snprintf(text, sizeof text, "%d/%d", gm->getLevelSetProgress(setIndex), kLevelsPerSet);
    progressLabel = vela::Label::createWithTTF(text, kFontPath, 20.0f * f);
    progressLabel->setColor(themeColors[kThemeInterface2]);
    progressLabel->setPosition(38.0f * f, lowerTopPlate->getPositionY());
    progressLabel->setName("progressLabel");
    topGroup->addChild(progressLabel);

    // Builds one paging control from a method pointer and a name stem: "prev" names the label
    // "prevLabel" and the item "prevItem". The text inside is a label and hides the character
    // buffer outside.
    auto pageItem = [&](const char* label, void (LevelSelectionScene::*action)(vela::Ref*), float y,
                        const char* name) {
        auto* text = vela::Label::createWithTTF(label, kFontPath, 18.0f * f);
        text->setColor(themeColors[kThemeInterface1]);
        text->setName(std::string(name) + "Label");
        auto* item = vela::MenuItemLabel::create(text, vela::menuCallback(this, action));
        item->setPosition(visible.width - 37.0f * f, y);
        item->setTouchMargin(86.0f * f, 12.0f * f);
        item->setName(std::string(name) + "Item");
        return item;
    };
    // PREV sits on the lower plate and NEXT on the upper one. reloadUI dims plate and item by the
    // same pairs, so the two places must change together.
    prevItem = pageItem("PREV", &LevelSelectionScene::selectPrev, lowerBottomPlate->getPositionY(), "prev");
    nextItem = pageItem("NEXT", &LevelSelectionScene::selectNext, upperBottomPlate->getPositionY(), "next");
    bottomMenu = vela::Menu::create(prevItem, nextItem);
    bottomMenu->setPosition(0.0f, 0.0f);
    bottomMenu->setName("bottomMenu");
    bottomGroup->addChild(bottomMenu);

    // The groups start half a screen out, to the left and to the right, which is exactly what the
    // entrance slide makes up for.
    topGroup->setPositionX(-visible.width / 2.0f);
    bottomGroup->setPositionX(visible.width / 2.0f);

    // A sheet in the background colour that hides the repaint during a page turn; page() shows it,
    // fades it and hides it again.
    pageOverlay = vela::LayerColor::create(vela::Color4B(themeColors[kThemeBackground], 255));
    pageOverlay->setOpacity(0);
    pageOverlay->setVisible(false);
    pageOverlay->setName("pageOverlay");
    addChild(pageOverlay, kOverlayZOrder);

    // Has to come last, since it writes to the plates, labels, items and overlay created above.
    reloadUI();
}

// Brings the existing nodes in line with setIndex and the player's progress. It moves nothing and
// leaves input alone, so it can run behind the overlay in the middle of a page turn.
void LevelSelectionScene::reloadUI() {
    GameManager* gm = GameManager::getInstance();
    loadThemeColors();

    backgroundLayer->setColor(themeColors[kThemeBackground]);
    pageOverlay->setColor(themeColors[kThemeBackground]);
    upperTopPlate->setColor(themeColors[kThemeInterface1]);
    lowerTopPlate->setColor(themeColors[kThemeInterface1]);
    prevItem->getLabel()->setColor(themeColors[kThemeInterface1]);
    nextItem->getLabel()->setColor(themeColors[kThemeInterface1]);
    lowerBottomPlate->setColor(themeColors[kThemeInterface2]);
    upperBottomPlate->setColor(themeColors[kThemeInterface2]);
    setLabel->setColor(themeColors[kThemeInterface2]);
    progressLabel->setColor(themeColors[kThemeInterface2]);

    char text[32];
    std::snprintf(text, sizeof text, "SET - %d", setIndex + 1);
    setLabel->setString(text);
    // The level reached is not solved yet, so it is left out: reaching 8 shows "7 DONE".
    if (isEndlessPage()) {
        // The run has no end: the page counts the levels solved.
        std::snprintf(text, sizeof text, "%d DONE", gm->getEndlessReached() - 1);
    } else {
        std::snprintf(text, sizeof text, "%d / %d", gm->getLevelSetProgress(setIndex), kLevelsPerSet);
    }
    progressLabel->setString(text);

    // Exactly one of the two layers is visible, so the level blocks and the endless tile never
    // show together.
    boardLayer->setVisible(!isEndlessPage());
    endlessLayer->setVisible(isEndlessPage());
    if (isEndlessPage()) {
        const int reached = gm->getEndlessReached();
        // The endless run is labelled as the set after the last, followed by the level reached.
        std::snprintf(text, sizeof text, "%d - %d", kSetCount + 1, reached);
        endlessLabel->setString(text);
        endlessLabel->setColor(getInverseTileColor(1));
        endlessTitle->setColor(themeColors[kThemeInterface2]);
        endlessTile->setColor(getTileColor(1));
        if (auto* pressed = dynamic_cast<vela::Sprite*>(endlessItem->getSelectedImage()))
            pressed->setColor(getTileColor(0));
        // Made while the player looks at the page, so that the tap opens it at once (without
        // threads, a slice a frame).
        gm->getEndlessMaker().prepare(reached);
        // Once made, the page rests again (a still screen draws and steps nothing).
        schedule(
            [this, reached](float) {
                // The level is captured by value, so the check goes on asking about the one
                // requested here. It runs each frame until that level is ready and then removes
                // itself.
                if (GameManager::getInstance()->getEndlessMaker().ready(reached)) unschedule("makeEndless");
            },
            0.0f, "makeEndless");
    } else {
        // Stops a check still running from the endless page when another page is shown.
        unschedule("makeEndless");
    }

    for (size_t i = 0; i < tileSprites.size(); ++i) {
        const int n = tileSprites[i]->getTag();
        tileSprites[i]->setColor(getTileColor(n % 2));
        const bool locked = gm->getLevelStatus(kLevelsPerSet * setIndex + n - 1) == 0;
        // The sprite stays and its frame changes, so a level unlocked since the last repaint turns
        // from lock to number here.
        numberSprites[i]->setSpriteFrame(locked ? "Lock.png" : getTileFrameName(n));
        numberSprites[i]->setColor(getInverseTileColor(n % 2));
    }

    // The first set dims PREV and the last page NEXT; the pages between have both.
    if (setIndex == 0) {
        // Each branch sets both controls, because the page before may have left either of them
        // dimmed.
        setControlDimmed(lowerBottomPlate, prevItem, true);
        setControlDimmed(upperBottomPlate, nextItem, false);
    } else if (setIndex == getPageCount() - 1) {
        // The last page depends on getPageCount(): the final set dims NEXT while the endless page
        // is closed and keeps it once that page is open.
        setControlDimmed(lowerBottomPlate, prevItem, false);
        setControlDimmed(upperBottomPlate, nextItem, true);
    } else {
        setControlDimmed(lowerBottomPlate, prevItem, false);
        setControlDimmed(upperBottomPlate, nextItem, false);
    }
}

void LevelSelectionScene::onEnterTransitionDidFinish() {
    vela::Scene::onEnterTransitionDidFinish();
    GameManager::getInstance()->playMusic(kMusicPath, true);
    // A restored scene already has its groups in place and its input state set by createLike.
    if (restored) return;
    const float half = visibleSize().width / 2.0f;
    // Input starts in the callback, after the 0.3 second slide, so that no other slide can begin
    // while the groups are still moving.
    runAction(vela::Sequence::create(slideGroups(topGroup, bottomGroup, 0.3f, half),
                                     vela::CallFunc::create([this] { enableTouch(); })));
}

void LevelSelectionScene::selectPrev(vela::Ref* sender) {
    (void)sender;
    page(-1);
}

void LevelSelectionScene::selectNext(vela::Ref* sender) {
    (void)sender;
    page(+1);
}

// Turns the page in four steps of 0.25 seconds: groups out, overlay in, overlay out, groups in.
// reloadUI runs between the two fades, when the overlay is opaque, so the change of colours and
// marks is not seen.
void LevelSelectionScene::page(int step) {
    // The end items are disabled; this only keeps a direct call inside the pages.
    if (setIndex + step < 0 || setIndex + step >= getPageCount()) return;
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    // Must come before the sequence: a second turn during this one would add its own relative
    // slides.
    disableTouch();
    // The index changes at once, but the picture follows only half a second later; with input off,
    // no tap can land on a block that still shows the old page.
    setIndex += step;
    pageOverlay->setOpacity(0);
    pageOverlay->setVisible(true);

    const float half = visibleSize().width / 2.0f;
    runAction(vela::Sequence::create(
        slideGroups(topGroup, bottomGroup, 0.25f, -half),
        vela::TargetedAction::create(pageOverlay, vela::FadeTo::create(0.25f, 255)),
        vela::CallFunc::create([this] { reloadUI(); }),
        vela::TargetedAction::create(pageOverlay, vela::FadeTo::create(0.25f, 0)),
        slideGroups(topGroup, bottomGroup, 0.25f, half), vela::CallFunc::create([this] {
            enableTouch();
            pageOverlay->setVisible(false);
        })));
}

// Returns true even when no block is hit, so the touch is followed to its end; a selection of -1
// then does nothing. On the endless page it is always -1, and the tile there is handled by its
// menu.
bool LevelSelectionScene::onTouchBegan(vela::Touch* touch, vela::Event* event) {
    (void)event;
    selectedTileIndex = isEndlessPage() ? -1 : getSelectedTileIndexForCoord(touch->getLocation());
    // The -1 test must come first, as stateAt would otherwise be asked about no tile at all.
    if (selectedTileIndex != -1 && board.stateAt(selectedTileIndex) < 1) selectedTileIndex = -1;
    if (selectedTileIndex != -1) {
        const int n = board.stateAt(selectedTileIndex);
        for (size_t i = 0; i < tileSprites.size(); ++i) {
            // Sprites lie in the order of creation, not by tile index, so the mark is found
            // through the tag. It grows by a fifth while pressed.
            if (tileSprites[i]->getTag() == n) numberSprites[i]->setScale(layout.scale * 1.2f);
        }
    }
    return true;
}

void LevelSelectionScene::onTouchMoved(vela::Touch* touch, vela::Event* event) {
    (void)event;
    // Sliding off a tile gives it up for this touch; coming back does not take it again.
    if (getSelectedTileIndexForCoord(touch->getLocation()) != selectedTileIndex) {
        // Pressing tile 4 and sliding to 5 sets -1; back on 4, the comparison is 4 against -1, so
        // the tile stays given up.
        selectedTileIndex = -1;
        resetMarkScales();
    }
}

void LevelSelectionScene::onTouchEnded(vela::Touch* touch, vela::Event* event) {
    (void)touch;
    (void)event;
    // The tile is copied before the press is cleared, because selectLevelTile still needs it.
    const int tile = selectedTileIndex;
    selectedTileIndex = -1;
    selectLevelTile(tile);
    resetMarkScales();
}

// Starts the level behind a tile, ignoring a negative index, a tile without a level and a locked
// level. An offset of 2 on the page with setIndex 1 gives level kLevelsPerSet + 2.
void LevelSelectionScene::selectLevelTile(int tile) {
    if (tile < 0 || board.stateAt(tile) < 1) return;
    const int level = kLevelsPerSet * setIndex + tileLevelOffsets[tile];
    if (GameManager::getInstance()->getLevelStatus(level) != 0) startLevel(level);
}

void LevelSelectionScene::startLevel(int level) {
    GameManager* gm = GameManager::getInstance();
    gm->playEffect(kButtonSoundPath);
    disableTouch();
    leaving = true;
    // The level is handed over through GameManager, as createScene takes no argument; it must be
    // set before the callback below creates the scene.
    gm->setCurLvlIdx(level);
    gm->saveData();

    const float half = visibleSize().width / 2.0f;
    // The colour is copied into the callback, which runs after the slide.
    const vela::Color3B fade = themeColors[kThemeBackground];
    runAction(vela::Sequence::create(
        slideGroups(topGroup, bottomGroup, 0.3f, -half), vela::CallFunc::create([this, fade, half] {
            if (vela::Scene* play = GameScene::createScene()) {
                vela::Director::getInstance()->replaceScene(vela::TransitionFade::create(0.5f, play, fade));
                return;
            }
            // The play scene refused the level (its reason is in the log): stay here, usable.
            leaving = false;
            // The groups are half a screen out at this point, so the opposite slide brings them
            // back to 0 before input returns.
            runAction(vela::Sequence::create(slideGroups(topGroup, bottomGroup, 0.3f, half),
                                             vela::CallFunc::create([this] { enableTouch(); })));
        })));
}

// Slides the groups out and hands over to leaveForEndless, which may have to wait for the level.
void LevelSelectionScene::selectEndless(vela::Ref* sender) {
    (void)sender;
    // From its page, or by Escape back into the run the player came from.
    if (!isEndlessPage() && GameManager::getInstance()->getPlayKind() != PlayKind::Endless) return;
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    disableTouch();
    leaving = true;
    const float half = visibleSize().width / 2.0f;
    runAction(vela::Sequence::create(slideGroups(topGroup, bottomGroup, 0.3f, -half),
                                     vela::CallFunc::create([this] { leaveForEndless(); })));
}

void LevelSelectionScene::leaveForEndless() {
    GameManager* gm = GameManager::getInstance();
    // Made while the page was shown; a slow browser may still be at it, a slice a frame.
    if (!gm->getEndlessMaker().ready(gm->getEndlessReached())) {
        // Tries again on the next frame instead of blocking. Meanwhile input stays off and the
        // groups stay out.
        scheduleOnce([this](float) { leaveForEndless(); }, 0.0f, "waitEndless");
        return;
    }
    // Switches GameManager to the endless run before the play scene is created, as startLevel does
    // with its level index.
    gm->playEndless();
    if (vela::Scene* play = GameScene::createScene()) {
        vela::Director::getInstance()->replaceScene(
            vela::TransitionFade::create(0.5f, play, themeColors[kThemeBackground]));
        return;
    }
    // The play scene was not created, so this undoes the departure: groups back in, then input on.
    leaving = false;
    const float half = visibleSize().width / 2.0f;
    runAction(vela::Sequence::create(slideGroups(topGroup, bottomGroup, 0.3f, half),
                                     vela::CallFunc::create([this] { enableTouch(); })));
}

// Resets all the marks, so callers need not know which one was enlarged.
void LevelSelectionScene::resetMarkScales() {
    for (vela::Sprite* mark : numberSprites) mark->setScale(layout.scale);
}

int LevelSelectionScene::getTileIndexForCoord(int x, int y) const {
    return board.getTileIndexForCoord(x, y);
}

TileCoord LevelSelectionScene::getTileCoordForIndex(int index) const {
    return board.getTileCoordForIndex(index);
}

// A negative index, meaning no tile, gives the origin and is never used to look up the layout.
Vec2 LevelSelectionScene::getTilePositionForIndex(int index) const {
    if (index < 0) return Vec2(0, 0);
    const TileCoord c = getTileCoordForIndex(index);
    return layout.tilePositions[c.x][c.y];
}

int LevelSelectionScene::getSelectedTileIndexForCoord(const Vec2& point) const {
    // The leading :: picks the free function; without it the name would find this method, which
    // takes one argument.
    return ::getSelectedTileIndexForCoord(board, layout, point);
}

// Switches the listener and the three menus together, and refreshes the key focus last, when their
// new state is in place.
void LevelSelectionScene::enableTouch() {
    touchListener->setEnabled(true);
    topMenu->setEnabled(true);
    bottomMenu->setEnabled(true);
    endlessMenu->setEnabled(true);
    refreshKeyFocus();
}

// Counterpart of enableTouch. init may call it only after the marks, the listener and the menus
// exist, since it touches all of them.
void LevelSelectionScene::disableTouch() {
    // A disabled listener loses the touch it holds without an end: drop its press here.
    selectedTileIndex = -1;
    resetMarkScales();
    touchListener->setEnabled(false);
    topMenu->setEnabled(false);
    bottomMenu->setEnabled(false);
    endlessMenu->setEnabled(false);
    refreshKeyFocus();
}

bool LevelSelectionScene::isTouchEnabled() const {
    // The bottom menu stands for all three, which enableTouch and disableTouch switch together.
    // createLike reads this to carry the state over.
    return touchListener->isEnabled() && bottomMenu->isEnabled();
}
