// The level selection scene: one set of ten levels at a time, as ten tiles of the play scene's
// diamond board in a zig-zag column, each showing its number in the set or a lock. PREV and NEXT
// page between the sets behind an opaque overlay; tapping a tile that is not locked makes its
// level current, saves, and fades into the play scene.
//
// Built with input off and the page controls off-screen; the entrance slides them in (0.3 s)
// and switches input on. Once the last level is done, a seventh page follows the six sets: the
// endless run, in a theme of its own, whose one entry ("endlessItem", a large block showing the
// level reached as "7 - N") goes on with the run. Nodes carry their field names ("backgroundLayer", "boardLayer",
// "topGroup", "bottomGroup", "pageOverlay", "setLabel", "progressLabel", "prevItem", "nextItem",
// "topMenu", "bottomMenu", the plates "upperTopPlate", "lowerTopPlate", "lowerBottomPlate",
// "upperBottomPlate", and the list entries "tileSprites[i]", "numberSprites[i]").
#pragma once

#include <string>
#include <vector>

#include "game/board/Board.h"
#include "game/board/Layout.h"
#include "game/board/Level.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/Style.h"
#include "vela/2d/Scene.h"
#include "vela/math/Types.h"

namespace vela {
class Event;
class EventKeyboard;
class EventListenerKeyboard;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class EventMouse;
class Label;
class Layer;
class LayerColor;
class Menu;
class MenuItemLabel;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
class Touch;
}  // namespace vela

class LevelSelectionScene : public vela::Scene {
  public:
    // Opens on the set of GameManager's current level. Null when the scene cannot be built.
    static LevelSelectionScene* createScene();
    static LevelSelectionScene* create() { return createScene(); }
    // On the page `old` shows, laid out for the director's visible size (a turned screen); no
    // entrance, input as `old` had it. `old` is at rest.
    static LevelSelectionScene* createLike(const LevelSelectionScene& old);

    ~LevelSelectionScene() override;
    const char* getKind() const override { return "LevelSelectionScene"; }
    bool init() override;
    // Music, the controls slide in, then input on.
    void onEnterTransitionDidFinish() override;

    void setupUI();
    // Colours, texts, marks and page controls for setIndex.
    void reloadUI();

    void selectPrev(vela::Ref* sender);
    void selectNext(vela::Ref* sender);
    // The endless page's entry: the run goes on at the level reached.
    void selectEndless(vela::Ref* sender);
    // The six sets, and the endless page once the last level is done.
    int getPageCount() const;
    bool isEndlessPage() const { return setIndex == kSetCount; }

    bool onTouchBegan(vela::Touch* touch, vela::Event* event);
    void onTouchMoved(vela::Touch* touch, vela::Event* event);
    void onTouchEnded(vela::Touch* touch, vela::Event* event);
    // Starts the level on `tile` unless it is locked: what lifting a finger pressed on it does,
    // and what Enter does on the level with the keyboard focus.
    void selectLevelTile(int tile);

    // Keys and the wheel (LevelSelectionSceneKeys.cpp): Left, Right, PageUp, PageDown and the
    // wheel page as PREV and NEXT do; Tab, Shift+Tab, Up and Down move the focus over the open
    // levels and Enter or Space starts the one that has it; Escape goes back to the level being
    // played; M switches the music. Only when a touch could do the same.
    void onKeyPressed(vela::EventKeyboard* event);
    void onMouseScroll(vela::EventMouse* event);
    void refreshKeyFocus();
    KeyFocusRing* getKeyFocusRing() const { return keyFocusRing; }

    // Board geometry on this scene's grid (the shared board rules).
    int getTileIndexForCoord(int x, int y) const;
    TileCoord getTileCoordForIndex(int index) const;
    vela::Vec2 getTilePositionForIndex(int index) const;  // (0, 0) for index < 0
    int getSelectedTileIndexForCoord(const vela::Vec2& point) const;
    vela::Color3B getTileColor(int c) const { return ::getTileColor(themeColors, c); }
    vela::Color3B getInverseTileColor(int c) const { return ::getInverseTileColor(themeColors, c); }
    // The level number on a block, "Num%d.png" for 1..10, otherwise "Lock.png" (this scene's
    // blocks carry numbers, not dots).
    static std::string getTileFrameName(int n);

