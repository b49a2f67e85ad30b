// How flat a screen the play scene's layout can take: the HUD's plates hang from the top and
// bottom corners, the board is centred between them and the tutorial text stands under HINTS, so
// on a flat enough screen they meet. The least height that keeps them apart is found from the
// scene's own figures (HUD rows, the board layout of every level and of the farthest-reaching
// boards of the table's shapes, the label sizes of every tutorial text), so that a host narrows
// a frame only where the layout really does not fit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/board/Board.h"
#include "game/board/Layout.h"
#include "game/board/Tables.h"
#include "game/scenes/GameScene.h"
#include "game/ui/Style.h"
#include "vela/2d/Label.h"
#include "vela/2d/Sprite.h"
#include "vela/base/Log.h"

using namespace vela;

namespace {

constexpr float kDesignWidth = 320.0f;
// Below the shortest class (r <= 1.4) every factor of the layout is fixed, so the fit only
// worsens as the screen flattens; taller screens are the ones the layout was drawn for.
constexpr int kShortClassTop = 448;

// Rectangles in design points; they meet as the dump's do: sharing an edge is not meeting.
bool meet(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

Rect centred(Vec2 centre, Size size) {
    return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

Size contentSizeOf(Node* node) {
    return node ? node->getContentSize() : Size(0, 0);
}

// What the fit is measured with, taken once from the loaded sheets and font.
struct Pieces {
    Size tile;   // "Tile.png" (the flat tile has the same size)
    Size plate;  // "ButtonBase.png"
    std::vector<Board> boards;  // the table's levels first, in order
    // By tutorial level, the size of the text of each of its steps, at the short class's scale.
    std::vector<std::vector<Size>> tutorialTexts;
};

Size textSize(const std::string& text, float fontSize) {
    return contentSizeOf(Label::createWithTTF(text, kFontPath, fontSize, Size(0, 0), TextHAlignment::CENTER,
                                              TextVAlignment::CENTER));
}

Pieces loadPieces() {
    Pieces p;
    p.tile = contentSizeOf(Sprite::createWithSpriteFrameName("Tile.png"));
    p.plate = contentSizeOf(Sprite::createWithSpriteFrameName("ButtonBase.png"));
    std::vector<std::pair<int, int>> shapes;
    for (int i = 0; i < kLevelCount; ++i) {
        Board board;  // a record it refuses is left with no cells, and takes its place all the same
        board.load(levelTable[i]);
        p.boards.push_back(board);
        if (board.width > 0) shapes.emplace_back(board.width, board.height);
    }
    // Boards made at play time (the endless run) take the table's shapes with holes of their own.
    // The scale follows the rightmost cells and the board is centred on the cells it has, so for
    // each shape the boards that reach farthest are the ones with every row full up to a last
    // column of its own in even and in odd rows.
    std::sort(shapes.begin(), shapes.end());
    shapes.erase(std::unique(shapes.begin(), shapes.end()), shapes.end());
    for (auto [w, h] : shapes) {
        for (int even = 0; even < w; ++even) {
            for (int odd = 0; odd < w; ++odd) {
                Board dense;
                dense.width = w;
                dense.height = h;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) dense.boardStates[x][y] = x <= (y % 2 ? odd : even) ? 1 : -1;
                }
                p.boards.push_back(dense);
            }
        }
    }
    for (int level = 0; level < 4; ++level) {
        const int first = GameScene::tutorialStartSteps[level];
        const int last =
            level < 3 ? GameScene::tutorialStartSteps[level + 1] - 1 : GameScene::kLastTutorialStep;
        const float s = getScreenScale(Size(kDesignWidth, kShortClassTop - 1));
        std::vector<Size> texts;
        for (int step = first; step <= last; ++step)
            texts.push_back(textSize(GameScene::tutorialStepTexts[step], 18 * s));
        p.tutorialTexts.push_back(texts);
    }
    return p;
}

bool fits(const Pieces& p, float height) {
    const Size visible(kDesignWidth, height);
    const GameScene::HudRows rows = GameScene::getHudRows(visible);
    const Size plate(p.plate.width * rows.scale, p.plate.height * rows.scale);
    // MENU and HINTS hang right of the left edge, the level plate and UNDO left of the right one;
    // their labels lie inside them. A tutorial level shows MENU alone (and that only to a player
    // who has been further).
    const std::vector<Rect> hud = {
        Rect(rows.leftX, rows.menuY - plate.height / 2, plate.width, plate.height),
        Rect(rows.leftX, rows.hintsY - plate.height / 2, plate.width, plate.height),
        Rect(rows.rightX - plate.width, rows.levelY - plate.height / 2, plate.width, plate.height),
        Rect(rows.rightX - plate.width, rows.undoY - plate.height / 2, plate.width, plate.height),
    };
    const std::vector<Rect> tutorialHud(hud.begin(), hud.begin() + 1);
    for (size_t level = 0; level < p.boards.size(); ++level) {
        const std::vector<Rect>& plates = level < p.tutorialTexts.size() ? tutorialHud : hud;
        const Board& board = p.boards[level];
        const BoardLayout layout = layoutBoard(board, visible);
        std::vector<Rect> texts;
        if (level < p.tutorialTexts.size()) {
            for (const Size& text : p.tutorialTexts[level]) {
                const Rect r = centred(Vec2(kDesignWidth / 2, rows.tutorialY), text);
                for (const Rect& plateRect : plates) {
                    if (meet(r, plateRect)) return false;
                }
                texts.push_back(r);
            }
        }
        const Size tile(p.tile.width * layout.scale, p.tile.height * layout.scale);
        for (int y = 0; y < board.height; ++y) {
            for (int x = 0; x < board.width; ++x) {
                // Every cell that is not a hole holds a block or the flat tile at some time.
                if (board.boardStates[x][y] < 0) continue;
                const Rect cell = centred(layout.tilePositions[x][y], tile);
                for (const Rect& plateRect : plates) {
                    if (meet(cell, plateRect)) return false;
                }
                for (const Rect& text : texts) {
                    if (meet(cell, text)) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

float GameScene::getLeastFittingHeight() {
    const Pieces pieces = loadPieces();
    if (pieces.tile.width <= 0.0f || pieces.plate.width <= 0.0f) {
        // Without the artwork there is nothing to measure: the screens it was drawn for only.
        vela::log("GameScene: no sheets to measure the layout by; frames flatter than 3 : 4 are narrowed\n");
        return std::ceil(kDesignWidth * 4.0f / 3.0f);
    }
    // The fit only worsens as the height falls (see kShortClassTop): the least height that fits
    // is found by halving.
    int low = 1, high = kShortClassTop;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (fits(pieces, static_cast<float>(mid))) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    vela::log("GameScene: the layout fits screens at least %d points high\n", low);
    return static_cast<float>(low);
}
