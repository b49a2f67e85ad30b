#include "game/scenes/GameScene.h"

#include <algorithm>

#include "game/board/ThemeColors.h"
#include "game/popups/SettingsLayer.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/state/GameManager.h"
#include "game/state/RunMode.h"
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
#include "vela/event/EventListener.h"

using namespace vela;

namespace {

constexpr int kLastLevelIdx = kLevelCount - 1;

}  // namespace

GameScene* GameScene::create() {
    return createNode<GameScene>();
}

Scene* GameScene::createScene() {
    return create();
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    for (Sprite* s : tileSprites) s->release();
    for (Sprite* s : dotSprites) s->release();
    for (Sprite* s : flatSprites) s->release();
    for (Sprite* s : shapeSprites) s->release();
    for (LayerColor* l : laneStripsLow) l->release();
    for (LayerColor* l : laneStripsHigh) l->release();
}

bool GameScene::init() {
    if (!Scene::init()) return false;

    board.finished = false;
    hintPlaying = false;
    hintStep = 0;

    GameManager* gm = GameManager::getInstance();
    levelData = restoring ? restoring->levelData : gm->getCurLevelData();

    levelIdx = restoring ? restoring->levelIdx : gm->getCurLvlIdx();
    playKind = restoring ? restoring->playKind : gm->getPlayKind();
    endlessNumber = restoring ? restoring->endlessNumber : gm->getEndlessLevel();
    // A run started in the editor plays its drawn levels freely: the tutorial would walk the
    // tutorial levels' steps over a board they were not written for; so do endless and shared
    // levels. A scene built again keeps the step it was at.
    if (!restoring) {
        if (playKind == PlayKind::Table && levelIdx >= 0 && levelIdx < 4 && !isEditorEntryEnabled()) {
            gm->setIsTutorialMode(true);
            gm->setCurTutorialStep(tutorialStartSteps[levelIdx]);
        } else {
            gm->setIsTutorialMode(false);
            gm->setCurTutorialStep(0);
        }
    }

    std::copy_n(getThemeColors(getDrawingThemeIndex(levelData)), kThemeColorCount, themeColors);

    // States, colours, the empty tile and the lane walk, all from the board rules.
    const LoadResult loaded = board.load(levelData);
    if (loaded != LoadResult::Ok) {
        vela::log("GameScene: level %d cannot be played (%s)\n", levelIdx, loadResultName(loaded));
        return false;
    }
    loadedEmptyTile = board.emptyTileIndex;
    width = board.width;
    height = board.height;

    const Size visible = Director::getInstance()->getVisibleSize();
    layout = layoutBoard(board, visible);
    for (const std::string& line : layout.logLines) vela::log("%s", line.c_str());
    scale = layout.scale;
    tileWidth = layout.tileWidth;
    tileHeight = layout.tileHeight;
    dotLift = layout.dotLift;
    neighbourDistance = layout.neighbourDistance;

    LayerColor* background =
        LayerColor::create(Color4B(themeColors[kThemeBackground], 255), visible.width, visible.height);
    background->setName("backgroundLayer");
    addChild(background);
    linesLayer = Layer::create();
    linesLayer->setName("linesLayer");
    addChild(linesLayer);
    boardLayer = Layer::create();
    boardLayer->setName("boardLayer");
    addChild(boardLayer);

    const int cells = width * height;
    tileSprites.reserve(cells);
    dotSprites.reserve(cells);
    flatSprites.reserve(cells);
    shapeSprites.reserve(cells);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) createTileSprites(x, y);
    }

    tutorialPointer = Sprite::createWithSpriteFrameName("Border.png");
    tutorialPointer->setName("tutorialPointer");
    tutorialPointer->setVisible(false);
    boardLayer->addChild(tutorialPointer, kOverlayZOrder);

    setupUI();
    setupCues();
    setupKeys();

    linesLayer->setVisible(false);
    boardLayer->setPositionX(boardLayer->getPositionX() + visible.width);

    setupLines();
    reloadShapes();
    addFinishControl();

    disableTouch();
    return true;
}

GameScene* GameScene::createLike(const GameScene& old) {
    auto* scene = new GameScene();
    scene->restoring = &old;
    const bool built = scene->init();
    scene->restoring = nullptr;
    if (!built) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    scene->restoreFrom(old);
    return scene;
}

