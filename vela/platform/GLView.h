// The surface the game draws on: its frame size in pixels (set by the host) and the design
// resolution that maps design points onto it.
#pragma once

#include <string>

#include "vela/base/Ref.h"
#include "vela/math/Affine.h"
#include "vela/math/Types.h"

namespace vela {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

enum class ResolutionPolicy {
    // The design width spans the width of the frame's portrait area (below); scale = that width /
    // design width in both directions; the design height becomes frame height / scale, rounded up
    // to a whole point, and that area is centred vertically on the frame.
    FIXED_WIDTH,
};

class GLView : public Ref {
  public:
    // name is only for hosts with a window title.
    static GLView* create(const std::string& name);
    static GLView* createWithFrameSize(const std::string& name, const Size& frameSize);

    // Attributes asked for every view; the host reads them when it makes its context.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _name; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    // The part of a frame the game is laid out in, in frame pixels: the whole frame when its
    // full width leaves the design at least `leastDesignHeight` points high (designWidth points
    // across); a frame too flat for that gets a centred 9 : 16 area of its full height, as a
    // phone's screen would be. The one rule for every host; the game says the least height its
    // layout fits in (0, the default, never narrows the frame).
    static Rect portraitAreaOf(const Size& frameSize, float designWidth, float leastDesignHeight);
    void setLeastDesignHeight(float points);
    float getLeastDesignHeight() const { return _leastDesignHeight; }
    // This frame's portrait area (frame pixels).
    const Rect& getDesignArea() const { return _area; }
    // Whether a host touch (frame pixels, origin top-left) lies in the portrait area.
    bool isInDesignArea(float frameX, float frameY) const;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (320 x visible height for FIXED_WIDTH).
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    float getScaleX() const { return _scale; }
    float getScaleY() const { return _scale; }

    // Design points (origin bottom-left) -> framebuffer pixels (origin bottom-left).
    Affine getDesignToFrame() const;
    // Raw host touch in frame pixels (origin top-left) -> design points (origin bottom-left).
    Vec2 convertFrameToDesign(float frameX, float frameY) const;

  private:
    GLView() = default;
    void updateDesign();

    std::string _name;
    Size _frameSize;
    Size _requestedDesign;
    Size _designSize;
    float _scale = 1.0f;
    float _leastDesignHeight = 0.0f;
    Rect _area;             // the portrait area in frame pixels
    float _offsetY = 0.0f;  // frame pixels from the frame's bottom to the design area's bottom
    bool _hasDesign = false;
};

}  // namespace vela
