/*
 * Runs the level editor: it loads the current level into an EditorBoard, draws three sprites per
 * cell and turns touches and buttons into board edits. The board holds the truth and decides
 * whether an edit is allowed; the scene then repaints the cells that changed. editMode selects
 * both the buttons offered and what a touch does. The two pop-ups report back through
 * onPopUpClicked, onPopUpClosed and onEvent. Edits reach GameManager only through saveLevelData,
 * which TEST and EXPORT call, while NEW replaces the current level and starts another scene.
 */
#include "game/scenes/EditorScene.h"

#include <algorithm>

#include "game/board/LevelCode.h"
#include "game/board/LevelText.h"
#include "game/popups/EditorPanel.h"
#include "game/popups/LaneSettingLayer.h"
#include "game/popups/LevelSettingLayer.h"
#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/ui/NodeNames.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Menu.h"
#include "vela/2d/Sprite.h"
#include "vela/2d/Transition.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"
#include "vela/gesture/SwipeGestureRecognizer.h"

namespace {

// The drag trail of ToggleDot mode highlights at most this many cells.
constexpr size_t kTrailLength = 3;

}  // namespace

EditorScene* EditorScene::createScene() {
    return vela::createNode<EditorScene>();
}

// Counts outside 1..4 fall back to the frame for 0. The leading :: picks the free function;
// without it the member would call itself without end.
std::string EditorScene::getTileFrameName(int n) {
    return n >= 1 && n <= 4 ? ::getTileFrameName(n) : ::getTileFrameName(0);
}

// Matches the retain that buildBoardSprites makes for each sprite.
EditorScene::~EditorScene() {
    for (vela::Sprite* sprite : tileSprites) sprite->release();
    for (vela::Sprite* sprite : dotSprites) sprite->release();
    for (vela::Sprite* sprite : markerSprites) sprite->release();
}

bool EditorScene::init() {
    if (!vela::Scene::init()) return false;
    setName("EditorScene");

    GameManager* manager = GameManager::getInstance();
    // `restoring` is set only while createLike runs init. The record then comes from the old scene
    // and not from GameManager, which may hold an earlier state.
    levelData = restoring ? restoring->levelData : manager->getCurLevelData();
    board.load(levelData);
    // Replaces the freshly loaded board as a whole, bringing over edits and recorded moves that
    // were not saved. It has to happen before the layout and the sprites, which are made from the
    // board.
    if (restoring) board = restoring->board;
    std::copy_n(getThemeColors(levelData.themeIndex), kThemeColorCount, themeColors);

    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    // Worked out for the visible size of this moment, so it must come before buildBoardSprites,
    // which reads the positions, the scale and the dot lift from it.
    layout = layoutEditorBoard(board, visible);
    for (const std::string& line : layout.logLines) vela::log("%s", line.c_str());

    auto* background = vela::LayerColor::create(vela::Color4B(themeColors[kThemeBackground], 255));
    background->setName("background");
    addChild(background);
    boardLayer = vela::Layer::create();
    boardLayer->setName("boardLayer");
    addChild(boardLayer);
    buildBoardSprites();
    logLanes();

    touchListener = vela::EventListenerTouchOneByOne::create();
    // Touches are passed on as well as handled, so the menu and the swipe recognizer are not
    // starved by a listener that accepts each touch.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](vela::Touch* t, vela::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](vela::Touch* t, vela::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](vela::Touch* t, vela::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);

    auto* swipe = vela::SwipeGestureRecognizer::create();
    swipe->setName("swipeRecognizer");
    swipe->setDirection(vela::SWIPE_LEFT);
    swipe->setCancelsTouchesInView(false);
    swipe->setTarget([this](const vela::Swipe& s) { didSwipe(s); });
    addChild(swipe);

    editorMenu = vela::Menu::create();
    editorMenu->setName("editorMenu");
    editorMenu->setPosition(0, 0);
    addChild(editorMenu);

    popUps.setUp(this, PopUpStage::kAtOnce, [this](bool on) { on ? enableTouch() : disableTouch(); });
    levelSettingLayer = LevelSettingLayer::create(this);
    laneSettingLayer = LaneSettingLayer::create(this);
    if (!popUps.add(levelSettingLayer, "levelSettingLayer") || !popUps.add(laneSettingLayer, "laneSettingLayer"))
        return false;

    setupKeys();
    // An old scene's mode wins; otherwise test mode opens in Ready, with TEST and EXPORT at hand,
    // and a plain start opens in Setup.
    editMode = restoring ? restoring->editMode : manager->getIsTestMode() ? Ready : Setup;
    reloadMenu();
    return true;
}