void GameScene::restoreFrom(const GameScene& old) {
    restored = true;
    board = old.board;
    showBoardState();
    inputOpened = old.inputOpened;

    // The entrance is over: the board, its lanes and the HUD in place.
    boardLayer->setPositionX(0);
    linesLayer->setVisible(true);
    leftHudLayer->setPositionX(0);
    rightHudLayer->setPositionX(0);
    leftHudLayer->setVisible(old.leftHudLayer->isVisible());
    rightHudLayer->setVisible(old.rightHudLayer->isVisible());
    for (auto [node, was] : {std::pair<Node*, Node*>{menuBase, old.menuBase}, {menuItem, old.menuItem},
                             {hintsBase, old.hintsBase}, {hintsItem, old.hintsItem}}) {
        node->setVisible(was->isVisible());
    }
    if (old.hintUsed) {
        hintUsed = true;
        setControlDimmed(hintsBase, hintsItem, true);
    }

    tutorialTargetTile = old.tutorialTargetTile;
    if (old.pointerShown && tutorialTargetTile >= 0) showPointer(tutorialTargetTile);
    tutorialLabel->setString(old.tutorialLabel->getString());
    tutorialLabel->setVisible(old.tutorialLabel->isVisible());
    tutorialLabel->setOpacity(old.tutorialLabel->getOpacity());
    tutorialLabel->setScaleY(old.tutorialLabel->getScaleY());
    // A dead end is still one, and still said.
    deadEndShown = old.deadEndShown;
    deadEndLabel->setVisible(old.deadEndLabel->isVisible());
    deadEndLabel->setOpacity(old.deadEndLabel->getOpacity());

    keyFocusRing->takeFocusFrom(*old.keyFocusRing);
    if (old.settingsLayer->isVisible()) {
        settingsLayer->reload();
        popUps.showAtOnce(settingsLayer);
    } else if (old.isTouchEnabled()) {
        enableTouch();
    } else {
        disableTouch();
    }
    // The pop-up's ring stays on its button; it shows once the scene runs and its menu can be pressed.
    lastKeyFocusContext = old.lastKeyFocusContext;
    refreshKeyFocus();
}

void GameScene::showBoardState() {
    for (int i = 0; i < board.cellCount(); ++i) {
        const int s = board.stateAt(i);
        // Cells that start empty, other than the empty tile, never take a block (moves fill the
        // empty tile only): they keep their flat tile, as on a fresh board.
        const bool block = s >= 0 && i != board.emptyTileIndex && !(levelData.tileStates[i] == 0 &&
                                                                    i != loadedEmptyTile);
        const int c = board.colorAt(i);
        const Vec2 home = getTilePositionForIndex(i);
        Sprite* tile = tileSprites[i];
        Sprite* dots = dotSprites[i];
        tile->setVisible(block);
        tile->setOpacity(255);
        tile->setColor(getTileColor(c));
        tile->setPosition(home);
        tile->setLocalZOrder(getTileZOrderForIndex(i));
        dots->setVisible(block);
        dots->setOpacity(255);
        dots->setScale(scale);
        dots->setColor(getInverseTileColor(c));
        dots->setSpriteFrame(getTileFrameName(s));
        dots->setPosition(home + Vec2(0, static_cast<float>(dotLift)));
        flatSprites[i]->setVisible(s >= 0 && !block);
        // The symbol of the block that stands here now, not of the one the level started with.
        Sprite* shape = shapeSprites[i];
        if (block) {
            shape->setSpriteFrame(getShapeFrameName(c));
            shape->setColor(getInverseTileColor(c));
        }
        shape->setPosition(getShapePosition(i));
    }
    reloadShapes();
}

