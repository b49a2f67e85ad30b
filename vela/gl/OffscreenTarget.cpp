/*
 * Draws without a window: a GL ES 2.0 context on Mesa's surfaceless EGL platform renders into a
 * framebuffer object whose pixels can be read back. create() goes from display to config to
 * context to framebuffer, and the first step that fails ends it with null and a reason in error.
 * The context has no surface, so that framebuffer is the only picture; makeCurrent() selects both
 * and must come before drawing whenever another context was current. Targets share one EGL
 * display, while each owns its context and GL objects.
 */
#include "vela/gl/OffscreenTarget.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>

namespace vela {

namespace {

void fail(std::string& error, const std::string& what) {
    error = what;
}

// eglGetError() reports the calling thread's latest EGL call and resets the code, so this must run
// straight after the failed call, with no other EGL call between.
std::string eglErrorText(const char* call) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s failed (EGL error 0x%04x)", call, eglGetError());
    return buffer;
}

// One display for the whole process. Terminating it would pull the ground from
// under every other target still alive, so it stays initialised until exit.
EGLDisplay surfacelessDisplay(std::string& error) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY) return display;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        fail(error, "EGL has no eglGetPlatformDisplayEXT (Mesa's libegl-mesa0 is needed)");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (candidate == EGL_NO_DISPLAY) {
        fail(error, eglErrorText("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)"));
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(candidate, &major, &minor)) {
        fail(error, eglErrorText("eglInitialize"));
        return EGL_NO_DISPLAY;
    }
    // Kept only once initialised, so a failed attempt leaves the static empty and the next target
    // tries again.
    display = candidate;
    return display;
}

// Needs a current context; without an extension string the answer is false. Matches whole words of
// the space-separated list, because a bare strstr would also find GL_OES_depth24 at the start of a
// longer name.
bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const size_t length = std::strlen(name);
    // After a partial match the search resumes past it; p + length is at most the terminating
    // zero, so it stays inside the string.
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + length, name)) {
        const bool startsWord = p == all || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// A renderbuffer of `format`, attached to the bound framebuffer at `attachment`; left bound.
GLuint attachRenderbuffer(GLenum format, int width, int height, GLenum attachment) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, const GLContextAttrs& format,
                                                         std::string& error) {
    if (width <= 0 || height <= 0) {
        fail(error, "offscreen target needs a positive size");
        return nullptr;
    }
    EGLDisplay display = surfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        fail(error, eglErrorText("eglBindAPI(EGL_OPENGL_ES_API)"));
        return nullptr;
    }
    // The surface type is named because EGL's default asks for window support; no pbuffer is
    // created. The sizes are minimums, and the depth and stencil really drawn with come from
    // createFramebuffer().
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE,   EGL_PBUFFER_BIT,  EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE,
        format.redBits,     EGL_GREEN_SIZE,   format.greenBits,    EGL_BLUE_SIZE,      format.blueBits,
        EGL_ALPHA_SIZE,     format.alphaBits, EGL_DEPTH_SIZE,      format.depthBits,   EGL_STENCIL_SIZE,
        format.stencilBits, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        fail(error, "no EGL config with the asked colour, depth and stencil bits for GL ES 2.0");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        fail(error, eglErrorText("eglCreateContext"));
        return nullptr;
    }
    // From here the target owns the context, so the early returns below destroy it through the
    // destructor.
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    target->_display = display;
    target->_context = context;
    target->_format = format;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        fail(error, eglErrorText("eglMakeCurrent without a surface"));
        return nullptr;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    target->_description = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    // createFramebuffer() reads the size from these members, so they are set first.
    target->_width = width;
    target->_height = height;
    if (!target->createFramebuffer(error)) return nullptr;
    return target;
}

OffscreenTarget::~OffscreenTarget() {
    if (!_context) return;
    auto display = static_cast<EGLDisplay>(_display);
    auto context = static_cast<EGLContext>(_context);
    // GL names mean something only in their own context, so it is made current before they are
    // deleted. It is then released, since EGL puts off destroying a context that is still current.
    // The thread ends with no current context, even if another target's was current before.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) destroyFramebuffer();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

bool OffscreenTarget::makeCurrent() {
    if (!eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(_context))) {
        return false;
    }
    // The viewport is not set here: it is context state, left as createFramebuffer() or later
    // drawing set it.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return true;
}