// Builds a scene showing what `old` shows: board, mode and any open pop-up. It constructs the
// object by hand because `restoring` must be set before init runs. Returns null if init fails.
EditorScene* EditorScene::createLike(const EditorScene& old) {
    auto* scene = new EditorScene();
    scene->restoring = &old;
    const bool built = scene->init();
    // Cleared as soon as init is done, so the new scene keeps no pointer to the old one, which may
    // be destroyed first.
    scene->restoring = nullptr;
    if (!built) {
        // Not yet autoreleased here, so it is deleted directly.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    // buildBoardSprites colours from the level record, which does not know the edits made since;
    // this pass repaints from the board.
    scene->showBoard();
    // The pop-ups reopen through their normal button handlers, which ignore the sender, so null
    // will do. The NEW dialog starts from GameManager's level and then needs the size that had
    // been stepped to.
    if (old.laneSettingLayer->isVisible()) {
        scene->selectLaneSetting(nullptr);
    } else if (old.levelSettingLayer->isVisible()) {
        scene->selectNew(nullptr);
        scene->levelSettingLayer->setMapSize(old.levelSettingLayer->getMapWidth(),
                                             old.levelSettingLayer->getMapHeight());
    }
    return scene;
}

// A block shows its tile and dots, an empty cell its marker, and a hole nothing.
void EditorScene::showBoard() {
    for (int i = 0; i < board.cellCount(); ++i) {
        const int kind = kindAt(i);
        tileSprites[i]->setVisible(kind == EditorBoard::Block);
        dotSprites[i]->setVisible(kind == EditorBoard::Block);
        dotSprites[i]->setSpriteFrame(getTileFrameName(stateAt(i)));
        markerSprites[i]->setVisible(kind == EditorBoard::EmptyCell);
        if (kind == EditorBoard::Block) paintHomeLaneColor(i);
    }
}

// Creates the sprites in cell order, so index i means the same cell in all three vectors and on
// the board. Each is retained for those vectors as well as being a child of boardLayer.
void EditorScene::buildBoardSprites() {
    const int cells = board.cellCount();
    tileSprites.reserve(cells);
    dotSprites.reserve(cells);
    markerSprites.reserve(cells);
    for (int i = 0; i < cells; ++i) {
        // Cells are numbered row by row: on a board 3 wide, index 7 is row 2, column 1. With
        // height 4, row 0 gets z 204 and row 3 gets z 201.
        const int y = i / board.width;
        const int state = board.stateAt(i);
        // Taken from the level record, so it can differ from the lane's colour once lanes are
        // edited; toggleTile and showBoard repaint for that reason.
        const int c = EditorBoard::recordBlockColor(levelData, i);
        const vela::Vec2 at = getTilePositionForIndex(i);
        // Lower rows in front of higher ones; the dots and the marker one above their block.
        const int z = board.height - y + 200;

        vela::Sprite* tile = vela::Sprite::createWithSpriteFrameName("Tile.png");
        tile->setName(indexedName("tileSprites", i));
        tile->setColor(getTileColor(c));
        tile->setPosition(at);
        tile->setScale(layout.scale);
        boardLayer->addChild(tile, z);

        vela::Sprite* dots = vela::Sprite::createWithSpriteFrameName(getTileFrameName(state));
        dots->setName(indexedName("dotSprites", i));
        dots->setColor(getInverseTileColor(c));
        dots->setPosition(at.x, at.y + layout.dotLift);
        dots->setScale(layout.scale);
        boardLayer->addChild(dots, z + 1);

        vela::Sprite* marker = vela::Sprite::createWithSpriteFrameName("Tile.png");
        marker->setName(indexedName("markerSprites", i));
        marker->setColor(getTileColor(c));
        marker->setPosition(at);
        // The marker is the same tile picture at three tenths of the size, standing for an empty
        // cell.
        marker->setScale(0.3f * layout.scale);
        marker->setVisible(false);
        boardLayer->addChild(marker, z + 1);

        // A positive state leaves the block and its dots visible, 0 shows the marker alone, and a
        // negative state shows nothing. The hidden sprites are kept, as a later edit may need
        // them.
        if (state <= 0) {
            tile->setVisible(false);
            dots->setVisible(false);
        }
        if (state == 0) marker->setVisible(true);
        tile->retain();
        dots->retain();
        marker->retain();
        tileSprites.push_back(tile);
        dotSprites.push_back(dots);
        markerSprites.push_back(marker);
    }
}

// --- geometry

bool EditorScene::isAdjacentTile(int a, int b) const {
    // -1 means the trail has no cell yet, so any cell may be its first.
    if (a == -1) return true;
    const int direction = board.getAdjacentDirection(a, b);
    if (direction >= 0) vela::log("adj %d %d %d", a, b, direction);
    return direction >= 0;
}

vela::Vec2 EditorScene::getTilePositionForIndex(int index) const {
    // Gives the origin for "no cell", since a negative index has no coordinate to look up.
    if (index < 0) return vela::Vec2(0, 0);
    const TileCoord c = board.getTileCoordForIndex(index);
    return layout.tilePositions[c.x][c.y];
}

// --- lanes and menu

void EditorScene::updateLaneCount() {
    board.updateLaneCount();
    logLanes();
}

void EditorScene::logLanes() const {
    vela::log("Lane: %d", board.laneCount);
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) vela::log("LL: %d %d: %d", x, y, board.boardLanes[x][y]);
    }
}