void GameScene::createTileSprites(int x, int y) {
    const int i = board.getTileIndexForCoord(x, y);
    const int c = board.boardColors[x][y];
    const int s = board.boardStates[x][y];
    const Vec2 centre = layout.tilePositions[x][y];

    Sprite* tile = Sprite::createWithSpriteFrameName("Tile.png");
    tile->setName(indexedName("tileSprites", i));
    tile->setColor(getTileColor(c));
    tile->setPosition(centre);
    tile->setScale(scale);
    boardLayer->addChild(tile, getTileZOrder(x, y));
    tile->retain();
    tileSprites.push_back(tile);

    Sprite* dots = Sprite::createWithSpriteFrameName(getTileFrameName(s));
    dots->setName(indexedName("dotSprites", i));
    dots->setColor(getInverseTileColor(c));
    dots->setPosition(centre + Vec2(0, static_cast<float>(dotLift)));
    dots->setScale(scale);
    boardLayer->addChild(dots, kDotsZOrder);
    dots->retain();
    dotSprites.push_back(dots);

    Sprite* flat = Sprite::createWithSpriteFrameName("TileFlat.png");
    flat->setName(indexedName("flatSprites", i));
    flat->setColor(themeColors[kThemeFlatTile]);
    flat->setPosition(centre);
    flat->setScale(scale);
    flat->setVisible(false);
    boardLayer->addChild(flat, 0);
    flat->retain();
    flatSprites.push_back(flat);

    if (s <= 0) {
        tile->setVisible(false);
        dots->setVisible(false);
    }
    if (s == 0) {
        tile->setOpacity(255);
        dots->setOpacity(255);
        flat->setVisible(true);
    }
    createShapeSprite(i);
}

void GameScene::setupLines() {
    const float strip = tileWidth / 6.0f;
    const float d = neighbourDistance;
    // The strip is to run seven and a sixth neighbour distances along its lane. Skewed by
    // 63.3 deg (below), its side is 1 / cos 63.3 deg times its height, so the height is that
    // length times cos 63.3 deg, 0.449319.
    const float length = nearestWhole((7.0f * d + d / 6.0f) * 0.449319f);
    const Vec2 nudge(-9.0f * scale, 5.0f * scale);
    // A strip lies along its lane's diagonal, skewed onto the board's plane; added and kept.
    auto addStrip = [&](const char* list, int k, const Color4B& colour, const Vec2& position) {
        LayerColor* layer = LayerColor::create(colour, strip, length);
        layer->setName(indexedName(list, k));
        layer->setSkewX(63.3f);
        layer->setSkewY(-27.0f);
        layer->setIgnoreAnchorPointForPosition(false);
        layer->setAnchorPoint(Vec2(0, 0));
        layer->setPosition(position);
        linesLayer->addChild(layer);
        layer->retain();
        return layer;
    };
    for (int k = 0; k < board.laneCount; ++k) {
        const Color4B colour(getTileColor(board.laneColors[k]), 255);
        laneStripsLow.push_back(addStrip(
            "laneStripsLow", k, colour,
            getTilePositionForIndex(board.laneFirstTile[k]) - Vec2(4 * tileWidth, 4 * tileHeight) + nudge));
        laneStripsHigh.push_back(addStrip(
            "laneStripsHigh", k, colour,
            getTilePositionForIndex(board.laneLastTile[k]) + Vec2(tileWidth / 2, tileHeight / 2) + nudge));
        addLaneShapes(laneStripsLow.back(), k, "laneShapesLow");
        addLaneShapes(laneStripsHigh.back(), k, "laneShapesHigh");
    }
}

void GameScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    GameManager* gm = GameManager::getInstance();
    if (restored) {
        gm->playMusic(kMusicPath, true);
        refreshKeyFocus();
        return;
    }
    if (gm->getIsTutorialMode()) hideTutorialHud();
    gm->playMusic(kMusicPath, true);

    const float w = Director::getInstance()->getVisibleSize().width;
    auto revealLanes = [this] {
        linesLayer->setVisible(true);
        const Vec2 lowOut(-4 * tileWidth, -4 * tileHeight);
        const Vec2 highOut(5 * tileWidth, 5 * tileHeight);
        for (LayerColor* low : laneStripsLow) {
            const Vec2 home = low->getPosition();
            low->setPosition(home + lowOut);
            low->runAction(EaseSineOut::create(MoveTo::create(0.6f, home)));
        }
        for (LayerColor* high : laneStripsHigh) {
            const Vec2 home = high->getPosition();
            high->setPosition(home + highOut);
            high->runAction(EaseSineOut::create(MoveTo::create(0.6f, home)));
        }
    };
    runAction(Sequence::create(
        DelayTime::create(0.3f),
        TargetedAction::create(boardLayer, EaseSineOut::create(MoveBy::create(0.6f, Vec2(-w, 0)))),
        CallFunc::create(revealLanes), DelayTime::create(0.5f),
        Spawn::create(
            TargetedAction::create(leftHudLayer, EaseSineOut::create(MoveBy::create(0.4f, Vec2(w / 2, 0)))),
            TargetedAction::create(rightHudLayer,
                                   EaseSineOut::create(MoveBy::create(0.4f, Vec2(-w / 2, 0))))),
        CallFunc::create([this] { checkTutorial(); })));
}

