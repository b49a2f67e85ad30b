#include "game/scenes/EditorScene.h"

#include <algorithm>
#include <cmath>

#include "game/board/Layout.h"
#include "game/board/LevelText.h"
#include "game/board/Tables.h"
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

// Sprite scale by board width; only widths the size pop-up offers (1..3) occur in practice.
constexpr float kWidthFactors[] = {0.9f, 0.9f, 0.75f, 0.7f, 0.65f};
constexpr float kHeightFactor = 1.0f;

}  // namespace

EditorScene* EditorScene::createScene() {
    return vela::createNode<EditorScene>();
}

EditorScene::~EditorScene() {
    for (vela::Sprite* sprite : tileSprites) sprite->release();
    for (vela::Sprite* sprite : dotSprites) sprite->release();
    for (vela::Sprite* sprite : markerSprites) sprite->release();
}

bool EditorScene::init() {
    if (!vela::Scene::init()) return false;
    setName("EditorScene");

    GameManager* manager = GameManager::getInstance();
    levelData = manager->getCurLevelData();
    width = std::clamp(static_cast<int>(levelData.size.width), 1, kMaxBoardSide);
    height = std::clamp(static_cast<int>(levelData.size.height), 1, kMaxBoardSide);
    grid.width = width;
    grid.height = height;
    const int theme = std::clamp(static_cast<int>(levelData.themeIndex), 0, kThemeCount - 1);
    std::copy(themeTable[theme], themeTable[theme] + kThemeColorCount, themeColors);
    laneCount = std::clamp(static_cast<int>(levelData.laneCount), 0, kMaxLanes);
    for (int k = 0; k < laneCount; ++k) laneColors[k] = std::clamp(levelData.laneColorIndexes[k], 0, 2);

    computeLayout();
    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();

    auto* background = vela::LayerColor::create(vela::Color4B(themeColors[kThemeBackground], 255));
    background->setName("background");
    addChild(background);
    boardLayer = vela::Layer::create();
    boardLayer->setName("boardLayer");
    addChild(boardLayer);
    buildBoardSprites();

    const int moveCount = std::clamp(static_cast<int>(levelData.moveCount), 0, kMaxMoves);
    recordedMoves.assign(levelData.moves, levelData.moves + moveCount);
    updateLaneCount();

    touchListener = vela::EventListenerTouchOneByOne::create();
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

    dimLayer = vela::LayerColor::create(vela::Color4B(0, 0, 0, 100), visible.width, visible.height);
    dimLayer->setName("dimLayer");
    dimLayer->setVisible(false);
    addChild(dimLayer, kOverlayZOrder);

    levelSettingLayer = LevelSettingLayer::create(this);
    laneSettingLayer = LaneSettingLayer::create(this);
    if (!levelSettingLayer || !laneSettingLayer) return false;
    levelSettingLayer->setName("levelSettingLayer");
    levelSettingLayer->setVisible(false);
    addChild(levelSettingLayer, kOverlayZOrder);
    laneSettingLayer->setName("laneSettingLayer");
    laneSettingLayer->setVisible(false);
    addChild(laneSettingLayer, kOverlayZOrder);

    editMode = manager->getIsTestMode() ? Ready : Setup;
    reloadMenu();
    return true;
}

void EditorScene::computeLayout() {
    const vela::Size visible = vela::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;

    const float widthFactor = kWidthFactors[std::min(width, 4)];
    scale = std::min(widthFactor, kHeightFactor);
    tileWidth = static_cast<int>(112 * scale);
    tileHeight = static_cast<int>(56 * scale);

    float widest = 0.0f;
    for (int y = 0; y < height; ++y) {
        float r = 0.0f;
        for (int x = width - 1; x >= 0; --x) {
            if (levelData.tileStates[x + y * width] >= 0) {
                r = static_cast<float>(x + 1);
                break;
            }
        }
        if (y & 1) r += 0.5f;
        widest = std::max(widest, r * static_cast<float>(tileWidth));
    }
    vela::log("Max Width: %f", widest);

    const int x0 = static_cast<int>(W / 2 - widest / 2 + static_cast<float>(tileWidth / 2));
    const int e = (height % 2 == 0) ? tileHeight / 4 : 0;
    const int y0 = static_cast<int>(H / 2 - static_cast<float>((((height - 1) / 2) * tileHeight) / 2) -
                                    static_cast<float>(e));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = x0 + ((y & 1) ? tileWidth / 2 : 0) + x * tileWidth;
            const int py = y0 + y * (tileHeight / 2);
            tilePositions[x][y] = vela::Vec2(static_cast<float>(px), static_cast<float>(py));
        }
    }
}

