// The desktop window: an SDL2 window with a GL ES 2.0 context, showing the emulated device's
// frame scaled to fit. When the window's pixels are exactly the frame the game draws straight
// into it; otherwise it draws into a frame-sized texture that is then drawn letterboxed into
// the window, so that the game always sees the frame size it emulates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vela/render/DrawList.h"

struct SDL_Window;

namespace vela {
class GLRenderer;
struct GLContextAttrs;
}  // namespace vela

namespace lanes::desktop {

// Where the frame sits in the window's drawable, in pixels from the top-left.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1.0f;  // drawable pixels per frame pixel
};
Letterbox letterboxFor(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight);

// The window's size for a frame on a display area: the frame itself, scaled down (never up)
// to fit nine tenths of the area.
void windowSizeFor(int frameWidth, int frameHeight, int areaWidth, int areaHeight, int& width, int& height);

class Window : public vela::Renderer {
  public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its context with the attributes the game asked for. SDL's video
    // must be initialised. False with the reason.
    bool open(const std::string& title, int frameWidth, int frameHeight, const vela::GLContextAttrs& attrs,
              std::string& error);
    void close();
    // The window's icon from a PNG file; false (and no icon) when it cannot be read.
    bool setIcon(const std::string& pngPath);

    // vela::Renderer: draws the frame's list into the window (not yet shown).
    void render(const vela::DrawList& list) override;
    void prepare(const vela::Texture2D& texture) override;
    int lastDrawCalls() const override;
    // Shows what render() drew.
    void swap();

    // A point in window coordinates as a point on the frame (pixels, origin top-left). False
    // when it lies outside the frame; `x`, `y` are then clamped onto its edge.
    bool toFrame(int windowX, int windowY, float& x, float& y) const;
    // A touch screen's normalised point (0..1 over the window) as a point on the frame.
    bool normalisedToFrame(float nx, float ny, float& x, float& y) const;

    // The frame last drawn, RGBA top row first, opaque.
    bool readFrame(std::vector<uint8_t>& pixels) const;
    std::string getDescription() const;
    // Whether the window's back buffer is kept through a swap (EGL_BUFFER_PRESERVED), so that a
    // frame may redraw only what changed; drawn through the offscreen target, it always is.
    bool isBackBufferPreserved() const { return _preserved; }

  private:
    bool ensureTarget();
    void present(const Letterbox& box, int drawableHeight);
    Letterbox currentLetterbox(int& drawableWidth, int& drawableHeight) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<vela::GLRenderer> _renderer;
    int _frameWidth = 0, _frameHeight = 0;
    bool _lastOffscreen = false;
    bool _preserved = false;
    // The frame-sized target and what draws it into the window.
    uint32_t _fbo = 0, _texture = 0;
    uint32_t _program = 0, _buffer = 0;
    int _attrPosition = -1, _uniformTexture = -1;
    // Set when the target cannot be made, so that it is tried (and logged) once, not every frame.
    bool _targetFailed = false;
};

}  // namespace lanes::desktop