// --- geometry

Vec2 GameScene::getTilePositionForIndex(int index) const {
    // A negative index means no tile and yields the origin, without asking the board for its
    // coordinates.
    if (index < 0) return Vec2(0, 0);
    const TileCoord c = board.getTileCoordForIndex(index);
    return layout.tilePositions[c.x][c.y];
}

int GameScene::getTileZOrderForIndex(int index) const {
    const TileCoord c = board.getTileCoordForIndex(index);
    return getTileZOrder(c.x, c.y);
}

int GameScene::getSelectedTileIndexForCoord(const Vec2& point) const {
    // The leading :: selects the free function; without it the name would find this member, which
    // takes only a point.
    return ::getSelectedTileIndexForCoord(board, layout, point);
}

// --- touches

bool GameScene::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (hintPlaying) return false;
    if (!GameManager::getInstance()->getIsTutorialMode() && tutorialLabel->isVisible()) {
        tutorialLabel->runAction(Sequence::create(FadeTo::create(0.12f, 0), Hide::create()));
    }
    tappedTileIndex = getSelectedTileIndexForCoord(touch->getLocation());
    selectedTileIndex = board.isTileActive(tappedTileIndex) ? tappedTileIndex : -1;
    return true;
}

// Dragging changes nothing: the tile under the press decides the move, wherever the finger is
// lifted.
void GameScene::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void GameScene::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    if (hintPlaying) return;
    const int from = selectedTileIndex;
    const int tapped = tappedTileIndex;
    selectedTileIndex = -1;
    tappedTileIndex = -1;
    // A tap on a block that cannot move answers with a nudge; the move itself is selectBlock's.
    if (!board.canMove(from)) {
        nudgeBlock(tapped);
        return;
    }
    selectBlock(from);
}

void GameScene::selectBlock(int from) {
    if (hintPlaying) return;
    GameManager* gm = GameManager::getInstance();
    // The marked block is always the solution's next move, but a record that says otherwise (a
    // level from the editor) must not teleport a block across the board: the board's rule holds
    // in the tutorial too.
    if (!board.canMove(from)) return;
    if (gm->getIsTutorialMode()) {
        if (from != tutorialTargetTile) return;
        gm->playEffect(kMoveSoundPath);
        hidePointer();
    } else {
        gm->playEffect(kMoveSoundPath);
    }
    disableTouch();
    if (const std::optional<MoveStep> step = board.move(from)) swapTiles(*step, false, true);
}

// --- moves

void GameScene::swapTiles(const MoveStep& step, bool isUndo, bool animated) {
    const int from = step.from;
    const int to = step.to;
    const std::string frame = getTileFrameName(step.movesLeft);

    stopNudge(from);
    Sprite* tile = tileSprites[from];
    Sprite* dots = dotSprites[from];
    Sprite* flat = flatSprites[from];
    Sprite* shape = shapeSprites[from];
    const Vec2 start = tile->getPosition();
    const Vec2 target = getTilePositionForIndex(to);
    const Vec2 raised = target + Vec2(0, static_cast<float>(dotLift));
    const Vec2 shapeTarget = getShapePosition(to);

    flat->setVisible(true);
    dots->setVisible(true);
    dots->setOpacity(255);
    dots->setScale(scale);

    const bool quick = isUndo || hintPlaying;
    const float slide = quick ? 0.16f : 0.22f;
    const float dotTime = quick ? 0.06f : 0.1f;

    if (!animated || hintSkip) {
        tile->setPosition(target);
        dots->setPosition(raised);
        shape->setPosition(shapeTarget);
        dots->setSpriteFrame(frame);
        afterSwap(from, to, isUndo, animated);
    } else {
        const float fullScale = scale;
        tile->runAction(Sequence::create(
            Spawn::create(
                EaseSineOut::create(MoveTo::create(slide, target)),
                TargetedAction::create(dots, EaseSineOut::create(MoveTo::create(slide, raised))),
                TargetedAction::create(shape, EaseSineOut::create(MoveTo::create(slide, shapeTarget))),
                TargetedAction::create(
                    dots, Sequence::create(ScaleTo::create(dotTime, 0.0f),
                                           CallFunc::create([dots, frame] { dots->setSpriteFrame(frame); }),
                                           ScaleTo::create(dotTime, fullScale)))),
            CallFunc::create([this, from, to, isUndo] { afterSwap(from, to, isUndo, true); })));
    }

    // While it slides, the block is drawn by the destination's order, so that it passes behind
    // the row it enters from below and in front of the one it leaves downward.
    int z = getTileZOrderForIndex(to);
    const TileCoord a = board.getTileCoordForIndex(from);
    const TileCoord b = board.getTileCoordForIndex(to);
    if (b.y < a.y && target.x < start.x) z -= 2;
    if (b.y > a.y && target.x > start.x) z += 2;
    tile->setLocalZOrder(z);
}