void EditorScene::buildBoardSprites() {
    const int cells = width * height;
    tileSprites.reserve(cells);
    dotSprites.reserve(cells);
    markerSprites.reserve(cells);
    for (int i = 0; i < cells; ++i) {
        const int x = i % width;
        const int y = i / width;
        const int state = levelData.tileStates[i];
        boardStates[x][y] = state;
        boardKinds[x][y] = state > 0 ? 1 : state;
        boardHomeLanes[x][y] = levelData.tileLaneIndexes[i];

        // A hole's lane index may be anything; it only picks the colour of a hidden sprite.
        const int lane = levelData.tileLaneIndexes[i];
        const int c =
            (lane >= 0 && lane < kMaxLanes) ? std::clamp(levelData.laneColorIndexes[lane], 0, 2) : 0;
        const vela::Vec2 at = tilePositions[x][y];
        const int z = height - y + 200;

        vela::Sprite* tile = vela::Sprite::createWithSpriteFrameName("Tile.png");
        tile->setName(indexedName("tileSprites", i));
        tile->setColor(getTileColor(c));
        tile->setPosition(at);
        tile->setScale(scale);
        boardLayer->addChild(tile, z);

        vela::Sprite* dots = vela::Sprite::createWithSpriteFrameName(getTileFrameName(state));
        dots->setName(indexedName("dotSprites", i));
        dots->setColor(getInverseTileColor(c));
        dots->setPosition(at.x, at.y + 10 * scale);
        dots->setScale(scale);
        boardLayer->addChild(dots, z + 1);

        vela::Sprite* marker = vela::Sprite::createWithSpriteFrameName("Tile.png");
        marker->setName(indexedName("markerSprites", i));
        marker->setColor(getTileColor(c));
        marker->setPosition(at);
        marker->setScale(0.3f * scale);
        marker->setVisible(false);
        boardLayer->addChild(marker, z + 1);

        if (state <= 0) {
            tile->setVisible(false);
            dots->setVisible(false);
        }
        if (state == 0) {
            marker->setVisible(true);
            emptyTileIndex = i;
        }
        tile->retain();
        dots->retain();
        marker->retain();
        tileSprites.push_back(tile);
        dotSprites.push_back(dots);
        markerSprites.push_back(marker);
    }
}

// --- geometry

int EditorScene::getTileIndexForCoord(int x, int y) const {
    return grid.getTileIndexForCoord(x, y);
}

TileCoord EditorScene::getTileCoordForIndex(int index) const {
    return grid.getTileCoordForIndex(index);
}

int EditorScene::getAdjacentTileIndex(int index, int direction) const {
    return grid.getAdjacentTileIndex(index, direction);
}

bool EditorScene::isAdjacentTile(int a, int b) const {
    if (a == -1) return true;
    for (int d = 0; d < kDirectionCount; ++d) {
        if (b == getAdjacentTileIndex(a, d)) {
            vela::log("adj %d %d %d", a, b, d);
            return true;
        }
    }
    return false;
}

vela::Vec2 EditorScene::getTilePositionForIndex(int index) const {
    if (index < 0) return vela::Vec2(0, 0);
    return tilePositions[index % width][index / width];
}

bool EditorScene::isTileActive(int index) const {
    return index >= 0 && index < width * height && stateAt(index) >= 0;
}

