// Draws a DrawList with GL ES 2.0 (WebGL 1, desktop GL compatibility contexts alike).
// Blending is premultiplied: textures arrive premultiplied and vertex colours are
// premultiplied in the vertex shader. The list becomes one draw call per batch of the
// same texture: a textured quad joins an earlier batch of its texture when nothing drawn in
// between overlaps it, and solid quads carry a flag instead of a texture of their own, so
// they join whatever batch they sit in and never break one.
//
// A GL context must be current for every call, and the renderer draws into whatever
// framebuffer is bound (0 for a window, the target's FBO offscreen).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "vela/render/DrawList.h"

namespace vela {

// A program from GLSL ES 1.00 vertex and fragment sources, for anything that draws with GL
// beside the renderer. 0 (with the compiler's or linker's log in error) when a shader does not
// compile or the program does not link. A GL context must be current.
uint32_t buildGLProgram(const char* vertexSource, const char* fragmentSource, std::string* error = nullptr);

class GLRenderer : public Renderer {
  public:
    GLRenderer() = default;
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Compiles the shaders and creates the buffers. False (with a reason) when the
    // context cannot run them; render() then draws nothing.
    bool init(std::string* error = nullptr);

    void render(const DrawList& list) override;
    int lastDrawCalls() const override { return _drawCalls; }

    // Off by default. When on, a texture's CPU pixels are released once they are uploaded, for a
    // host whose memory matters more than reading pixels back; another renderer cannot upload
    // that texture again.
    void setReleasesPixelsAfterUpload(bool release) { _releasePixels = release; }

    // Textures are uploaded on first use and kept, keyed by Texture2D::getId().
    // A texture cache that drops a texture calls this to free the GL copy.
    void forgetTexture(uint32_t textureId);
    size_t uploadedTextureCount() const { return _textures.size(); }

    // One draw call covers at most this many quads (16-bit indices).
    static constexpr size_t kMaxQuadsPerDraw = 16383;
    // How many batches back a quad may look for one of its texture.
    static constexpr int kBatchLookBack = 16;

    struct Box {
        float minX, minY, maxX, maxY;
    };

  private:
    struct Vertex {
        float x, y, u, v;
        float solid;  // 1: ignore the texture, draw the vertex colour
        uint8_t r, g, b, a;
    };
    struct Batch {
        uint32_t texture;  // GL name, 0 while the batch holds solid quads only
        int first, last;   // its quads, linked through _nextInBatch
        Box bounds;
    };
    struct Run {
        uint32_t texture;  // GL name, 0 when the run holds solid quads only
        size_t firstQuad;
        size_t quadCount;
    };

    uint32_t textureFor(const Texture2D* texture);
    void buildRuns(const DrawList& list);
    bool batchCovers(const Batch& batch, const Box& box) const;
    void drawRun(const Run& run);
    void bindAttributes(size_t firstVertex);

    bool _ready = false;
    bool _releasePixels = false;
    uint32_t _program = 0;
    uint32_t _vertexBuffer = 0;
    uint32_t _indexBuffer = 0;
    uint32_t _whiteTexture = 0;
    int _attrPosition = -1;
    int _attrTexCoord = -1;
    int _attrSolid = -1;
    int _attrColor = -1;
    int _uniformScale = -1;
    int _uniformTexture = -1;
    size_t _vertexBufferBytes = 0;
    int _drawCalls = 0;

    std::unordered_map<uint32_t, uint32_t> _textures;  // Texture2D id -> GL name
    std::vector<Vertex> _vertices;
    std::vector<Run> _runs;
    std::vector<Batch> _batches;
    std::vector<Box> _bounds;       // per kept quad
    std::vector<int> _nextInBatch;  // per kept quad, -1 at a batch's end
    std::vector<uint32_t> _source;  // per kept quad, its index in the draw list
};

}  // namespace vela
