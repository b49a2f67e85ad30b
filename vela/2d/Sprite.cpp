/*
 * Draws one sprite frame as a textured quad, turning its pixel measurements into design points
 * with the director's content scale factor. setSpriteFrame() holds a reference to the frame and
 * sizes the node to the untrimmed image. draw() then places the trimmed rectangle inside that
 * size, picks texture coordinates for upright or rotated storage and applies the flips. A sprite
 * may have no frame, and then draws nothing.
 */
#include "vela/2d/Sprite.h"

#include <set>
#include <utility>

#include "vela/2d/SpriteFrame.h"
#include "vela/2d/SpriteFrameCache.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/render/QuadBuilder.h"
#include "vela/render/Texture2D.h"
#include "vela/render/TextureCache.h"

namespace vela {

namespace {
void logMissingFrame(const std::string& name) {
    static std::set<std::string> logged;
    // insert() reports true only for a new name, so a name missed repeatedly is logged once.
    if (logged.insert(name).second) log("vela: sprite frame not found: %s", name.c_str());
}

Sprite* finish(Sprite* sprite) {
    sprite->autorelease();
    return sprite;
}
}  // namespace

Sprite::Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() {
    if (_frame) _frame->release();
}

Sprite* Sprite::create() {
    return finish(new Sprite());
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* sprite = new Sprite();
    sprite->setSpriteFrame(frameName);
    return finish(sprite);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    sprite->setSpriteFrame(frame);
    return finish(sprite);
}

Sprite* Sprite::create(const std::string& fileName) {
    return createWithTexture(TextureCache::getInstance()->addImage(fileName));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    if (texture) {
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        // The frame covers the whole texture, with no offset and an original size equal to its
        // rectangle, so draw() adds no trim margin.
        sprite->setSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, w, h), false, Vec2(), Size(w, h)));
    }
    return finish(sprite);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        logMissingFrame(frameName);
        // The call below with a null frame leaves this name alone; only a real frame clears it.
        _missingName = frameName;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        // Retained before the old frame is released, so setting the current frame again cannot
        // destroy it.
        frame->retain();
        _missingName.clear();
    }
    if (_frame) _frame->release();
    if (frame != _frame) markRedraw();
    _frame = frame;
    // Clearing the frame keeps the last content size. At a scale factor of 2, an original 200
    // pixels wide gives 100 points.
    if (_frame) {
        const float csf = Director::getInstance()->getContentScaleFactor();
        const Size& original = _frame->getOriginalSizeInPixels();
        setContentSize(Size(original.width / csf, original.height / csf));
    }
}

const std::string& Sprite::getSpriteFrameName() const {
    static const std::string none;
    return _frame ? _frame->getName() : none;
}

void Sprite::draw(VisitContext& context, const Affine& world, uint8_t opacity, const Color3B& color) {
    if (!_frame || opacity == 0) return;
    const Texture2D* texture = _frame->getTexture();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    const float csf = Director::getInstance()->getContentScaleFactor();
    const Rect& r = _frame->getRectInPixels();
    const Size& original = _frame->getOriginalSizeInPixels();
    const Vec2& offset = _frame->getOffsetInPixels();

    // The trimmed rectangle sits centred in the original image, moved by the offset (y up).
    float x = ((original.width - r.size.width) / 2.0f + offset.x) / csf;
    float y = ((original.height - r.size.height) / 2.0f + offset.y) / csf;
    const float w = r.size.width / csf;
    const float h = r.size.height / csf;
    // Mirrors the margins within the content size. An original 100 wide trimmed to 60 with offset
    // 5 and factor 2 gives x = 12.5 and w = 30; flipped, x = 50 - 12.5 - 30 = 7.5.
    if (_flippedX) x = _contentSize.width - x - w;
    if (_flippedY) y = _contentSize.height - y - h;

    // Corners run bottom-left, bottom-right, top-right, top-left; v grows downwards in the
    // texture, so the bottom corners take v1 when upright.
    QuadUV uv;
    if (!_frame->isRotated()) {
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
        const float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
        uv = QuadUV{{u0, u1, u1, u0}, {v1, v1, v0, v0}};
    } else {
        // Stored turned clockwise: the image's left edge is the stored region's top edge.
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.height) / tw;
        // The stored sides are exchanged: a 60 by 20 rectangle takes 20 across and 60 down the
        // texture.
        const float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.width) / th;
        uv = QuadUV{{u0, u0, u1, u1}, {v0, v1, v1, v0}};
    }
    // Swaps whole corners, not just u0 with u1, so the flip also holds for rotated frames, where
    // left and right differ in v.
    if (_flippedX) {
        std::swap(uv.u[0], uv.u[1]);
        std::swap(uv.v[0], uv.v[1]);
        std::swap(uv.u[2], uv.u[3]);
        std::swap(uv.v[2], uv.v[3]);
    }
    if (_flippedY) {
        std::swap(uv.u[0], uv.u[3]);
        std::swap(uv.v[0], uv.v[3]);
        std::swap(uv.u[1], uv.u[2]);
        std::swap(uv.v[1], uv.v[2]);
    }
    emitQuad(context, world, Rect(x, y, w, h), texture, uv, Color4B(color, opacity),
             _frame->getOutline().flipped(_flippedX, _flippedY));
}

}  // namespace vela
