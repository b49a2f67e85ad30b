// Shapes beside colours: with the SHAPES setting on, every block carries the symbol of its colour
// at the tip of its top face, beside its dots, and every lane strip repeats its colour's symbol
// along its length, so that a board can be solved without telling its colours apart.
#include <cmath>
#include <cstdio>

#include "game/scenes/GameScene.h"
#include "game/state/GameManager.h"
#include "game/ui/NodeNames.h"
#include "game/ui/Style.h"
#include "vela/2d/Layer.h"
#include "vela/2d/Sprite.h"

using namespace vela;

namespace {

// Lane strips are skewed by (63.3, -27) degrees onto the board; a child skewed back by the same
// angles and scaled by 1 / (1 + tan 63.3 tan 27) stands upright and unscaled on the screen.
constexpr float kStripSkewX = 63.3f;
constexpr float kStripSkewY = -27.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Lane symbols a little smaller than the blocks', so that they sit inside the strip.
constexpr float kLaneShapeShare = 0.85f;
// The symbol's centre from the top face's centre, in points at scale 1: the face's left tip,
// clear of the dots.
constexpr float kShapeOffsetX = -42.5f;

}  // namespace

std::string GameScene::getShapeFrameName(int c) {
    char name[32];
    std::snprintf(name, sizeof name, "Shape%d.png", c);
    return name;
}

Vec2 GameScene::getShapePosition(int index) const {
    return getTilePositionForIndex(index) + Vec2(kShapeOffsetX * scale, static_cast<float>(dotLift));
}

void GameScene::createShapeSprite(int index) {
    const int c = board.colorAt(index);
    Sprite* shape = Sprite::createWithSpriteFrameName(getShapeFrameName(c));
    shape->setName(indexedName("shapeSprites", index));
    shape->setColor(getInverseTileColor(c));
    shape->setPosition(getShapePosition(index));
    shape->setScale(scale);
    shape->setVisible(false);
    boardLayer->addChild(shape, kDotsZOrder);
    shape->retain();
    shapeSprites.push_back(shape);
}

void GameScene::addLaneShapes(LayerColor* strip, int lane, const char* list) {
    const int c = board.laneColors[lane];
    const float undo = 1.0f + std::tan(kStripSkewX * kDegToRad) * std::tan(-kStripSkewY * kDegToRad);
    // One a cell along the lane: a neighbour distance runs cos 63.3 deg of it up the strip.
    const float step = neighbourDistance * 0.449319f;
    const Size size = strip->getContentSize();
    const int count = step > 0.0f ? static_cast<int>(size.height / step) : 0;
    const std::string prefix = std::string(list) + "[" + std::to_string(lane) + "]";
    for (int j = 0; j < count; ++j) {
        Sprite* shape = Sprite::createWithSpriteFrameName(getShapeFrameName(c));
        shape->setName(indexedName(prefix.c_str(), j));
        shape->setColor(getInverseTileColor(c));
        shape->setSkewX(-kStripSkewX);
        shape->setSkewY(-kStripSkewY);
        shape->setScale(scale * kLaneShapeShare / undo);
        shape->setPosition(size.width / 2, (j + 0.5f) * step);
        shape->setVisible(false);
        strip->addChild(shape);
        laneShapeSprites.push_back(shape);
    }
}

void GameScene::reloadShapes() {
    const bool on = GameManager::getInstance()->getIsShapesOn();
    for (int i = 0; i < static_cast<int>(shapeSprites.size()); ++i) {
        shapeSprites[i]->setVisible(on && tileSprites[i]->isVisible());
    }
    for (Sprite* shape : laneShapeSprites) shape->setVisible(on);
}
