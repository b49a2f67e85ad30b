/*
 * Creates containers the size of the visible area and rectangles filled with one colour. Both take
 * their size when initialised; the shorter LayerColor factories feed into the one with an explicit
 * size, and draw fills that rectangle in local space.
 */
#include "vela/2d/Layer.h"

#include "vela/base/Director.h"
#include "vela/render/QuadBuilder.h"

namespace vela {

Layer* Layer::create() {
    return createNode<Layer>();
}

Layer::Layer() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init is not called here, so the given size stands instead of the visible size.
    _color = color.rgb();
    _opacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(VisitContext& context, const Affine& world, uint8_t opacity, const Color3B& color) {
    if (opacity == 0) return;
    // The colour comes from the arguments, not from _color and _opacity.
    emitSolid(context, world, Rect(0, 0, _contentSize.width, _contentSize.height), Color4B(color, opacity));
}

}  // namespace vela
