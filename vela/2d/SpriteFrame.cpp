/*
 * Builds autoreleased frames that hold a reference on their texture from create until destruction.
 */
#include "vela/2d/SpriteFrame.h"

#include "vela/render/Texture2D.h"

namespace vela {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize, bool findOutline) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    texture->retain();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    // Only rect is passed on, and for a rotated frame that is not the area it covers in the
    // texture.
    if (findOutline && !rotated) frame->_outline = findSpriteOutline(*texture, rect);
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

}  // namespace vela
