// The play scene: one level's board with its blocks, dots and lane strips, the moves of the
// player, undo, Hint Mode, the tutorial of the first four levels, the HUD and the settings
// pop-up, and the completion sequence that saves the progress and moves on.
//
// The rules and the layout arithmetic are the board's (game/board); this class only puts them
// on the screen. Input is off for the length of every animation and on again at its end, so at
// most one move is in flight.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/board/Board.h"
#include "game/board/Layout.h"
#include "game/board/Level.h"
#include "game/state/GameManager.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/PopUpDelegate.h"
#include "game/ui/PopUpStage.h"
#include "game/ui/Style.h"
#include "vela/2d/Scene.h"
#include "vela/math/Types.h"

namespace vela {
class Event;
class EventKeyboard;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Layer;
class LayerColor;
class Menu;
class MenuItemLabel;
class Node;
class Sprite;
class Touch;
}  // namespace vela

class SettingsLayer;

class GameScene : public vela::Scene, public PopUpDelegate {
  public:
    // A new play scene on GameManager's current level, autoreleased; null when the level
    // record cannot be played (the reason goes to the log).
    static vela::Scene* createScene();
    static GameScene* create();
    // The same level, board, moves and undo history, Hint Mode, tutorial step and settings
    // pop-up as `old`, laid out for the director's visible size (a turned screen); no entrance,
    // input as `old` had it. `old` is at rest: nothing of it under way.
    static GameScene* createLike(const GameScene& old);

    GameScene();
    ~GameScene() override;

    const char* getKind() const override { return "GameScene"; }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    virtual bool onTouchBegan(vela::Touch* touch, vela::Event* event);
    virtual void onTouchMoved(vela::Touch* touch, vela::Event* event);
    virtual void onTouchEnded(vela::Touch* touch, vela::Event* event);
    // The move of the block on `tile`, when the rules and the tutorial allow it: what a tap on it
    // does, and what Enter does on the block with the keyboard focus.
    void selectBlock(int tile);

    // Keys (defined in GameSceneKeys.cpp): Escape as CLOSE, MENU or SKIP, whichever is there;
    // Backspace, U and Ctrl+Z as UNDO; R as RESTART; H as HINTS; M switches the music; Tab,
    // Shift+Tab and the arrows move the focus over the blocks that can move (or the pop-up's
    // buttons, or SKIP), and Enter and Space press what has it. Each goes through the control's
    // own action, so it does exactly what the touch does, and only when the touch could.
    void onKeyPressed(vela::EventKeyboard* event);
    // The ring follows what can be focused now (after input comes back, a pop-up opens...).
    void refreshKeyFocus();
    KeyFocusRing* getKeyFocusRing() const { return keyFocusRing; }

    void onPopUpUpdated(vela::Ref* sender, int value) override;
    void onPopUpClosed(vela::Ref* sender) override;
    void onPopUpClicked(vela::Ref* sender, int index) override;
    void onEvent(vela::Ref* sender, int value) override;

    // Button actions; the sender is ignored.
    void selectUndo(vela::Ref* sender);     // UNDO
    void selectRestart(vela::Ref* sender);  // the settings pop-up's RESTART
    void selectQuit(vela::Ref* sender);     // the settings pop-up's QUIT
    void selectSetting(vela::Ref* sender);  // MENU: the settings pop-up
    void selectHint(vela::Ref* sender);     // HINTS: enters Hint Mode
    // SKIP: the rest of the hint replay without animation (it returns the HUD sooner).
    void selectReturn(vela::Ref* sender);
    // EDIT: back into the level editor, which opens in its Ready mode on the current level
    // (the end of the editor's test cycle; defined in GameSceneEditorLink.cpp).
    void selectFinish(vela::Ref* sender);
    // The small EDIT control calling selectFinish, only in a run started in the editor.
    void addFinishControl();

    // Moves. The board makes every move and undo (Board::move, undo, undoAll, moveUnrecorded);
    // swapTiles shows the step it returns: the block of `step.from` slides into `step.to`
    // (0.22 s, or 0.16 s for an undo and in Hint Mode; at once after SKIP or when not
    // animated), and afterSwap hands the block's look to the destination cell, then goes on
    // with the next hint move or the finish test.
    void swapTiles(const MoveStep& step, bool isUndo, bool animated);
    void afterSwap(int from, int to, bool isUndo, bool checkAfter);
    // After every move and undo: the tutorial's next step, then the finish test and, when it
    // passes, the completion sequence that saves the progress and moves on.
    void checkFinish();
    // Undoes every recorded move at once (Hint Mode's reset behind its cover).
    void resetMoves();
    // The touch listener, leftMenu and rightMenu together.
    void enableTouch();
    void disableTouch();

    // Hint Mode: showHint resets the board behind the cover, playHint replays one solution move
    // per call, the first two thirds of the solution (rounded down).
    void showHint();
    void playHint();
    int getHintReplayCount() const { return (levelData.moveCount * 2) / 3; }

