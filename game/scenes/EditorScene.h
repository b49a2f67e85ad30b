// The level editor: draws a level on the play scene's board, scrambles it backwards from its
// solved state while recording the solution, and hands it to the play scene ("TEST") or prints
// it as level table source ("EXPORT"). A developer tool; it shows no messages and checks no
// rule of the level it builds, apart from refusing moves that would corrupt the record.
//
// Grids are indexed [x][y] like the play scene's. Every node a field names carries that name
// (`tileSprites[4]`, `editorMenu`, ...), so tests and the headless dump can find it.
#pragma once

#include <string>
#include <vector>

#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/ui/PopUpDelegate.h"
#include "game/ui/Style.h"
#include "vela/2d/Scene.h"
#include "vela/math/Types.h"

namespace vela {
class Event;
class EventListenerTouchOneByOne;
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
        Ready = 3,       // test, reset, export
    };

    // The most moves a level record holds; further recorded moves are refused.
    static constexpr int kMaxRecordedMoves = kMaxMoves;

    // Built on GameManager's current level: in Ready mode when the test-mode flag is set,
    // otherwise in Setup mode. Null when the scene cannot be built.
    static EditorScene* createScene();
    static EditorScene* create() { return createScene(); }

    ~EditorScene() override;
    const char* getKind() const override { return "EditorScene"; }
    bool init() override;

    // Pop-up reports.
    void onPopUpUpdated(vela::Ref* sender, int value) override;
    void onPopUpClosed(vela::Ref* sender) override;
    void onPopUpClicked(vela::Ref* sender, int index) override;
    void onEvent(vela::Ref* sender, int value) override;

    virtual bool onTouchBegan(vela::Touch* touch, vela::Event* event);
    virtual void onTouchMoved(vela::Touch* touch, vela::Event* event);
    virtual void onTouchEnded(vela::Touch* touch, vela::Event* event);

    // Board geometry on this scene's width and height.
    int getTileIndexForCoord(int x, int y) const;
    TileCoord getTileCoordForIndex(int index) const;  // (-1, -1) for index < 0
    int getAdjacentTileIndex(int index, int direction) const;
    // As the board's rule; logs "adj %d %d %d" when it finds b among a's neighbours.
    bool isAdjacentTile(int a, int b) const;
    vela::Vec2 getTilePositionForIndex(int index) const;
    bool isTileActive(int index) const;  // a position that is not a hole
    int getSelectedTileIndexForCoord(const vela::Vec2& point) const;

    vela::Color3B getTileColor(int c) const { return ::getTileColor(themeColors, c); }
    vela::Color3B getInverseTileColor(int c) const { return ::getInverseTileColor(themeColors, c); }

    // The lane walk over boardKinds: fills boardLanes and laneCount, logs the result.
    void updateLaneCount();
    void reloadMenu();

    void selectToggleTile(vela::Ref* sender);
    void selectDoneToggleTile(vela::Ref* sender);
    void selectToggleDot(vela::Ref* sender);
    void selectDoneToggleDot(vela::Ref* sender);
    void selectNew(vela::Ref* sender);
    void selectLaneSetting(vela::Ref* sender);
    void selectReset(vela::Ref* sender);
    void selectTest(vela::Ref* sender);
    void selectExport(vela::Ref* sender);

    // Captures the board into a record, logging it, and makes it the current level.
    void saveLevelData();

    void enableTouch();
    void disableTouch();
    void didSwipe(const vela::Swipe& swipe);

    // Read access for tests and tools.
    int getEditMode() const { return editMode; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getEmptyTileIndex() const { return emptyTileIndex; }
    int getLaneCount() const { return laneCount; }
    int getLaneColor(int lane) const { return laneColors[lane]; }
    int getTouchTileIndex() const { return touchTileIndex; }
    int getDragStartIndex() const { return dragStartIndex; }
    const std::vector<int>& getRecordedMoves() const { return recordedMoves; }
    const std::vector<int>& getDragTrail() const { return dragTrail; }
    float getScale() const { return scale; }
    int getTileWidth() const { return tileWidth; }
    int getTileHeight() const { return tileHeight; }
    int kindAt(int index) const { return boardKinds[index % width][index / width]; }
    int stateAt(int index) const { return boardStates[index % width][index / width]; }
    int laneAt(int index) const { return boardLanes[index % width][index / width]; }
    int homeLaneAt(int index) const { return boardHomeLanes[index % width][index / width]; }
    vela::Sprite* getTileSprite(int index) const { return tileSprites[index]; }
    vela::Sprite* getDotSprite(int index) const { return dotSprites[index]; }
    vela::Sprite* getMarkerSprite(int index) const { return markerSprites[index]; }
    vela::Menu* getEditorMenu() const { return editorMenu; }
    vela::LayerColor* getDimLayer() const { return dimLayer; }
    LevelSettingLayer* getLevelSettingLayer() const { return levelSettingLayer; }
    LaneSettingLayer* getLaneSettingLayer() const { return laneSettingLayer; }

    // Public for vela::createNode; use createScene.
    EditorScene() = default;

  private:
    int& kindRef(int index) { return boardKinds[index % width][index / width]; }
    int& stateRef(int index) { return boardStates[index % width][index / width]; }
    int& homeLaneRef(int index) { return boardHomeLanes[index % width][index / width]; }
    int lastEmptyPosition() const;  // -1 when the board has no empty cell
    void computeLayout();
    void buildBoardSprites();
    void addButton(const char* text, void (EditorScene::*action)(vela::Ref*), float x, float y);
    void toggleTile();
    // Block and dots of a position in its home lane's colour.
    void paintHomeLaneColor(int index);
    void recordMove();

    int boardKinds[kMaxBoardSide][kMaxBoardSide] = {};      // -1 hole, 0 empty cell, 1 block
    int boardStates[kMaxBoardSide][kMaxBoardSide] = {};     // -1 hole, 0 empty, n dots of a block
    int boardLanes[kMaxBoardSide][kMaxBoardSide] = {};      // lane of the position, from the walk
    int boardHomeLanes[kMaxBoardSide][kMaxBoardSide] = {};  // home lane of a block (its colour)

    Board grid;  // holds only the size: the shared neighbour rules run on it
    Level levelData = {};
    int width = 0;
    int height = 0;
    vela::Color3B themeColors[kThemeColorCount];
    float scale = 0.0f;
    int tileWidth = 0;
    int tileHeight = 0;
    vela::Vec2 tilePositions[kMaxBoardSide][kMaxBoardSide];
    int editMode = Setup;
    int emptyTileIndex = 0;
    int laneCount = 0;
    int laneColors[kMaxLanes] = {};
    std::vector<int> recordedMoves;  // the solution, first move first
    int touchTileIndex = -1;
    int dragStartIndex = -1;
    std::vector<int> dragTrail;
    int trailLastIndex = -1;

    std::vector<vela::Sprite*> tileSprites;  // retained, by tile index
    std::vector<vela::Sprite*> dotSprites;
    std::vector<vela::Sprite*> markerSprites;
    vela::Node* boardLayer = nullptr;
    vela::Menu* editorMenu = nullptr;
    vela::LayerColor* dimLayer = nullptr;
    LevelSettingLayer* levelSettingLayer = nullptr;
    LaneSettingLayer* laneSettingLayer = nullptr;
    vela::EventListenerTouchOneByOne* touchListener = nullptr;
};
