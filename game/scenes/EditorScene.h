// The level editor: draws a level on the play scene's board, scrambles it backwards from its
// solved state while recording the solution, and hands it to the play scene ("TEST") or prints
// it as level table source ("EXPORT"). A developer tool; it shows no messages and checks no
// rule of the level it builds, apart from refusing moves that would corrupt the record.
//
// The board and its editing rules are an EditorBoard (game/board), its layout and hit test
// come from Layout.h; this scene keeps the sprites, the buttons and the pop-ups in step with
// them. Every node a field names carries that name (`tileSprites[4]`, `editorMenu`, ...), so
// tests and the headless dump can find it.
#pragma once

#include <string>
#include <vector>

#include "game/board/EditorBoard.h"
#include "game/board/Layout.h"
#include "game/board/Level.h"
#include "game/ui/PopUpDelegate.h"
#include "game/ui/PopUpStage.h"
#include "game/ui/Style.h"
#include "vela/2d/Scene.h"
#include "vela/math/Types.h"

namespace vela {
class Event;
class EventKeyboard;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Menu;
class Node;
class Sprite;
class Touch;
struct Swipe;
}  // namespace vela

class LaneSettingLayer;
class LevelSettingLayer;

class EditorScene : public vela::Scene, public PopUpDelegate {
  public:
    enum EditMode : int {
        Setup = 0,       // choose a size, go to tile or dot editing
        ToggleTile = 1,  // touches cycle hole -> empty cell -> block
        ToggleDot = 2,   // touches move blocks into the empty cell, recording the solution
        Ready = 3,       // test, reset, export; GameManager's test-mode flag opens the editor here
    };

    // The most moves a level record holds; further recorded moves are refused.
    static constexpr int kMaxRecordedMoves = kMaxMoves;

    // Built on GameManager's current level: in Ready mode when the test-mode flag is set (the
    // play scene's EDIT control sets it), otherwise in Setup mode. Null when the scene cannot
    // be built.
    static EditorScene* createScene();
    static EditorScene* create() { return createScene(); }

    ~EditorScene() override;
    const char* getKind() const override { return "EditorScene"; }
    bool init() override;

    // Pop-up reports: a click is the size pop-up's UPDATE (a fresh level is current, so a new
    // editor is built on it); an event is a lane colour step, lane * 10 + colour.
    void onPopUpUpdated(vela::Ref* sender, int value) override;
    void onPopUpClosed(vela::Ref* sender) override;
    void onPopUpClicked(vela::Ref* sender, int index) override;
    void onEvent(vela::Ref* sender, int value) override;

    virtual bool onTouchBegan(vela::Touch* touch, vela::Event* event);
    virtual void onTouchMoved(vela::Touch* touch, vela::Event* event);
    virtual void onTouchEnded(vela::Touch* touch, vela::Event* event);

    // Board geometry, the board's own.
    int getTileIndexForCoord(int x, int y) const { return board.getTileIndexForCoord(x, y); }
    TileCoord getTileCoordForIndex(int index) const { return board.getTileCoordForIndex(index); }
    int getAdjacentTileIndex(int index, int direction) const {
        return board.getAdjacentTileIndex(index, direction);
    }
    // As the board's rule; logs "adj %d %d %d" when it finds b among a's neighbours.
    bool isAdjacentTile(int a, int b) const;
    vela::Vec2 getTilePositionForIndex(int index) const;  // (0, 0) for index < 0
    // Not a hole (in the play scene "active" means a block with moves left).
    bool isTileActive(int index) const { return board.isTileActive(index); }
    // The editor's hit test: the nearest centre's diamond only; -1 outside it.
    int getSelectedTileIndexForCoord(const vela::Vec2& point) const {
        return getNearestTileIndexForCoord(board, layout, point);
    }

    vela::Color3B getTileColor(int c) const { return ::getTileColor(themeColors, c); }
    vela::Color3B getInverseTileColor(int c) const { return ::getInverseTileColor(themeColors, c); }
    // The editor draws dots for 1 to 4 moves only, "Dot0.png" for any other count: a block
    // scrambled further shows as spent here, and its real count in a TEST run.
    static std::string getTileFrameName(int n);

    // The lane walk over the board's kinds: fills its lanes and lane count, logs the result.
    void updateLaneCount();
    void reloadMenu();

    // Button actions; the sender is ignored.
    void selectToggleTile(vela::Ref* sender);      // TILE: into ToggleTile
    void selectDoneToggleTile(vela::Ref* sender);  // DONE there: back to Setup
    void selectToggleDot(vela::Ref* sender);       // DOT: into ToggleDot
    void selectDoneToggleDot(vela::Ref* sender);   // DONE there: on to Ready
    void selectNew(vela::Ref* sender);             // NEW: the size pop-up, for a fresh board
    void selectLaneSetting(vela::Ref* sender);     // LANE: the lane colour pop-up
    void selectReset(vela::Ref* sender);           // RESET: undoes the whole scramble
    // TEST: capture, then play the level; the play scene's EDIT control comes back here.
    void selectTest(vela::Ref* sender);
    // EXPORT: capture, then log the record as one element of the level table's source.
    void selectExport(vela::Ref* sender);