// The text doubles as the node's name, and x and y are in screen coordinates because editorMenu
// sits at the origin.
void EditorScene::addButton(const char* text, void (EditorScene::*action)(vela::Ref*), float x, float y) {
    vela::Label* label = vela::Label::createWithTTF(text, kFontPath, 14);
    label->setColor(editorColors(themeColors).text);
    vela::MenuItemLabel* item = vela::MenuItemLabel::create(label, vela::menuCallback(this, action));
    item->setName(text);
    item->setTouchPadding(10, 10);
    item->setPosition(x, y);
    editorMenu->addChild(item);
}

// Throws the old buttons away and builds those of the current mode. The menu node itself stays, so
// a rebuild does not alter whether it is enabled.
void EditorScene::reloadMenu() {
    editorMenu->removeAllChildren();
    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    switch (editMode) {
        case Setup:
            addButton("NEW", &EditorScene::selectNew, 35, H - 35);
            addButton("TILE", &EditorScene::selectToggleTile, W / 2, H - 35);
            addButton("DOT", &EditorScene::selectToggleDot, W - 40, H - 35);
            addButton("LANE", &EditorScene::selectLaneSetting, 40, 35);
            break;
        case ToggleTile:
            addButton("DONE", &EditorScene::selectDoneToggleTile, W / 2, H - 35);
            break;
        case ToggleDot:
            addButton("DONE", &EditorScene::selectDoneToggleDot, W / 2, H - 35);
            break;
        case Ready:
            addButton("NEW", &EditorScene::selectNew, 35, H - 35);
            addButton("DOT", &EditorScene::selectToggleDot, W / 2, H - 35);
            addButton("TEST", &EditorScene::selectTest, W - 35, H - 35);
            addButton("LANE", &EditorScene::selectLaneSetting, 40, 35);
            addButton("RESET", &EditorScene::selectReset, W / 2, 35);
            addButton("EXPORT", &EditorScene::selectExport, W - 50, 35);
            break;
        default:
            break;
    }
}

// The mode is set first because reloadMenu chooses the buttons by it.
void EditorScene::setEditMode(EditMode mode) {
    editMode = mode;
    reloadMenu();
}

void EditorScene::selectToggleTile(vela::Ref*) {
    setEditMode(ToggleTile);
}

void EditorScene::selectDoneToggleTile(vela::Ref*) {
    setEditMode(Setup);
}

void EditorScene::selectToggleDot(vela::Ref*) {
    setEditMode(ToggleDot);
}

// Goes on to Ready, not back to Setup. Ready offers no TILE button, so the board's shape is
// settled once dots have been edited, until NEW starts over.
void EditorScene::selectDoneToggleDot(vela::Ref*) {
    setEditMode(Ready);
}

void EditorScene::enableTouch() {
    editorMenu->setEnabled(true);
}

// Stops the menu alone. Board touches need no switch here: the pop-ups open from Setup and Ready,
// and in those modes onTouchEnded changes nothing.
void EditorScene::disableTouch() {
    editorMenu->setEnabled(false);
}

// Left swipes are logged and have no other effect.
void EditorScene::didSwipe(const vela::Swipe& swipe) {
    vela::log("swipe %d", swipe.direction);
}

// --- touches

bool EditorScene::onTouchBegan(vela::Touch* touch, vela::Event*) {
    // The start is cleared on every touch, so a drag that begins off a block cannot reuse the
    // start of the one before.
    const int hit = getSelectedTileIndexForCoord(touch->getLocation());
    touchTileIndex = hit;
    dragStartIndex = -1;
    // Only a block can start a move: the move gives the start's dots to the empty cell, so
    // starting on an empty cell would make a block out of nothing.
    if (hit >= 0 && editMode == ToggleDot && board.canStartMove(hit)) {
        dragStartIndex = hit;
        dragTrail.clear();
        trailLastIndex = -1;
    }
    // Accepts touches that begin off the board too, so one that slides onto a cell is still
    // followed and can toggle it on release.
    return true;
}