    // Tutorial: checkTutorial sets up the current step (marker, text) or, outside the tutorial,
    // only gives input back; the pointer is the pulsing marker on the block to move.
    void checkTutorial();
    void showPointer(int tile);
    void hidePointer();

    // Cues (GameSceneCues.cpp). A dead end, an unsolved board where nothing can move, fades in
    // "NO MOVES LEFT" and pulses UNDO once; the next UNDO or RESTART takes it away. A tapped block
    // that cannot move nudges toward the empty cell and back, silently.
    void checkDeadEnd();
    void hideDeadEnd();
    bool isDeadEndShown() const { return deadEndShown; }
    void nudgeBlock(int index);
    static constexpr int kNudgeActionTag = 2101;  // the nudge's action on the block's sprites

    // Shapes beside colours (GameSceneShapes.cpp): the symbol of block colour c is the frame
    // getShapeFrameName(c), shown on blocks and lane strips while GameManager's shapes are on.
    static std::string getShapeFrameName(int c);
    vela::Vec2 getShapePosition(int index) const;
    // Shows or hides every symbol as the setting says.
    void reloadShapes();

    // Geometry and looks.
    vela::Vec2 getTilePositionForIndex(int index) const;
    int getTileZOrderForIndex(int index) const;  // getTileZOrder of the cell
    vela::Color3B getTileColor(int c) const { return ::getTileColor(themeColors, c); }
    vela::Color3B getInverseTileColor(int c) const { return ::getInverseTileColor(themeColors, c); }
    int getSelectedTileIndexForCoord(const vela::Vec2& point) const;

    // Read access for the HUD, the tests and tools.
    const Board& getBoard() const { return board; }
    const BoardLayout& getLayout() const { return layout; }
    const Level& getLevelData() const { return levelData; }
    bool isFinished() const { return board.finished; }
    // Solved (its finish under way, or the move that solves it still sliding), or restarting or
    // quitting: the next scene is the one to lay out.
    bool isLeaving() const { return leaving || board.finished || board.isSolved(); }
    bool isHintUsed() const { return hintUsed; }
    bool isPointerShown() const { return pointerShown; }
    bool isHintPlaying() const { return hintPlaying; }
    bool isHintTransition() const { return hintTransition; }
    bool isTouchEnabled() const;
    // The level this scene was built on: the one a solved board credits.
    int getLevelIdx() const { return levelIdx; }
    // What it plays: a table level, endless level getEndlessNumber(), or a level from a code.
    PlayKind getPlayKind() const { return playKind; }
    int getEndlessNumber() const { return endlessNumber; }
    // Whether input has been on at all (the entrance keeps it off until it ends).
    bool hasOpenedInput() const { return inputOpened; }
    int getSelectedTileIndex() const { return selectedTileIndex; }
    int getTutorialTargetTile() const { return tutorialTargetTile; }
    int getHintStep() const { return hintStep; }
    // Screen scale of the HUD (0.75, 0.85 or 1.0) and the tall-screen inset (0 or 20).
    float getScreenScale() const { return screenScale; }
    float getTallInset() const { return tallInset; }

    // Where the HUD stands on a screen of this visible size (design points): the plates' scale
    // and tall-screen inset, the centre height of each plate, where the left plates start and
    // the right ones end, and the centre height of the tutorial text.
    struct HudRows {
        float scale, inset;
        float menuY, hintsY;  // left: MENU, HINTS
        float levelY, undoY;  // right: the level plate, UNDO
        float leftX, rightX;
        float tutorialY;
    };
    static HudRows getHudRows(vela::Size visible);
    // The least visible height (design points, at the design width) at which the HUD's plates,
    // every board of the level table's shapes and the tutorial's texts keep clear of one another: a
    // frame flatter than that cannot hold the layout (GameSceneFit.cpp). Measured with the
    // loaded sheets and font.
    static float getLeastFittingHeight();

    // Tutorial tables, by step 1..15 (entry 0 unused).
    static constexpr int kLastTutorialStep = 15;
    static const int tutorialStepMoves[kLastTutorialStep + 1];
    static const char* const tutorialStepTexts[kLastTutorialStep + 1];
    static const int tutorialStartSteps[4];
    static bool isPopInStep(int step);