void GameScene::afterSwap(int from, int to, bool /*isUndo*/, bool checkAfter) {
    Sprite* fromTile = tileSprites[from];
    Sprite* fromDots = dotSprites[from];
    Sprite* toTile = tileSprites[to];
    Sprite* toDots = dotSprites[to];

    fromTile->setVisible(false);
    fromDots->setVisible(false);
    flatSprites[from]->setVisible(true);
    toTile->setVisible(true);
    toDots->setVisible(true);
    flatSprites[to]->setVisible(false);

    toDots->setSpriteFrame(getTileFrameName(board.stateAt(to)));
    toTile->setColor(fromTile->getColor());
    toDots->setColor(fromDots->getColor());
    Sprite* fromShape = shapeSprites[from];
    Sprite* toShape = shapeSprites[to];
    toShape->setSpriteFrame(getShapeFrameName(board.colorAt(to)));
    toShape->setColor(fromShape->getColor());
    toShape->setVisible(fromShape->isVisible());
    fromShape->setVisible(false);
    fromShape->setPosition(getShapePosition(from));

    const Vec2 home = getTilePositionForIndex(from);
    fromTile->setPosition(home);
    fromDots->setPosition(home + Vec2(0, static_cast<float>(dotLift)));

    toTile->setLocalZOrder(getTileZOrderForIndex(to));
    fromTile->setLocalZOrder(getTileZOrderForIndex(from));

    if (hintPlaying) {
        ++hintStep;
        runAction(Sequence::create(CallFunc::create([this] { playHint(); })));
        return;
    }
    if (checkAfter) checkFinish();
}

void GameScene::enableTouch() {
    // The solved state, a scene change and the Hint Mode transition keep input off until they end.
    if (board.finished || leaving || hintTransition) return;
    touchListener->setEnabled(true);
    leftMenu->setEnabled(true);
    rightMenu->setEnabled(true);
    inputOpened = true;
    refreshKeyFocus();
}

void GameScene::disableTouch() {
    touchListener->setEnabled(false);
    leftMenu->setEnabled(false);
    rightMenu->setEnabled(false);
    refreshKeyFocus();
}

// True only when the listener and both menus are on; a single one switched off makes it false.
bool GameScene::isTouchEnabled() const {
    return touchListener->isEnabled() && leftMenu->isEnabled() && rightMenu->isEnabled();
}

// --- finish, undo, restart, quit

void GameScene::checkFinish() {
    GameManager* gm = GameManager::getInstance();
    if (gm->getIsTutorialMode()) {
        const int step = gm->getCurTutorialStep();
        if (step == kLastTutorialStep) {
            gm->setIsTutorialMode(false);
        } else {
            gm->setCurTutorialStep(step + 1);
        }
    }
    if (!board.checkFinish()) {
        checkTutorial();
        checkDeadEnd();
        return;
    }
    startFinishSequence();
}