// The cell under the finger is noted before the mode is checked, because ToggleTile acts on the
// last one when the finger lifts.
void EditorScene::onTouchMoved(vela::Touch* touch, vela::Event*) {
    const int hit = getSelectedTileIndexForCoord(touch->getLocation());
    touchTileIndex = hit;
    if (hit < 0 || editMode != ToggleDot || dragStartIndex == -1) return;
    // A cell joins the trail if there is room, it is not in it already and it borders the last
    // one. After 4 and 5, going back to 4 is refused, while a neighbour of 5 becomes the third and
    // last entry.
    if (hit == trailLastIndex || dragTrail.size() >= kTrailLength) return;
    if (std::find(dragTrail.begin(), dragTrail.end(), hit) != dragTrail.end()) return;
    if (!isAdjacentTile(trailLastIndex, hit)) return;
    // The trail serves as a highlight; recordMove hands the board just the start cell.
    dragTrail.push_back(hit);
    trailLastIndex = hit;
    markerSprites[hit]->setVisible(true);
}

// Edits happen on release, so the finger can still slide to another cell in ToggleTile mode. In
// Setup and Ready a touch ends without effect.
void EditorScene::onTouchEnded(vela::Touch*, vela::Event*) {
    if (editMode == ToggleTile) {
        toggleTile();
    } else if (editMode == ToggleDot) {
        recordMove();
    }
}

// The board makes the change and may refuse it; unless it answers Done, the sprites stay as they
// are.
void EditorScene::toggleTile() {
    const int p = touchTileIndex;
    if (board.toggleTile(p) != EditResult::Done) return;
    logLanes();
    // Every block takes its lane's colour: a block made from an empty cell still shows the
    // colour it was built with, and a toggle that ends or starts a lane renumbers the lanes.
    for (int i = 0; i < board.cellCount(); ++i) {
        // Holes are skipped, as nothing of them is drawn.
        if (kindAt(i) != EditorBoard::Hole) paintHomeLaneColor(i);
    }
    const int kind = kindAt(p);
    tileSprites[p]->setVisible(kind == EditorBoard::Block);
    dotSprites[p]->setVisible(false);
    markerSprites[p]->setVisible(kind == EditorBoard::EmptyCell);
}

// The board picks the destination, its empty cell, and this method redraws the two cells involved.
// If the block of cell 4 goes into empty cell 7, cell 4 ends with a marker and cell 7 with the
// block, its dots and its colour. A refusal changes no sprite.
void EditorScene::recordMove() {
    const int s = dragStartIndex;
    switch (board.recordMove(s)) {
        case EditResult::NoEmptyCell:
            vela::log("Move refused: the board has no empty cell");
            return;
        case EditResult::RecordingFull:
            vela::log("Move refused: the recording is full at %d moves", kMaxRecordedMoves);
            return;
        case EditResult::Ignored:
            return;
        case EditResult::Done:
            break;
    }
    const int e = board.recordedMoves.front();  // the cell the block went into
    tileSprites[s]->setVisible(false);
    dotSprites[s]->setVisible(false);
    markerSprites[s]->setVisible(true);
    tileSprites[e]->setVisible(true);
    dotSprites[e]->setVisible(true);
    markerSprites[e]->setVisible(false);
    // Read after the board has made the move, so this is the count the cell holds now.
    dotSprites[e]->setSpriteFrame(getTileFrameName(stateAt(e)));
    // Copied from the start cell and not painted by home lane: the block keeps its own colour when
    // it moves to another lane.
    tileSprites[e]->setColor(tileSprites[s]->getColor());
    dotSprites[e]->setColor(dotSprites[s]->getColor());
}

// --- buttons

void EditorScene::selectReset(vela::Ref*) {
    // Sprites are touched only after Done. Then each cell is redrawn from the board with its dots
    // hidden, and takes its home lane's colour again, which undoes the colours that moved with
    // blocks.
    const EditResult result = board.reset();
    if (result == EditResult::NoEmptyCell) vela::log("Reset refused: the board has no empty cell");
    if (result != EditResult::Done) return;
    for (int i = 0; i < board.cellCount(); ++i) {
        const int kind = kindAt(i);
        if (kind == EditorBoard::Hole) continue;
        tileSprites[i]->setVisible(kind == EditorBoard::Block);
        dotSprites[i]->setVisible(false);
        markerSprites[i]->setVisible(kind == EditorBoard::EmptyCell);
        paintHomeLaneColor(i);
    }
}