  protected:
    void setupUI();
    void setupKeys();
    // What the keyboard focus may rest on now, and which of the screens below it is.
    enum KeyFocusContext { kFocusNone, kFocusBoard, kFocusPopUp, kFocusSkip };
    KeyFocusContext getKeyFocusContext() const;
    std::vector<FocusTarget> getKeyFocusTargets(KeyFocusContext context) const;
    void pressKeyFocus();
    void toggleMusicByKey();
    void setupLines();
    void createTileSprites(int x, int y);
    void startFinishSequence();
    // The end of an endless level's sequence: on to the next once it is made.
    void goOnWhenEndlessReady();
    void changeScene(vela::Scene* next, const vela::Color3B& color);
    // Restart and quit: the button sound, input off for good, a fade through the background
    // colour into the scene `makeNext` makes; once only.
    void leaveTo(vela::Scene* (*makeNext)());
    void hideTutorialHud();
    void endHint();
    // Every cell's block, dots and flat tile as the board stands, at rest.
    void showBoardState();
    void restoreFrom(const GameScene& old);
    void setupCues();
    void createShapeSprite(int index);
    void addLaneShapes(vela::LayerColor* strip, int lane, const char* list);
    // Ends a nudge at once, the block back home (before a slide takes the same sprites).
    void stopNudge(int index);
    // Whether the cell shows a block: a tap there is answered even when it cannot move.
    bool showsBlock(int index) const;
    // The sprites that make up the look of the block in a cell and move with it, each with its
    // place at rest.
    std::vector<std::pair<vela::Node*, vela::Vec2>> blockNodes(int index) const;

    // The level as loaded; never changed.
    Level levelData = {};
    int levelIdx = 0;
    PlayKind playKind = PlayKind::Table;
    int endlessNumber = 0;
    int loadedEmptyTile = -1;  // the empty tile of the level as loaded
    bool inputOpened = false;
    vela::Color3B themeColors[kThemeColorCount];

    // Board state and layout; the figures below are the board's and layout's, kept under the
    // names the drawing code uses.
    Board board;
    BoardLayout layout;
    int width = 0;
    int height = 0;
    float scale = 0.0f;
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    int dotLift = 0;
    float neighbourDistance = 0.0f;

    // Nodes (children of the scene graph; the lists are retained by the scene).
    vela::Node* boardLayer = nullptr;
    vela::Node* linesLayer = nullptr;
    std::vector<vela::Sprite*> tileSprites;
    std::vector<vela::Sprite*> dotSprites;
    std::vector<vela::Sprite*> flatSprites;
    std::vector<vela::Sprite*> shapeSprites;
    std::vector<vela::Sprite*> laneShapeSprites;  // children of the lane strips, not retained
    std::vector<vela::LayerColor*> laneStripsLow;
    std::vector<vela::LayerColor*> laneStripsHigh;
    vela::Sprite* tutorialPointer = nullptr;

    // HUD.
    vela::EventListenerTouchOneByOne* touchListener = nullptr;
    vela::Layer* leftHudLayer = nullptr;
    vela::Layer* rightHudLayer = nullptr;
    vela::Menu* leftMenu = nullptr;
    vela::Menu* rightMenu = nullptr;
    vela::MenuItemLabel* menuItem = nullptr;
    vela::MenuItemLabel* hintsItem = nullptr;
    vela::MenuItemLabel* undoItem = nullptr;
    vela::MenuItemLabel* skipItem = nullptr;
    vela::Sprite* menuBase = nullptr;
    vela::Sprite* hintsBase = nullptr;
    vela::Sprite* undoBase = nullptr;
    vela::Sprite* skipBase = nullptr;
    vela::Sprite* hintTitleBase = nullptr;
    vela::Label* hintTitleLabel = nullptr;
    vela::Label* tutorialLabel = nullptr;
    PopUpStage popUps;  // the settings pop-up and the dim under it
    vela::LayerColor* coverLayer = nullptr;
    SettingsLayer* settingsLayer = nullptr;
    vela::Label* deadEndLabel = nullptr;
    bool deadEndShown = false;
    KeyFocusRing* keyFocusRing = nullptr;
    int lastKeyFocusContext = kFocusNone;
    vela::EventListenerKeyboard* keyListener = nullptr;
    float screenScale = 1.0f;
    float tallInset = 0.0f;

    // Moves, Hint Mode and tutorial.
    int selectedTileIndex = -1;  // the block chosen when the touch began; -1 for none
    int tappedTileIndex = -1;    // the cell under the touch when it began, movable or not
    // The hint replay runs: board touches are refused, slides are quick, and each move's end
    // leads to the next hint move instead of the finish test.
    bool hintPlaying = false;
    bool hintSkip = false;  // SKIP was pressed: the rest of the replay without animation
    bool hintSkipSounded = false;  // the instant moves after SKIP have made their one sound
    int hintStep = 0;       // hint moves replayed so far
    // From the HINTS press until the replay starts: the reset's end-of-move handling must not
    // give input back while the cover is up.
    bool hintTransition = false;
    // Restart or quit has started a scene change; nothing may give input back after it.
    bool leaving = false;
    int tutorialTargetTile = -1;  // in the tutorial, the only block that may move
    bool pointerShown = false;    // the tutorial's marker pulses on tutorialTargetTile
    bool hintUsed = false;        // Hint Mode has reset the board: HINTS stays dimmed
    // While init runs for createLike: the scene whose level is built again.
    const GameScene* restoring = nullptr;
    bool restored = false;  // made by createLike: the board is in place, no entrance
};
