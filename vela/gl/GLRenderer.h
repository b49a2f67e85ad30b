// Draws a DrawList with GL ES 2.0 (WebGL 1, desktop GL compatibility contexts alike).
// Blending is premultiplied: textures arrive premultiplied and vertex colours are
// premultiplied in the vertex shader. The list becomes one draw call per batch: a quad joins an
// earlier batch of its kind when nothing drawn in between overlaps it. Solid quads are drawn by a
// program that samples nothing, opaque ones by one that only passes the colour, with blending off;
// a batch of untinted textured quads (opaque white) by one that leaves the colour out. The solid
// program also fades a feathered quad's edges (one quad where the edges were once four thin ramps,
// which a software rasteriser shades at a loss). Translucent solid quads may also ride in a
// textured batch by a flag; glyph atlases are alpha-only textures. A frame whose first quad is an
// opaque layer of one colour over all of it is cleared to that colour instead of drawing the
// layer; depth and stencil are never cleared; no GL state is set twice in a frame. A quad with an
// outline is drawn as that convex polygon (a fan of triangles), sparing the rasteriser its
// transparent corners. Textures are uploaded on first use and their CPU pixels released then.
//
// A list whose damage is not the whole frame, numbered one past the list drawn last, is drawn only
// within its damaged boxes (each scissored, cleared and drawn with the quads that reach into it):
// the buffer must still hold the last frame, so a host whose buffer does not keep it says so to
// the director (Director::setBufferKept) or calls forgetFrame().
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
uint32_t buildGLProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
// The same, the attributes named bound to locations 0, 1, ... before linking.
uint32_t buildGLProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes,
                        size_t attributeCount, std::string& error);

class GLRenderer : public Renderer {
  public:
    GLRenderer() = default;
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Compiles the shaders and creates the buffers. False (with a reason) when the
    // context cannot run them; render() then draws nothing.
    bool init(std::string& error);

    void render(const DrawList& list) override;
    void prepare(const Texture2D& texture) override { textureFor(&texture); }
    int lastDrawCalls() const override { return _drawCalls; }
    // The pixels the last frame drew: the whole frame, or its damaged boxes.
    int64_t lastDamagedPixels() const { return _damagedPixels; }
    // The buffer no longer holds the frame drawn last (another target, a lost picture): the next
    // frame is drawn whole.
    void forgetFrame() { _bufferLost = true; }

    // Textures are uploaded on first use and kept, keyed by Texture2D::getId().
    // A texture cache that drops a texture calls this to free the GL copy.
    void forgetTexture(uint32_t textureId);
    size_t uploadedTextureCount() const { return _textures.size(); }

    // One draw call reaches at most this many vertices (16-bit indices): this many plain quads.
    static constexpr size_t kMaxQuadsPerDraw = 16383;
    static constexpr size_t kMaxVerticesPerDraw = kMaxQuadsPerDraw * 4;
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
        float edge[4];  // pixels inward from each edge's line (feathered quads; far for others)
    };
    struct Uploaded {
        uint32_t name;  // GL name, 0 for a texture without pixels
        bool alphaOnly;
    };
    struct Batch {
        uint32_t texture;  // GL name, 0 for a batch of solid quads only
        bool alphaOnly;
        bool opaque;      // opaque solid quads only: no blending
        bool withSolids;  // a textured batch that solid quads ride along in
        bool tinted;      // a quad's colour is not opaque white
        int first, last;  // its quads, linked through _nextInBatch
        Box bounds;
    };
    // One draw call: a batch, or the part of one that its 16-bit indices reach.
    struct Draw {
        uint32_t texture;  // GL name, 0 when it holds solid quads only
        bool alphaOnly;
        bool opaque;
        bool withSolids;
        bool tinted;
        size_t baseVertex;  // the vertex its indices count from
        size_t firstIndex;
        size_t indexCount;
    };

    Uploaded textureFor(const Texture2D* texture);
    // The quads that reach into `clip` (frame pixels), batched.
    void buildRuns(const DrawList& list, const Box& clip);
    void writeDraws(const std::vector<Quad>& quads);
    int batchFor(const Quad& quad, uint32_t texture, bool opaqueSolid, const Box& box) const;
    void drawPass(const DrawList& list, const Box& clip);
    bool batchCovers(const Batch& batch, const Box& box) const;
    struct Program {
        uint32_t name = 0;
        int scale = -1;
        bool failed = false;  // logged once, not tried again
    };
    // Built on first use; name 0 when it cannot be.
    Program& texturedProgram(bool withSolids, bool tinted, bool alphaOnly, std::string& error);
    bool buildProgram(Program& program, const char* vertexSource, const char* fragmentSource,
                      std::string& error);
    void appendVertices(const Quad& quad);
    void appendFeathered(const Quad& quad);
    bool useState(const Draw& draw);  // false when the draw's program cannot be built
    void issue(const Draw& draw);
    void bindAttributes(size_t firstVertex);

    bool _ready = false;
    Program _textured[3][2];  // [untinted, tinted, with solid quads riding along][alpha-only texture]
    Program _solid;           // solid quads alone, feathered ones among them
    Program _plain;           // opaque solid quads, drawn without blending
    uint32_t _vertexBuffer = 0;
    uint32_t _indexBuffer = 0;
    size_t _vertexBufferBytes = 0;
    size_t _indexBufferBytes = 0;
    int _drawCalls = 0;
    int64_t _damagedPixels = 0;
    // The list drawn last, which a partial frame must follow.
    uint64_t _drawnSerial = 0;
    int _drawnWidth = 0, _drawnHeight = 0;
    bool _bufferLost = false;
    bool _fillsFrame = false;  // this frame's first quad is an opaque layer over all of it ...
    Color4B _frameFill;        // ... of this colour, drawn as the clear
    bool _coversClip = false;  // a partial pass's first quad is an opaque layer over all of it

    // GL state as this frame left it, so that it is only set where it changes.
    uint32_t _usedProgram = 0;
    uint32_t _boundTexture = 0;
    bool _blending = true;
    size_t _attributeBase = 0;
    int _scaledWidth = 0, _scaledHeight = 0;

    std::unordered_map<uint32_t, Uploaded> _textures;  // Texture2D id -> its GL texture
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<Draw> _draws;
    std::vector<Batch> _batches;
    std::vector<Box> _bounds;       // per kept quad
    std::vector<int> _nextInBatch;  // per kept quad, -1 at a batch's end
    std::vector<uint32_t> _source;  // per kept quad, its index in the draw list
};

}  // namespace vela