// One pop-up at a time: while one is open, the other's control does nothing.
bool EditorScene::isPopUpOpen() const {
    return popUps.isShowing();
}

// The guard matters for createLike and other direct calls as well as for presses.
void EditorScene::selectNew(vela::Ref*) {
    if (isPopUpOpen()) return;
    popUps.show(levelSettingLayer);
}

void EditorScene::selectLaneSetting(vela::Ref*) {
    if (isPopUpOpen()) return;
    // Brings levelData up to date with the board first; otherwise the dialog would list the lanes
    // as they were at loading, without later tile toggles.
    board.storeLanesAndCells(levelData);
    laneSettingLayer->reload(levelData);
    popUps.show(laneSettingLayer);  // the editor's own controls wait until it closes, as under NEW
}

// --- pop-up reports

void EditorScene::onPopUpUpdated(vela::Ref*, int) {}

// Serves both pop-ups, as the sender says which one to hide.
void EditorScene::onPopUpClosed(vela::Ref* sender) {
    popUps.hide(sender);
}

// LevelSettingLayer has stored the fresh level before this call, so the next scene loads it. Test
// mode is turned off beforehand because init would otherwise open that scene in Ready instead of
// Setup.
void EditorScene::onPopUpClicked(vela::Ref* sender, int) {
    if (sender != levelSettingLayer) return;
    GameManager::getInstance()->setIsTestMode(false);
    popUps.hide(sender, false);  // a new editor scene follows
    if (EditorScene* next = EditorScene::createScene()) {
        vela::Director::getInstance()->replaceScene(
            vela::TransitionFade::create(0.5f, next, vela::Color3B::WHITE));
    }
}

// A value of 42 means lane 4 takes colour 2. If the board refuses the lane or colour, nothing is
// repainted; otherwise just the cells whose home lane it is change, so the new colour shows while
// the dialog is still open.
void EditorScene::onEvent(vela::Ref* sender, int value) {
    if (sender != laneSettingLayer) return;
    const int lane = LaneSettingLayer::laneOfEvent(value);
    if (!board.setLaneColor(lane, LaneSettingLayer::colorOfEvent(value))) return;
    for (int i = 0; i < board.cellCount(); ++i) {
        if (kindAt(i) != EditorBoard::Hole && homeLaneAt(i) == lane) paintHomeLaneColor(i);
    }
}

void EditorScene::paintHomeLaneColor(int index) {
    // Paints tile and dots even when they are hidden, so a later setVisible shows them in the
    // right colour.
    const int c = board.homeLaneColor(index);
    tileSprites[index]->setColor(getTileColor(c));
    dotSprites[index]->setColor(getInverseTileColor(c));
}

// --- capture, test and export

void EditorScene::saveLevelData() {
    // capture combines the loaded record with the board's state. The result goes to the log and to
    // GameManager; the scene's own levelData is not changed by it.
    const Level level = board.capture(levelData);
    vela::log("Lanecount %d", level.laneCount);
    // Held below kMaxLanes as well, whatever lane count the record carries.
    for (int k = 0; k < level.laneCount && k < kMaxLanes; ++k)
        vela::log("Lanecol %d %d", k, level.laneColorIndexes[k]);
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const int i = x + y * board.width;
            vela::log("Tile %d %d %d %d", x, y, level.tileStates[i], level.tileLaneIndexes[i]);
        }
    }
    for (int k = 0; k < level.moveCount; ++k) vela::log("Move %d", level.moves[k]);
    GameManager::getInstance()->setCurLevelData(level);
}

// Saving comes before the play scene is created, so the current level is already the edited board
// by then.
void EditorScene::selectTest(vela::Ref*) {
    GameManager::getInstance()->setIsTestMode(false);
    saveLevelData();
    if (vela::Scene* play = GameScene::createScene()) {
        vela::Director::getInstance()->replaceScene(
            vela::TransitionFade::create(0.5f, play, vela::Color3B::WHITE));
    }
}

// Exporting also makes the edited board the current level. Both outputs are made from the record
// read back from GameManager, so the text and the code describe the same level.
void EditorScene::selectExport(vela::Ref*) {
    saveLevelData();
    const Level level = GameManager::getInstance()->getCurLevelData();
    vela::log("%s\n", exportLevelText(level).c_str());
    // The same record as a code, for `levels decode`, `--level` or a friend.
    vela::log("Level code: %s\n", levelCode(level).c_str());
}
