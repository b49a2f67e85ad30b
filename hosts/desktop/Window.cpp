/*
 * Opens an SDL window with a GL ES 2.0 context, draws a fixed-size frame into it and maps pointer
 * positions back onto that frame. After open() succeeds, render() draws either straight into the
 * back buffer or into a frame-sized texture that present() scales into the letterbox, and swap()
 * shows the result. _lastOffscreen remembers which way the last frame went; readFrame() and
 * normalisedToFrame() depend on it. readFrame() belongs between render() and swap(), because a
 * swap may leave the back buffer undefined.
 */
#include "hosts/desktop/Window.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vela/gl/GLRenderer.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include "vela/platform/GLView.h"

namespace lanes::desktop {

namespace {

// Corner positions -1..1 become texture coordinates 0..1: (-1, -1) samples (0, 0), the bottom-left
// in both systems, so the frame is not flipped.
const char* kVertexShader = R"(
attribute vec2 a_position;
varying vec2 v_uv;
void main() {
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv);
})";

// Asks the current EGL window surface to keep its back buffer through each swap, where its config
// offers that; false (and the default, a buffer that may hold anything after a swap) otherwise,
// or when SDL made the context through something other than EGL.
bool preserveBackBuffer() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLContext context = eglGetCurrentContext();
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT) return false;
    EGLint configId = 0;
    // SDL picked the config, so it is found again through the context's config id. With
    // EGL_CONFIG_ID in the list EGL ignores other attributes, and one match at most can come back.
    if (!eglQueryContext(display, context, EGL_CONFIG_ID, &configId)) return false;
    const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found != 1) return false;
    EGLint surfaceType = 0;
    // Asking for preserved swaps on a config without this bit is an EGL error, so it is tested
    // first.
    if (!eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaceType) ||
        !(surfaceType & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
        return false;
    if (!eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
    EGLint behaviour = 0;
    // Read back, so that true rests on what the surface itself reports.
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace

// The smaller ratio wins, so that both sides fit. A 720x1280 frame in a 1000x1000 drawable has
// ratios 1.389 and 0.78125: the box is 563x1000 at x 218, y 0. A size of zero or less gives an
// empty box, which normalisedToFrame() tests for.
Letterbox letterboxFor(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight) {
    Letterbox box;
    if (drawableWidth <= 0 || drawableHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return box;
    box.scale = std::min(static_cast<float>(drawableWidth) / frameWidth,
                         static_cast<float>(drawableHeight) / frameHeight);
    // Capped because rounding must not carry the box past the drawable and make x or y negative.
    box.width = std::min(drawableWidth, static_cast<int>(std::lround(frameWidth * box.scale)));
    box.height = std::min(drawableHeight, static_cast<int>(std::lround(frameHeight * box.scale)));
    box.x = (drawableWidth - box.width) / 2;
    box.y = (drawableHeight - box.height) / 2;
    return box;
}

// For a 720x1280 frame on a 1920x1080 area the limits are 2.4 and 0.759375, so the window is
// 546x972. An empty area counts as unknown and leaves the frame's own size.
void windowSizeFor(int frameWidth, int frameHeight, int areaWidth, int areaHeight, int& width, int& height) {
    double scale = 1.0;
    if (areaWidth > 0 && areaHeight > 0) {
        scale = std::min({1.0, 0.9 * areaWidth / frameWidth, 0.9 * areaHeight / frameHeight});
    }
    width = std::max(1, static_cast<int>(std::floor(frameWidth * scale)));
    height = std::max(1, static_cast<int>(std::floor(frameHeight * scale)));
}

Window::Window() = default;

Window::~Window() {
    close();
}

// On false, whatever was already made stays in the members until close() or the destructor
// releases it.
bool Window::open(const std::string& title, int frameWidth, int frameHeight,
                  const vela::GLContextAttrs& attrs, std::string& error) {
    _frameWidth = frameWidth;
    _frameHeight = frameHeight;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) area = SDL_Rect{0, 0, 0, 0};
    int width = 0, height = 0;
    windowSizeFor(frameWidth, frameHeight, area.w, area.h, width, height);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("cannot make a GL ES 2.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(1);  // where the driver can; the main loop keeps time anyway
    // Inspects the current EGL surface, so it has to follow SDL_GL_MakeCurrent.
    _preserved = preserveBackBuffer();

    auto renderer = std::make_unique<vela::GLRenderer>();
    std::string reason;
    if (!renderer->init(reason)) {
        error = "the GL renderer cannot start: " + reason;
        return false;
    }
    // Stored only once init() has succeeded: the null tests in render(), prepare(),
    // lastDrawCalls() and readFrame() thus also cover a failed open().
    _renderer = std::move(renderer);
    return true;
}

// Works from whatever stage open() reached, since each handle is tested and then cleared. main
// calls it before SDL_Quit, and the destructor's later call finds nothing left to do.
void Window::close() {
    if (_context) {
        // GL deletes act on the current context, so this one is made current first.
        SDL_GL_MakeCurrent(_window, _context);
        _renderer.reset();  // its GL objects go while the context still exists
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_texture) glDeleteTextures(1, &_texture);
        if (_buffer) glDeleteBuffers(1, &_buffer);
        if (_program) glDeleteProgram(_program);
        _fbo = _texture = _buffer = _program = 0;
        _targetFailed = false;
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
}

bool Window::setIcon(const std::string& pngPath) {
    if (!_window) return false;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the PNG holds, matching the w * 4 pitch and the
    // surface format below.
    unsigned char* pixels = stbi_load(pngPath.c_str(), &w, &h, &n, 4);
    if (!pixels) return false;
    // The surface borrows pixels instead of copying them, so they are freed only after it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(_window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
    return icon != nullptr;
}

std::string Window::getDescription() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?") + ", " +
           SDL_GetCurrentVideoDriver() + (_preserved ? ", back buffer kept" : ", back buffer not kept");
}

// Measured afresh on each call, so a resize is picked up. The drawable is in pixels and can be
// larger than the window's size on a high-DPI display.
Letterbox Window::currentLetterbox(int& drawableWidth, int& drawableHeight) const {
    SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
    return letterboxFor(drawableWidth, drawableHeight, _frameWidth, _frameHeight);
}

// Builds the target when a frame first needs it and keeps it for later ones. A nonzero _fbo means
// that all of it is ready.
bool Window::ensureTarget() {
    if (_fbo) return true;
    if (_targetFailed) return false;
    // Assumed failed until the end, so that each early return leaves the flag set.
    _targetFailed = true;
    std::string error;
    _program = vela::buildGLProgram(kVertexShader, kFragmentShader, error);
    if (!_program) {
        SDL_Log("lanes: the window's shader does not build: %s", error.c_str());
        return false;
    }
    _attrPosition = glGetAttribLocation(_program, "a_position");
    _uniformTexture = glGetUniformLocation(_program, "u_texture");

    // Bottom-left, bottom-right, top-left, top-right: as a strip, two triangles that cover the
    // viewport.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL ES 2.0 needs edge clamping and a filter without mipmaps for sizes that are not powers of
    // two, such as 720x1280; otherwise the texture samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _frameWidth, _frameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        SDL_Log("lanes: cannot draw a %dx%d frame offscreen", _frameWidth, _frameHeight);
        glDeleteFramebuffers(1, &_fbo);
        // Zero sends render() and normalisedToFrame() to the 1:1 path. The program, buffer and
        // texture stay until close().
        _fbo = 0;
        return false;
    }
    _targetFailed = false;
    return true;
}

void Window::render(const vela::DrawList& list) {
    if (!_renderer) return;
    int dw = 0, dh = 0;
    const Letterbox box = currentLetterbox(dw, dh);
    const bool direct = dw == _frameWidth && dh == _frameHeight;
    // Without the offscreen target the frame is drawn 1:1 from the bottom-left, cut by the window.
    const bool offscreen = !direct && ensureTarget();
    // Only a buffer that holds the frame drawn last can take a part of the next: the target
    // always does, the window's back buffer when it is preserved, neither after a switch.
    if (offscreen != _lastOffscreen || (!offscreen && !_preserved)) _renderer->forgetFrame();
    _lastOffscreen = offscreen;
    glBindFramebuffer(GL_FRAMEBUFFER, _lastOffscreen ? _fbo : 0);
    _renderer->render(list);
    if (_lastOffscreen) present(box, dh);
}

// Leaves its program, bindings and viewport set, with scissor and blending off; the earlier GL
// state is not restored.
void Window::present(const Letterbox& box, int drawableHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    glViewport(0, 0, dw, dh);
    // A scissor left on by the frame's drawing would clip both the clear and the quad.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // the bars; depth and stencil are never used
    // GL counts y from the bottom, the box from the top. For a 1280-high box at y 0 in a 1281-high
    // drawable this gives 1, so the spare row lies below the frame.
    glViewport(box.x, drawableHeight - box.y - box.height, box.width, box.height);
    // The frame replaces what is there, whatever alpha its texture holds.
    glDisable(GL_BLEND);
    glUseProgram(_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glUniform1i(_uniformTexture, 0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(static_cast<GLuint>(_attrPosition));
    glVertexAttribPointer(static_cast<GLuint>(_attrPosition), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(static_cast<GLuint>(_attrPosition));
}

void Window::prepare(const vela::Texture2D& texture) {
    if (_renderer) _renderer->prepare(texture);
}

int Window::lastDrawCalls() const {
    return _renderer ? _renderer->lastDrawCalls() : 0;
}

void Window::swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

// Mouse positions come in window units, so they go through 0..1: x 180 in a 360-wide window is
// 0.5, or pixel 360 of a 720-wide drawable.
bool Window::toFrame(int windowX, int windowY, float& x, float& y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return false;
    return normalisedToFrame(static_cast<float>(windowX) / ww, static_cast<float>(windowY) / wh, x, y);
}

bool Window::normalisedToFrame(float nx, float ny, float& x, float& y) const {
    int dw = 0, dh = 0;
    const Letterbox box = currentLetterbox(dw, dh);
    if (box.width <= 0 || box.height <= 0) return false;
    // Drawn 1:1 when there is no offscreen target: the frame starts at the bottom-left corner.
    const bool scaled = _fbo != 0 && _lastOffscreen;
    const float px = nx * dw, py = ny * dh;
    if (scaled) {
        // With the box at x 218 and scale 0.78125, drawable pixel 500 lands at frame x 360.96.
        x = (px - box.x) / box.scale;
        y = (py - box.y) / box.scale;
    } else {
        x = px;
        // The frame's top lies dh - _frameHeight below the window's top: 220 for a 1280-high frame
        // in a 1500-high drawable, and negative when the window cuts the top off.
        y = py - (dh - _frameHeight);
    }
    // Decided before the clamp, which would make each point look inside.
    const bool inside = x >= 0 && y >= 0 && x < _frameWidth && y < _frameHeight;
    x = std::clamp(x, 0.0f, _frameWidth - 1.0f);
    y = std::clamp(y, 0.0f, _frameHeight - 1.0f);
    return inside;
}

bool Window::readFrame(std::vector<uint8_t>& pixels) const {
    if (!_renderer) return false;
    const size_t row = static_cast<size_t>(_frameWidth) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(_frameHeight));
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    // Drawn directly at another size, the window does not hold exactly one whole frame, so there
    // is nothing to return.
    if (!_lastOffscreen && (dw != _frameWidth || dh != _frameHeight)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _lastOffscreen ? _fbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _frameWidth, _frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; screenshots top-down, and opaque as the screen shows them.
    pixels.resize(raw.size());
    for (int r = 0; r < _frameHeight; ++r) {
        std::memcpy(&pixels[static_cast<size_t>(r) * row],
                    &raw[static_cast<size_t>(_frameHeight - 1 - r) * row], row);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return true;
}

}  // namespace lanes::desktop