int EditorScene::getSelectedTileIndexForCoord(const vela::Vec2& point) const {
    // Nearest centre first, with the best distance held as a whole number.
    int best = 999999;
    int candidate = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const vela::Vec2 d = point - tilePositions[x][y];
            const float distance = std::sqrt(d.x * d.x + d.y * d.y);
            if (distance < static_cast<float>(best)) {
                candidate = x + y * width;
                best = static_cast<int>(distance);
            }
        }
    }
    if (candidate < 0) return -1;
    // Then the candidate's flat diamond (no lift), tileWidth div 2 by tileHeight div 2 each way.
    BoardLayout diamond;
    diamond.tileWidth = static_cast<float>(2 * (tileWidth / 2));
    diamond.tileHeight = static_cast<float>(2 * (tileHeight / 2));
    diamond.dotLift = 0;
    return isPointInRaisedDiamond(diamond, getTilePositionForIndex(candidate), point) ? candidate : -1;
}

int EditorScene::lastEmptyPosition() const {
    for (int i = width * height - 1; i >= 0; --i) {
        if (kindAt(i) == 0) return i;
    }
    return -1;
}

// --- lanes and menu

void EditorScene::updateLaneCount() {
    const LaneWalk walk = walkLanes(width, height, [this](int x, int y) { return boardKinds[x][y] >= 0; });
    for (int x = 0; x < kMaxBoardSide; ++x) {
        for (int y = 0; y < kMaxBoardSide; ++y) boardLanes[x][y] = walk.boardLanes[x][y];
    }
    laneCount = walk.laneCount;
    vela::log("Lane: %d", laneCount);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) vela::log("LL: %d %d: %d", x, y, boardLanes[x][y]);
    }
}

void EditorScene::addButton(const char* text, void (EditorScene::*action)(vela::Ref*), float x, float y) {
    vela::Label* label = vela::Label::createWithTTF(text, kFontPath, 14);
    label->setColor(themeColors[kThemeInterface]);
    vela::MenuItemLabel* item = vela::MenuItemLabel::create(label, vela::menuCallback(this, action));
    item->setName(text);
    item->setTouchPadding(10, 10);
    item->setPosition(x, y);
    editorMenu->addChild(item);
}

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

void EditorScene::selectToggleTile(vela::Ref*) {
    editMode = ToggleTile;
    reloadMenu();
}

void EditorScene::selectDoneToggleTile(vela::Ref*) {
    editMode = Setup;
    reloadMenu();
}

void EditorScene::selectToggleDot(vela::Ref*) {
    editMode = ToggleDot;
    reloadMenu();
}

void EditorScene::selectDoneToggleDot(vela::Ref*) {
    editMode = Ready;
    reloadMenu();
}

void EditorScene::enableTouch() {
    editorMenu->setEnabled(true);
}

void EditorScene::disableTouch() {
    editorMenu->setEnabled(false);
}

void EditorScene::didSwipe(const vela::Swipe& swipe) {
    vela::log("swipe %d", swipe.direction);
}

// --- touches

bool EditorScene::onTouchBegan(vela::Touch* touch, vela::Event*) {
    const int hit = getSelectedTileIndexForCoord(touch->getLocation());
    touchTileIndex = hit;
    dragStartIndex = -1;
    // Only a block can start a move: the move gives the start's dots to the empty cell, so
    // starting on an empty cell would make a block out of nothing.
    if (hit >= 0 && editMode == ToggleDot && isTileActive(hit) && kindAt(hit) == 1) {
        dragStartIndex = hit;
        dragTrail.clear();
        trailLastIndex = -1;
    }
    return true;
}

void EditorScene::onTouchMoved(vela::Touch* touch, vela::Event*) {
    const int hit = getSelectedTileIndexForCoord(touch->getLocation());
    touchTileIndex = hit;
    if (hit < 0 || editMode != ToggleDot || dragStartIndex == -1) return;
    if (hit == trailLastIndex || dragTrail.size() > 2) return;
    if (std::find(dragTrail.begin(), dragTrail.end(), hit) != dragTrail.end()) return;
    if (!isAdjacentTile(trailLastIndex, hit)) return;
    dragTrail.push_back(hit);
    trailLastIndex = hit;
    markerSprites[hit]->setVisible(true);
}