    // The capture behind TEST and EXPORT: the board as a record, logged field by field, made
    // GameManager's current level.
    void saveLevelData();

    // The editor's buttons only; the board's touch handling stays on.
    void enableTouch();
    void disableTouch();
    void didSwipe(const vela::Swipe& swipe);  // a leftward swipe: logged, nothing else

    // Read access for tests and tools.
    int getEditMode() const { return editMode; }
    bool isPopUpOpen() const;
    // Escape on an open pop-up presses its CANCEL or CLOSE (EditorSceneKeys.cpp); the editor's
    // other controls answer the pointer only.
    void onKeyPressed(vela::EventKeyboard* event);
    const EditorBoard& getBoard() const { return board; }
    const EditorLayout& getLayout() const { return layout; }
    int getWidth() const { return board.width; }
    int getHeight() const { return board.height; }
    int getEmptyTileIndex() const { return board.emptyTileIndex; }
    int getLaneCount() const { return board.laneCount; }
    int getLaneColor(int lane) const { return board.laneColors[lane]; }
    int getTouchTileIndex() const { return touchTileIndex; }
    int getDragStartIndex() const { return dragStartIndex; }
    const std::vector<int>& getRecordedMoves() const { return board.recordedMoves; }
    const std::vector<int>& getDragTrail() const { return dragTrail; }
    float getScale() const { return layout.scale; }
    int getTileWidth() const { return layout.tileWidth; }
    int getTileHeight() const { return layout.tileHeight; }
    int kindAt(int index) const { return board.kindAt(index); }
    int stateAt(int index) const { return board.stateAt(index); }
    int laneAt(int index) const { return board.laneAt(index); }
    int homeLaneAt(int index) const { return board.homeLaneAt(index); }
    vela::Sprite* getTileSprite(int index) const { return tileSprites[index]; }
    vela::Sprite* getDotSprite(int index) const { return dotSprites[index]; }
    vela::Sprite* getMarkerSprite(int index) const { return markerSprites[index]; }
    vela::Menu* getEditorMenu() const { return editorMenu; }
    vela::LayerColor* getDimLayer() const { return popUps.getDimLayer(); }
    LevelSettingLayer* getLevelSettingLayer() const { return levelSettingLayer; }
    LaneSettingLayer* getLaneSettingLayer() const { return laneSettingLayer; }

    // The same board, recording, lane colours, mode and open pop-up as `old`, laid out for the
    // director's visible size (a turned screen).
    static EditorScene* createLike(const EditorScene& old);

    // Public for vela::createNode; use createScene.
    EditorScene() = default;

  private:
    void setEditMode(EditMode mode);  // and the buttons of that mode
    void buildBoardSprites();
    void setupKeys();
    void addButton(const char* text, void (EditorScene::*action)(vela::Ref*), float x, float y);
    void logLanes() const;
    void toggleTile();
    // Block and dots of a position in its home lane's colour.
    void paintHomeLaneColor(int index);
    void recordMove();
    // Every position's block, dots and marker as the board stands.
    void showBoard();

    EditorBoard board;    // kinds, dots, lanes, home lanes, lane colours, the recording
    EditorLayout layout;  // scale, tile sizes and the centre of every position
    // The current level as the scene found it, the base of a capture; LANE writes the board's
    // lanes and cells into it for the pop-up.
    Level levelData = {};
    vela::Color3B themeColors[kThemeColorCount];
    int editMode = Setup;
    int touchTileIndex = -1;     // the position under the touch, at its start and every move
    int dragStartIndex = -1;     // where a ToggleDot touch began on a block; -1 when it did not
    std::vector<int> dragTrail;  // ToggleDot's highlight only: up to three neighbouring cells
    int trailLastIndex = -1;

    std::vector<vela::Sprite*> tileSprites;    // retained, by tile index: the blocks,
    std::vector<vela::Sprite*> dotSprites;     // their dots,
    std::vector<vela::Sprite*> markerSprites;  // the small mark of an empty cell or the drag trail
    vela::Node* boardLayer = nullptr;
    vela::Menu* editorMenu = nullptr;
    PopUpStage popUps;  // NEW and LANE, shown at once over a dim
    LevelSettingLayer* levelSettingLayer = nullptr;
    LaneSettingLayer* laneSettingLayer = nullptr;
    vela::EventListenerTouchOneByOne* touchListener = nullptr;
    const EditorScene* restoring = nullptr;  // while init runs for createLike
};
