// A GL ES 2.0 context with no window and no X server: EGL on Mesa's surfaceless
// platform, drawing into a framebuffer object that can be read back as RGBA.
// Used by the headless driver for screenshots and by the image tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vela/platform/GLView.h"

namespace vela {

class OffscreenTarget {
  public:
    // The attributes are the bit depths asked of the context and of the framebuffer's
    // attachments. Null (with a reason in error) when EGL, the context or the framebuffer
    // cannot be made.
    // The new target's context is current and its framebuffer bound.
    static std::unique_ptr<OffscreenTarget> create(int width, int height, const GLContextAttrs& attrs,
                                                   std::string& error);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Makes this target's context current on the calling thread and binds its framebuffer.
    bool makeCurrent();
    // Leaves the context current on no thread, so that another thread may take it up.
    void releaseCurrent();
    // New framebuffer storage of another size (its content is lost).
    bool resize(int width, int height, std::string& error);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // The GL_RENDERER and GL_VERSION strings, for the log.
    const std::string& getDescription() const { return _description; }

    // The framebuffer as RGBA8, top row first (GL keeps the bottom row first).
    // Alpha is premultiplied, which is the same as straight for an opaque frame.
    // False when the context is lost or GL reports an error.
    bool readPixels(std::vector<uint8_t>& rgba);
    std::vector<uint8_t> readPixels();

  private:
    OffscreenTarget() = default;
    bool createFramebuffer(std::string& error);
    void destroyFramebuffer();

    void* _display = nullptr;
    void* _context = nullptr;
    GLContextAttrs _format;
    int _width = 0;
    int _height = 0;
    uint32_t _framebuffer = 0;
    uint32_t _colorBuffer = 0;
    uint32_t _depthBuffer = 0;
    uint32_t _stencilBuffer = 0;
    std::string _description;
    std::vector<uint8_t> _row;
};

}  // namespace vela