void GameScene::startFinishSequence() {
    GameManager* gm = GameManager::getInstance();
    disableTouch();

    const Vec2 lowOut(-4 * tileWidth, -4 * tileHeight);
    const Vec2 highOut(5 * tileWidth, 5 * tileHeight);
    for (LayerColor* low : laneStripsLow) low->runAction(EaseSineIn::create(MoveBy::create(0.6f, lowOut)));
    for (LayerColor* high : laneStripsHigh)
        high->runAction(EaseSineIn::create(MoveBy::create(0.6f, highOut)));
    tutorialLabel->runAction(EaseSineIn::create(ScaleTo::create(0.15f, 1.0f, 0.0f)));

    // The progress is safe before anything moves.
    enum class Next { Play, Selection, Endless } next = Next::Play;
    if (playKind == PlayKind::Endless) {
        // The next endless level is made while the sequence plays (a thread, or a slice a frame).
        gm->finishEndlessLevel();
        next = Next::Endless;
        const int coming = endlessNumber + 1;
        schedule(
            [this, coming](float) {
                if (GameManager::getInstance()->getEndlessMaker().ready(coming)) unschedule("makeEndless");
            },
            0.0f, "makeEndless");
    } else if (playKind == PlayKind::Shared) {
        // A level from a code is played outside the progress: solving it opens nothing.
        next = Next::Selection;
    } else {
        // The level on the board, not whatever became current meanwhile (a late answer of the host).
        const int finishedIdx = levelIdx;
        const bool lastLevel = finishedIdx == kLastLevelIdx;
        gm->setLevelStatus(finishedIdx, 2);
        if (!lastLevel) gm->setCurLvlIdx(finishedIdx + 1);
        gm->updateLastLevelIdx();
        gm->saveData();
        if (lastLevel) {
            // After the last level the selection shows the endless run's page, now open.
            gm->requestEndlessPage();
            gm->getEndlessMaker().prepare(gm->getEndlessReached());
            next = Next::Selection;
        }
    }

    const float w = Director::getInstance()->getVisibleSize().width;
    const float leftTime = leftHudLayer->isVisible() ? 0.4f : 0.0f;
    const float rightTime = rightHudLayer->isVisible() ? 0.4f : 0.0f;
    runAction(Sequence::create(
        DelayTime::create(0.5f),
        CallFunc::create([] { GameManager::getInstance()->playEffect(kFinishSoundPath); }),
        Spawn::create(TargetedAction::create(leftHudLayer,
                                             EaseSineOut::create(MoveBy::create(leftTime, Vec2(-w / 2, 0)))),
                      TargetedAction::create(rightHudLayer,
                                             EaseSineOut::create(MoveBy::create(rightTime, Vec2(w / 2, 0))))),
        DelayTime::create(0.4f), TargetedAction::create(linesLayer, Hide::create()),
        TargetedAction::create(boardLayer, EaseSineIn::create(MoveBy::create(0.5f, Vec2(-w, 0)))),
        CallFunc::create([this, next] {
            if (next == Next::Endless) {
                goOnWhenEndlessReady();
                return;
            }
            changeScene(next == Next::Selection ? LevelSelectionScene::createScene() : GameScene::createScene(),
                        Color3B::WHITE);
        })));
}

void GameScene::goOnWhenEndlessReady() {
    GameManager* gm = GameManager::getInstance();
    unschedule("makeEndless");
    // Natively the worker has had the whole sequence; without threads it is made a slice a frame.
    if (!gm->getEndlessMaker().ready(gm->getEndlessReached())) {
        scheduleOnce([this](float) { goOnWhenEndlessReady(); }, 0.0f, "waitEndless");
        return;
    }
    gm->playEndless();
    changeScene(GameScene::createScene(), Color3B::WHITE);
}

// Accepts null for `next`, which createScene returns when a level cannot be played. If the level
// selection is null as well, nothing is replaced and the present scene stays.
void GameScene::changeScene(Scene* next, const Color3B& color) {
    if (!next) {
        // The level could not be built (the reason is in the log): the level selection always can.
        next = LevelSelectionScene::createScene();
    }
    if (!next) return;
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next, color));
}

void GameScene::selectUndo(Ref* /*sender*/) {
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    if (!board.canUndo()) return;
    hideDeadEnd();
    disableTouch();
    if (const std::optional<MoveStep> step = board.undo()) swapTiles(*step, true, true);
}

void GameScene::resetMoves() {
    hideDeadEnd();
    // Every slide starts now and they all end together, each with its own afterSwap.
    for (const MoveStep& step : board.undoAll()) swapTiles(step, true, true);
}

void GameScene::selectRestart(Ref* /*sender*/) {
    hideDeadEnd();
    leaveTo([]() -> Scene* { return GameScene::createScene(); });
}

void GameScene::selectQuit(Ref* /*sender*/) {
    leaveTo([]() -> Scene* { return LevelSelectionScene::createScene(); });
}

// A second press during the fade only plays the sound, so no second scene is made. Setting
// `leaving` also stops a slide still under way from reopening input when it ends.
void GameScene::leaveTo(Scene* (*makeNext)()) {
    GameManager::getInstance()->playEffect(kButtonSoundPath);
    if (leaving) return;
    disableTouch();
    leaving = true;
    // The next scene is made only now: a new play scene sets up the tutorial as it is built.
    changeScene(makeNext(), themeColors[kThemeBackground]);
}
