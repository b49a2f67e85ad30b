// A rectangle of a texture, as a sprite sheet describes it. Rectangles are in texture pixels;
// a rotated frame is stored turned 90 degrees clockwise in the texture (its rect is then the
// unrotated width and height, occupying height x width pixels of the texture).
#pragma once

#include <string>

#include "vela/base/Ref.h"
#include "vela/math/Types.h"
#include "vela/render/SpriteOutline.h"

namespace vela {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    // rect, offset and originalSize in pixels; texture retained. The outline is looked for
    // unless findOutline is false.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize, bool findOutline = true);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRectInPixels() const { return _rect; }
    bool isRotated() const { return _rotated; }
    // Offset of the trimmed rect's centre from the original image's centre, y up.
    const Vec2& getOffsetInPixels() const { return _offset; }
    const Size& getOriginalSizeInPixels() const { return _originalSize; }

    // Where it can leave ink, found from the texture's pixels when the frame is made (empty for a
    // rotated frame, or once the pixels are gone: it then draws whole).
    const SpriteOutline& getOutline() const { return _outline; }

    // The name it is cached under ("" if never cached).
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

  private:
    SpriteFrame() = default;
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    SpriteOutline _outline;
    std::string _name;
};

}  // namespace vela