    // The touch listener and both menus together.
    void enableTouch();
    void disableTouch();

    // Read access for tests and tools.
    int getSetIndex() const { return setIndex; }
    int getSelectedTileIndex() const { return selectedTileIndex; }
    int getTileLevelOffset(int index) const { return tileLevelOffsets[index]; }
    const BoardLayout& getLayout() const { return layout; }
    float getScale() const { return layout.scale; }
    float getTileWidth() const { return layout.tileWidth; }
    float getTileHeight() const { return layout.tileHeight; }
    int getDotLift() const { return layout.dotLift; }
    int getWidth() const { return board.width; }
    int getHeight() const { return board.height; }
    const vela::Color3B& getThemeColor(int k) const { return themeColors[k]; }
    const std::vector<vela::Sprite*>& getTileSprites() const { return tileSprites; }
    const std::vector<vela::Sprite*>& getNumberSprites() const { return numberSprites; }
    vela::LayerColor* getPageOverlay() const { return pageOverlay; }
    vela::Layer* getTopGroup() const { return topGroup; }
    vela::Layer* getBottomGroup() const { return bottomGroup; }
    vela::MenuItemLabel* getPrevItem() const { return prevItem; }
    vela::MenuItemLabel* getNextItem() const { return nextItem; }
    bool isTouchEnabled() const;
    // A level or the endless run was chosen: the play scene follows.
    bool isLeaving() const { return leaving; }

  protected:
    LevelSelectionScene() = default;
    friend LevelSelectionScene* vela::createNode<LevelSelectionScene>();

  private:
    void loadThemeColors();
    void setupKeys();
    std::vector<FocusTarget> getKeyFocusTargets() const;
    void resetMarkScales();
    void startLevel(int level);
    void setupEndlessPage();
    void leaveForEndless();
    void page(int step);
    vela::Sprite* addPlate(vela::Node* group, bool left, const vela::Color3B& color, float y,
                           const char* name);

    Level levelData = {};  // levelSelectionBoard: the blocks carry the numbers 1..10
    Board board;           // width, height and boardStates of the 2 x 10 grid
    BoardLayout layout;    // scale, tile sizes, dotLift, tilePositions
    vela::Color3B themeColors[kThemeColorCount];
    int setIndex = 0;
    int tileLevelOffsets[kMaxCells] = {};      // per tile index: the level's place in its set
    std::vector<vela::Sprite*> tileSprites;    // retained
    std::vector<vela::Sprite*> numberSprites;  // retained, same index as tileSprites
    int selectedTileIndex = -1;
    bool leaving = false;
    bool restored = false;  // made by createLike: the controls in place, no entrance

    vela::LayerColor* backgroundLayer = nullptr;
    vela::Layer* boardLayer = nullptr;
    vela::Layer* topGroup = nullptr;
    vela::Layer* bottomGroup = nullptr;
    vela::LayerColor* pageOverlay = nullptr;
    vela::Sprite* upperTopPlate = nullptr;
    vela::Sprite* lowerTopPlate = nullptr;
    vela::Sprite* lowerBottomPlate = nullptr;
    vela::Sprite* upperBottomPlate = nullptr;
    vela::Label* setLabel = nullptr;
    vela::Label* progressLabel = nullptr;
    vela::Menu* topMenu = nullptr;
    vela::Menu* bottomMenu = nullptr;
    vela::MenuItemLabel* prevItem = nullptr;
    vela::MenuItemLabel* nextItem = nullptr;
    vela::Layer* endlessLayer = nullptr;  // the endless page, shown in place of the board
    vela::Menu* endlessMenu = nullptr;
    vela::MenuItemSprite* endlessItem = nullptr;
    vela::Sprite* endlessTile = nullptr;
    vela::Label* endlessLabel = nullptr;
    vela::Label* endlessTitle = nullptr;
    vela::EventListenerTouchOneByOne* touchListener = nullptr;
    KeyFocusRing* keyFocusRing = nullptr;
    vela::EventListenerKeyboard* keyListener = nullptr;
    vela::EventListenerMouse* wheelListener = nullptr;
};
