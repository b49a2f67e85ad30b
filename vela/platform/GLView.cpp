/*
 * Fits a fixed-width design onto a frame of any size and converts points between the two. The
 * setters for frame, design and least height each store their input and rerun updateDesign, so
 * they may come in any order. It derives the area, scale and vertical offset that both conversions
 * and the touch test read.
 */
#include "vela/platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "vela/base/Redraw.h"

namespace vela {

namespace {
// Built on first use, so attributes can be set before a view exists.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

GLView* GLView::create(const std::string& name) {
    auto* view = new GLView();
    view->_name = name;
    view->autorelease();
    return view;
}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& frameSize) {
    GLView* view = create(name);
    view->setFrameSize(frameSize.width, frameSize.height);
    return view;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesign();
    markRedraw();
}

// The height only helps switch the design on: both sides must be positive, and the design height
// in use is derived from the frame.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    _requestedDesign = Size(width, height);
    _hasDesign = width > 0.0f && height > 0.0f;
    updateDesign();
    markRedraw();
}

void GLView::setLeastDesignHeight(float points) {
    _leastDesignHeight = points;
    updateDesign();
    markRedraw();
}

Rect GLView::portraitAreaOf(const Size& frame, float designWidth, float leastDesignHeight) {
    // The design height the whole width would give, as updateDesign rounds it.
    const double fullHeight = std::ceil(static_cast<double>(frame.height) * designWidth / frame.width - 1e-4);
    if (designWidth <= 0.0f || fullHeight >= leastDesignHeight) return Rect(0, 0, frame.width, frame.height);
    // With a 1024 x 768 frame, design width 320 and least height 480, the full width gives only
    // 240 points, so the area becomes 432 wide, starting at x = 296.
    const float width = std::min(frame.width, std::round(frame.height * 9.0f / 16.0f));
    return Rect(std::floor((frame.width - width) / 2.0f), 0, width, frame.height);
}

bool GLView::isInDesignArea(float frameX, float frameY) const {
    if (_frameSize.width <= 0.0f || _frameSize.height <= 0.0f) return true;  // no frame yet: no bars either
    // The right and bottom edges are exclusive.
    return frameX >= _area.getMinX() && frameX < _area.getMaxX() && frameY >= 0.0f &&
           frameY < _frameSize.height;
}

void GLView::updateDesign() {
    // Returning here keeps the scale at 1 and avoids dividing by a zero width.
    if (!_hasDesign || _frameSize.width <= 0.0f || _frameSize.height <= 0.0f) {
        _designSize = _frameSize;
        _area = Rect(0, 0, _frameSize.width, _frameSize.height);
        _scale = 1.0f;
        _offsetY = 0.0f;
        return;
    }
    _area = portraitAreaOf(_frameSize, _requestedDesign.width, _leastDesignHeight);
    const double scale = static_cast<double>(_area.size.width) / _requestedDesign.width;
    // Rounded up to a whole point; the small tolerance keeps an exact quotient from gaining a point.
    const double height = std::ceil(_frameSize.height / scale - 1e-4);
    // For that 432 x 768 area the scale is 1.35, the height 568.9 rounds up to 569, and the offset
    // is about -0.075 pixels.
    _scale = static_cast<float>(scale);
    _designSize = Size(_requestedDesign.width, static_cast<float>(height));
    // The design area is a fraction of a pixel taller than the frame: centre it, splitting the excess.
    _offsetY = static_cast<float>((_frameSize.height - height * scale) / 2.0);
}

Affine GLView::getDesignToFrame() const {
    return Affine{_scale, 0.0f, 0.0f, _scale, _area.getMinX(), _offsetY};
}

// Flips y first, then undoes getDesignToFrame's offset and scale.
Vec2 GLView::convertFrameToDesign(float frameX, float frameY) const {
    const float fromBottom = _frameSize.height - frameY;
    return Vec2((frameX - _area.getMinX()) / _scale, (fromBottom - _offsetY) / _scale);
}

}  // namespace vela