void EditorScene::onTouchEnded(vela::Touch*, vela::Event*) {
    if (editMode == ToggleTile) {
        toggleTile();
    } else if (editMode == ToggleDot) {
        recordMove();
    }
}

void EditorScene::toggleTile() {
    const int p = touchTileIndex;
    if (p < 0) return;
    int& kind = kindRef(p);
    kind = (kind == -1) ? 0 : (kind == 0 ? 1 : -1);

    updateLaneCount();
    // The blocks take their lanes' colours as well: a block made from an empty cell still shows
    // the colour it was built with, and a toggle that ends or starts a lane renumbers the lanes.
    for (int i = 0; i < width * height; ++i) {
        if (kindAt(i) == -1) continue;
        homeLaneRef(i) = laneAt(i);
        paintHomeLaneColor(i);
    }

    tileSprites[p]->setVisible(true);
    dotSprites[p]->setVisible(false);
    markerSprites[p]->setVisible(false);
    if (kind != 1) tileSprites[p]->setVisible(false);
    if (kind == 0) markerSprites[p]->setVisible(true);

    stateRef(p) = (kind == -1) ? -1 : 0;

    const int empty = lastEmptyPosition();
    if (empty >= 0) emptyTileIndex = empty;
}

void EditorScene::recordMove() {
    const int s = dragStartIndex;
    if (s == -1) return;
    const int e = emptyTileIndex;
    if (e < 0 || e >= width * height || kindAt(e) != 0) {
        vela::log("Move refused: the board has no empty cell");
        return;
    }
    if (static_cast<int>(recordedMoves.size()) >= kMaxRecordedMoves) {
        vela::log("Move refused: the recording is full at %d moves", kMaxRecordedMoves);
        return;
    }

    stateRef(e) = stateAt(s) + 1;
    stateRef(s) = 0;
    homeLaneRef(e) = homeLaneAt(s);
    homeLaneRef(s) = laneAt(s);
    kindRef(e) = 1;
    kindRef(s) = 0;

    tileSprites[s]->setVisible(false);
    dotSprites[s]->setVisible(false);
    markerSprites[s]->setVisible(true);
    tileSprites[e]->setVisible(true);
    dotSprites[e]->setVisible(true);
    markerSprites[e]->setVisible(false);
    dotSprites[e]->setSpriteFrame(getTileFrameName(stateAt(e)));
    tileSprites[e]->setColor(tileSprites[s]->getColor());
    dotSprites[e]->setColor(dotSprites[s]->getColor());

    recordedMoves.insert(recordedMoves.begin(), e);
    emptyTileIndex = s;
}

// --- buttons

void EditorScene::selectReset(vela::Ref*) {
    if (recordedMoves.empty()) return;
    // The undo starts where the last recorded move left the empty cell. With one empty cell that
    // is also the last empty position; with several, only this one gives back the solved board.
    int e = emptyTileIndex;
    if (e < 0 || e >= width * height || kindAt(e) != 0) {
        vela::log("Reset refused: the board has no empty cell");
        return;
    }
    bool occupied[kMaxCells] = {};
    const int cells = width * height;
    for (int i = 0; i < cells; ++i) occupied[i] = kindAt(i) == 1;
    for (int m : recordedMoves) {
        if (m < 0 || m >= cells) continue;  // only a damaged record holds such an entry
        occupied[m] = false;
        occupied[e] = true;
        e = m;
    }
    for (int i = 0; i < cells; ++i) {
        if (kindAt(i) == -1) continue;
        tileSprites[i]->setVisible(true);
        dotSprites[i]->setVisible(false);
        markerSprites[i]->setVisible(false);
        if (!occupied[i]) {
            tileSprites[i]->setVisible(false);
            markerSprites[i]->setVisible(true);
        }
        kindRef(i) = occupied[i] ? 1 : 0;
        stateRef(i) = 0;
        homeLaneRef(i) = laneAt(i);
        paintHomeLaneColor(i);
    }
    emptyTileIndex = recordedMoves.back();
    recordedMoves.clear();
}

void EditorScene::selectNew(vela::Ref*) {
    dimLayer->setVisible(true);
    levelSettingLayer->setVisible(true);
    disableTouch();
}