void OffscreenTarget::releaseCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The context survives, and with it the caller's textures and programs, but the picture is lost. A
// bad size or a failed makeCurrent() leaves the old framebuffer and size untouched; on success the
// context stays current with the new framebuffer bound.
bool OffscreenTarget::resize(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        fail(error, "offscreen target needs a positive size");
        return false;
    }
    if (!makeCurrent()) {
        fail(error, eglErrorText("eglMakeCurrent"));
        return false;
    }
    destroyFramebuffer();
    _width = width;
    _height = height;
    return createFramebuffer(error);
}

// Needs this target's context current and the earlier objects already deleted, as their names are
// overwritten. The new pixels are undefined until cleared or drawn.
bool OffscreenTarget::createFramebuffer(std::string& error) {
    // A texture for colour: GL ES 2.0 guarantees 8 bits per channel only for textures.
    glGenTextures(1, &_colorBuffer);
    glBindTexture(GL_TEXTURE_2D, _colorBuffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorBuffer, 0);

    const bool wantDepth = _format.depthBits > 0;
    const bool wantStencil = _format.stencilBits > 0;
    if (wantDepth && wantStencil && hasExtension("GL_OES_packed_depth_stencil")) {
        _depthBuffer = attachRenderbuffer(GL_DEPTH24_STENCIL8_OES, _width, _height, GL_DEPTH_ATTACHMENT);
        // One renderbuffer serves both attachments. Its name is kept in _depthBuffer alone and
        // _stencilBuffer stays 0, so it is deleted once.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    } else {
        if (wantDepth) {
            // Asking for 24 bits gives 24 with the extension and 16 without; asking for 16 or
            // fewer gives 16.
            const GLenum depthFormat = _format.depthBits > 16 && hasExtension("GL_OES_depth24")
                                           ? GL_DEPTH_COMPONENT24_OES
                                           : GL_DEPTH_COMPONENT16;
            _depthBuffer = attachRenderbuffer(depthFormat, _width, _height, GL_DEPTH_ATTACHMENT);
        }
        if (wantStencil) {
            _stencilBuffer = attachRenderbuffer(GL_STENCIL_INDEX8, _width, _height, GL_STENCIL_ATTACHMENT);
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // Drivers may refuse a combination of attachments, such as separate depth and stencil buffers,
    // and this is where that shows.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "offscreen framebuffer incomplete (status 0x%04x)", status);
        fail(error, buffer);
        destroyFramebuffer();
        return false;
    }
    // A context first made current without a surface has no window size to start its viewport
    // from, and resize() changes the size.
    glViewport(0, 0, _width, _height);
    return true;
}

void OffscreenTarget::destroyFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorBuffer) glDeleteTextures(1, &_colorBuffer);
    if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    if (_stencilBuffer) glDeleteRenderbuffers(1, &_stencilBuffer);
    // Zeroed names make a second call harmless, as after a failed createFramebuffer() followed by
    // the destructor.
    _framebuffer = _colorBuffer = _depthBuffer = _stencilBuffer = 0;
}

// Fills rgba with tightly packed rows, top row first. If the context cannot be made current, the
// result is false and the buffer is full-sized but all zero.
bool OffscreenTarget::readPixels(std::vector<uint8_t>& rgba) {
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    rgba.assign(rowBytes * _height, 0);
    if (!makeCurrent()) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    _row.resize(rowBytes);
    // GL returns the bottom row first, so rows are swapped in pairs from the outside in. With a
    // height of 5, rows 0 and 4 then 1 and 3 change places, and row 2 stays.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = rgba.data() + rowBytes * top;
        uint8_t* b = rgba.data() + rowBytes * bottom;
        std::memcpy(_row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, _row.data(), rowBytes);
    }
    // GL keeps an error until it is asked for, so one raised by earlier drawing also makes this
    // false.
    return glGetError() == GL_NO_ERROR;
}

std::vector<uint8_t> OffscreenTarget::readPixels() {
    std::vector<uint8_t> rgba;
    // The result is dropped, so a caller who must tell failure from a blank picture needs the
    // other overload.
    readPixels(rgba);
    return rgba;
}

}  // namespace vela