void EditorScene::selectLaneSetting(vela::Ref*) {
    levelData.laneCount = laneCount;
    for (int k = 0; k < laneCount && k < kMaxLanes; ++k) levelData.laneColorIndexes[k] = laneColors[k];
    for (int i = 0; i < width * height; ++i) {
        levelData.tileStates[i] = stateAt(i);
        levelData.tileLaneIndexes[i] = homeLaneAt(i);
    }
    laneSettingLayer->reload(levelData);
    dimLayer->setVisible(true);
    laneSettingLayer->setVisible(true);
}

// --- pop-up reports

void EditorScene::onPopUpUpdated(vela::Ref*, int) {}

void EditorScene::onPopUpClosed(vela::Ref* sender) {
    if (sender == levelSettingLayer) {
        dimLayer->setVisible(false);
        levelSettingLayer->setVisible(false);
        enableTouch();
    } else if (sender == laneSettingLayer) {
        dimLayer->setVisible(false);
        laneSettingLayer->setVisible(false);
        enableTouch();
    }
}

void EditorScene::onPopUpClicked(vela::Ref* sender, int) {
    if (sender != levelSettingLayer) return;
    GameManager::getInstance()->setIsTestMode(false);
    levelSettingLayer->setVisible(false);
    dimLayer->setVisible(false);
    if (EditorScene* next = EditorScene::createScene()) {
        vela::Director::getInstance()->replaceScene(
            vela::TransitionFade::create(0.5f, next, vela::Color3B::WHITE));
    }
}

void EditorScene::onEvent(vela::Ref* sender, int value) {
    if (sender != laneSettingLayer) return;
    const int lane = value / 10;
    if (lane < 0 || lane >= kMaxLanes || value % 10 > 2) return;
    laneColors[lane] = value % 10;
    for (int i = 0; i < width * height; ++i) {
        if (kindAt(i) != -1 && homeLaneAt(i) == lane) paintHomeLaneColor(i);
    }
}

void EditorScene::paintHomeLaneColor(int index) {
    const int lane = homeLaneAt(index);
    // Only a board wider than the size pop-up allows has lanes past the colour table.
    const int c = (lane >= 0 && lane < kMaxLanes) ? laneColors[lane] : 0;
    tileSprites[index]->setColor(getTileColor(c));
    dotSprites[index]->setColor(getInverseTileColor(c));
}

// --- capture, test and export

void EditorScene::saveLevelData() {
    Level level = levelData;
    level.size = vela::Size(static_cast<float>(width), static_cast<float>(height));
    level.themeIndex = 0;
    level.laneCount = laneCount;
    vela::log("Lanecount %d", laneCount);
    for (int k = 0; k < laneCount && k < kMaxLanes; ++k) {
        level.laneColorIndexes[k] = laneColors[k];
        vela::log("Lanecol %d %d", k, laneColors[k]);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int i = x + y * width;
            level.tileStates[i] = boardStates[x][y];
            level.tileLaneIndexes[i] = boardHomeLanes[x][y];
            vela::log("Tile %d %d %d %d", x, y, boardStates[x][y], boardHomeLanes[x][y]);
        }
    }
    // The recording never grows past what the record holds.
    level.moveCount = static_cast<int32_t>(recordedMoves.size());
    for (size_t k = 0; k < recordedMoves.size(); ++k) {
        level.moves[k] = recordedMoves[k];
        vela::log("Move %d", recordedMoves[k]);
    }
    GameManager::getInstance()->setCurLevelData(level);
}

void EditorScene::selectTest(vela::Ref*) {
    GameManager::getInstance()->setIsTestMode(false);
    saveLevelData();
    if (vela::Scene* play = GameScene::createScene()) {
        vela::Director::getInstance()->replaceScene(
            vela::TransitionFade::create(0.5f, play, vela::Color3B::WHITE));
    }
}

void EditorScene::selectExport(vela::Ref*) {
    saveLevelData();
    const Level level = GameManager::getInstance()->getCurLevelData();
    vela::log("%s\n", exportLevelText(level).c_str());
}
