#include "vela/gl/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "vela/base/Log.h"
#include "vela/render/Texture2D.h"

namespace vela {

namespace {

// GLSL ES 1.00 runs unchanged on GL ES 2/3, desktop compatibility contexts and WebGL 1.
// Attribute locations are bound before linking, the same in both programs, so that switching
// programs needs no new vertex pointers.
const char* const kAttributes[] = {"a_position", "a_color", "a_texCoord", "a_solid", "a_edge"};
constexpr GLuint kPosition = 0, kColor = 1, kTexCoord = 2, kSolid = 3, kEdge = 4;
// The edge distance of a corner that fades nothing: far inside every edge.
constexpr float kFarInside = 1e4f;

// Solid quads: the vertex colour, nothing sampled. A feathered quad's edges fade the colour out
// over the pixel its outer line bounds, by the distance in pixels to the nearest of the four (an
// affine function per edge, so interpolating it across the quad is exact); other quads are far
// inside all four.
const char* const kSolidVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec4 a_edge;
uniform vec2 u_scale;
varying vec4 v_color;
varying vec4 v_edge;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_edge = a_edge;
}
)";

const char* const kSolidFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 v_color;
varying vec4 v_edge;
void main() {
    vec2 nearest = min(v_edge.xy, v_edge.zw);
    gl_FragColor = v_color * clamp(min(nearest.x, nearest.y), 0.0, 1.0);
}
)";

// Opaque solid quads, which are never feathered: the colour alone (what the solid program gives
// them, its fade being 1 far inside every edge), at a fraction of its cost per pixel.
const char* const kPlainFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

const char* const kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute float a_solid;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying float v_solid;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_solid = a_solid;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
}
)";

// High precision where the GPU has it: atlas coordinates need more than mediump's 10 bits.
// Built for RGBA textures and for alpha-only ones (glyph atlases, whose texel is white ink of its
// alpha, premultiplied), each with solid quads riding along in the batch, tinted, or untinted
// (every vertex opaque white, where the colour would multiply by exactly 1: left out).
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
#ifdef WITH_SOLIDS
varying float v_solid;
#endif
void main() {
#ifdef ALPHA_ONLY
    vec4 texel = vec4(texture2D(u_texture, v_texCoord).a);
#else
    vec4 texel = texture2D(u_texture, v_texCoord);
#endif
#ifdef WITH_SOLIDS
    texel = mix(texel, vec4(1.0), v_solid);
#endif
#ifdef UNTINTED
    gl_FragColor = texel;
#else
    gl_FragColor = texel * v_color;
#endif
}
)";

GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {0};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

uint32_t buildGLProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    return buildGLProgram(vertexSource, fragmentSource, nullptr, 0, error);
}

uint32_t buildGLProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes,
                        size_t attributeCount, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    for (size_t i = 0; i < attributeCount; ++i)
        glBindAttribLocation(program, static_cast<GLuint>(i), attributes[i]);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[1024] = {0};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLRenderer::~GLRenderer() {
    for (const auto& entry : _textures) {
        if (entry.second.name != 0) glDeleteTextures(1, &entry.second.name);
    }
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    for (const auto& kind : _textured)
        for (const Program& program : kind)
            if (program.name) glDeleteProgram(program.name);
    if (_solid.name) glDeleteProgram(_solid.name);
    if (_plain.name) glDeleteProgram(_plain.name);
}

GLRenderer::Program& GLRenderer::texturedProgram(bool withSolids, bool tinted, bool alphaOnly,
                                                 std::string& error) {
    // Solid quads riding along bring their colours: such a batch is always tinted.
    const int kind = withSolids ? 2 : tinted ? 1 : 0;
    Program& program = _textured[kind][alphaOnly];
    if (program.name || program.failed) return program;
    const std::string source = std::string("#version 100\n") + (withSolids ? "#define WITH_SOLIDS 1\n" : "") +
                               (kind == 0 ? "#define UNTINTED 1\n" : "") +
                               (alphaOnly ? "#define ALPHA_ONLY 1\n" : "") + kFragmentShader;
    if (!buildProgram(program, kVertexShader, source.c_str(), error)) return program;
    glUniform1i(glGetUniformLocation(program.name, "u_texture"), 0);
    return program;
}

bool GLRenderer::buildProgram(Program& program, const char* vertexSource, const char* fragmentSource,
                              std::string& error) {
    std::string reason;
    program.name = buildGLProgram(vertexSource, fragmentSource, kAttributes, std::size(kAttributes), reason);
    if (!program.name) {
        program.failed = true;
        log("vela: a GL program does not build: %s", reason.c_str());
        error = reason;
        return false;
    }
    program.scale = glGetUniformLocation(program.name, "u_scale");
    glUseProgram(program.name);
    _usedProgram = program.name;
    if (_scaledWidth > 0) glUniform2f(program.scale, 2.0f / _scaledWidth, 2.0f / _scaledHeight);
    return true;
}

bool GLRenderer::init(std::string& error) {
    if (_ready) return true;
    // The other variants are built when a frame first needs them: each costs the driver memory
    // (a software rasteriser most of all), and most screens use two or three.
    if (!texturedProgram(false, true, false, error).name) return false;
    if (!buildProgram(_solid, kSolidVertexShader, kSolidFragmentShader, error)) return false;
    if (!buildProgram(_plain, kSolidVertexShader, kPlainFragmentShader, error)) return false;

    glGenBuffers(1, &_indexBuffer);
    glGenBuffers(1, &_vertexBuffer);

    _textures.reserve(64);
    _ready = true;
    return true;
}

GLRenderer::Uploaded GLRenderer::textureFor(const Texture2D* texture) {
    auto found = _textures.find(texture->getId());
    if (found != _textures.end()) return found->second;

    // A texture without pixels is remembered as 0: its quads draw nothing, and it is not retried.
    Uploaded uploaded{0, texture->getFormat() == Texture2D::Format::A8};
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    const size_t bytes = static_cast<size_t>(w) * h * static_cast<size_t>(texture->getBytesPerPixel());
    if (w > 0 && h > 0 && texture->getData().size() >= bytes) {
        glGenTextures(1, &uploaded.name);
        glBindTexture(GL_TEXTURE_2D, uploaded.name);
        _boundTexture = uploaded.name;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Clamp and no mipmaps: the only form GL ES 2.0 allows for non-power-of-two atlases.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Row 0 of the image goes to t = 0, which is what v = 0 at the top row means.
        const Texture2D::Format kind = texture->getFormat();
        const GLenum format = kind == Texture2D::Format::A8    ? GL_ALPHA
                              : kind == Texture2D::Format::LA8 ? GL_LUMINANCE_ALPHA
                                                               : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE,
                     texture->getData().data());
        // The GPU holds the pixels now; nothing reads them back from the texture.
        texture->releasePixels();
    }
    _textures.emplace(texture->getId(), uploaded);
    return uploaded;
}

void GLRenderer::forgetTexture(uint32_t textureId) {
    auto found = _textures.find(textureId);
    if (found == _textures.end()) return;
    if (found->second.name != 0) {
        if (_boundTexture == found->second.name) _boundTexture = 0;
        glDeleteTextures(1, &found->second.name);
    }
    _textures.erase(found);
}

namespace {

GLRenderer::Box boundsOf(const Quad& quad) {
    GLRenderer::Box box{quad.corners[0].x, quad.corners[0].y, quad.corners[0].x, quad.corners[0].y};
    for (const QuadVertex& c : quad.corners) {
        box.minX = std::min(box.minX, c.x);
        box.minY = std::min(box.minY, c.y);
        box.maxX = std::max(box.maxX, c.x);
        box.maxY = std::max(box.maxY, c.y);
    }
    return box;
}

// Boxes that only touch share no pixel: a pixel centre on a shared edge is drawn by one side only.
bool overlaps(const GLRenderer::Box& a, const GLRenderer::Box& b) {
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

bool isUntinted(const Quad& quad) {
    const Color4B white{255, 255, 255, 255};
    return quad.corners[0].color == white && quad.corners[1].color == white &&
           quad.corners[2].color == white && quad.corners[3].color == white;
}

bool isOpaque(const Quad& quad) {
    return quad.corners[0].color.a == 255 && quad.corners[1].color.a == 255 &&
           quad.corners[2].color.a == 255 && quad.corners[3].color.a == 255;
}

// An upright rectangle (its corners in the builder's order) of one colour that covers every pixel
// of the frame.
bool fillsFrame(const Quad& quad, const GLRenderer::Box& box, const GLRenderer::Box& frame) {
    const QuadVertex* c = quad.corners;
    if (c[1].color != c[0].color || c[2].color != c[0].color || c[3].color != c[0].color) return false;
    const bool upright = (c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x) ||
                         (c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y);
    return upright && box.minX <= frame.minX && box.minY <= frame.minY && box.maxX >= frame.maxX &&
           box.maxY >= frame.maxY;
}

}  // namespace

bool GLRenderer::batchCovers(const Batch& batch, const Box& box) const {
    if (!overlaps(batch.bounds, box)) return false;
    for (int q = batch.first; q >= 0; q = _nextInBatch[static_cast<size_t>(q)]) {
        if (overlaps(_bounds[static_cast<size_t>(q)], box)) return true;
    }
    return false;
}

// Walk back over the batches a quad does not touch. A textured quad joins the nearest batch of
// its texture; an opaque solid one the nearest opaque batch. A solid one that finds none goes as
// far back as it may into any other batch, so that it widens no later batch and leaves room for
// the quads drawn over it (blending leaves an opaque colour as it is); only where it reaches none
// (-1) does it open an opaque batch of its own, as the background layer does.
int GLRenderer::batchFor(const Quad& quad, uint32_t texture, bool opaqueSolid, const Box& box) const {
    int target = -1;
    const int last = static_cast<int>(_batches.size()) - 1;
    const int oldest = std::max(0, last + 1 - kBatchLookBack);
    for (int b = last; b >= oldest; --b) {
        const Batch& batch = _batches[static_cast<size_t>(b)];
        if (texture != 0) {
            if (batch.texture == texture) return b;
        } else if (opaqueSolid && batch.opaque) {
            return b;
        } else if (!batch.opaque && (!quad.feathered || batch.texture == 0)) {
            // Feathered edges need the solid program's fade: no riding in a textured batch.
            target = b;
        }
        if (batchCovers(batch, box)) break;
    }
    return target;
}

// Which quads go to which batch; writeDraws() then turns the batches into draw calls.
// Painter's order only matters where quads overlap. A quad may therefore join an earlier batch
// of its kind when nothing drawn in between overlaps it; that keeps labels over buttons over
// sprites in a handful of draw calls instead of one per change of texture. The kinds: opaque
// solid quads (drawn without blending or sampling), translucent solid ones (no sampling; they may
// also ride along in a textured batch), and the quads of each texture.
void GLRenderer::buildRuns(const DrawList& list, const Box& clip) {
    _vertices.clear();
    _batches.clear();
    _bounds.clear();
    _nextInBatch.clear();
    _source.clear();
    _fillsFrame = false;
    _coversClip = false;
    const bool wholeFrame = clip.minX <= 0.0f && clip.minY <= 0.0f && clip.maxX >= list.frameWidth &&
                            clip.maxY >= list.frameHeight;
    const Texture2D* lastTexture = nullptr;
    Uploaded lastUploaded{0, false};
    const std::vector<Quad>& quads = list.quads();
    const Box frame{0.0f, 0.0f, static_cast<float>(list.frameWidth), static_cast<float>(list.frameHeight)};
    for (size_t i = 0; i < quads.size(); ++i) {
        const Quad& quad = quads[i];
        // A texture goes to the GPU (and its CPU copy away) the first time it is in a list, even
        // off-screen, so that the copies of what an entrance brings in later are not kept meanwhile.
        Uploaded uploaded{0, false};
        if (quad.texture) {
            if (quad.texture != lastTexture) {
                lastTexture = quad.texture;
                lastUploaded = textureFor(quad.texture);
            }
            uploaded = lastUploaded;
            if (uploaded.name == 0) continue;
        }
        // Quads that leave no trace: wholly outside the frame (pop-ups parked off-screen), or
        // fully transparent, which premultiplied blending turns into no change at all.
        const Box box = boundsOf(quad);
        if (!overlaps(box, frame) || !overlaps(box, clip)) continue;
        if (quad.corners[0].color.a == 0 && quad.corners[1].color.a == 0 && quad.corners[2].color.a == 0 &&
            quad.corners[3].color.a == 0) {
            continue;
        }
        const bool opaqueSolid = !quad.texture && !quad.feathered && isOpaque(quad);
        if (_source.empty() && !_fillsFrame && !_coversClip && opaqueSolid && fillsFrame(quad, box, clip)) {
            if (wholeFrame) {
                // An opaque layer of one colour over the whole frame is the frame's clear.
                _fillsFrame = true;
                _frameFill = quad.corners[0].color;
                continue;
            }
            // Over a part, the layer itself is cheaper than a clear (which a software rasteriser
            // draws as a quad of its own when scissored): it is drawn first, without blending,
            // over every pixel a clear would reach.
            _coversClip = true;
        }
        const int target = batchFor(quad, uploaded.name, opaqueSolid, box);
        const int index = static_cast<int>(_source.size());
        _source.push_back(static_cast<uint32_t>(i));
        _bounds.push_back(box);
        _nextInBatch.push_back(-1);
        if (target < 0) {
            _batches.push_back({uploaded.name, uploaded.alphaOnly, opaqueSolid, false,
                                !quad.texture || !isUntinted(quad), index, index, box});
            continue;
        }
        Batch& batch = _batches[static_cast<size_t>(target)];
        if (batch.texture != 0 && !quad.texture) batch.withSolids = true;
        if (!quad.texture || !isUntinted(quad)) batch.tinted = true;
        _nextInBatch[static_cast<size_t>(batch.last)] = index;
        batch.last = index;
        batch.bounds = {std::min(batch.bounds.minX, box.minX), std::min(batch.bounds.minY, box.minY),
                        std::max(batch.bounds.maxX, box.maxX), std::max(batch.bounds.maxY, box.maxY)};
    }
    writeDraws(quads);
}

// The batches as vertices, indices and draw calls: each batch's quads in painter's order, a fan
// over each outline, and a new draw wherever 16-bit indices run out.
void GLRenderer::writeDraws(const std::vector<Quad>& quads) {
    _indices.clear();
    _draws.clear();
    size_t base = 0;  // the vertex the indices of the current draw count from
    for (const Batch& batch : _batches) {
        Draw draw{batch.texture,   batch.alphaOnly,
                  batch.opaque,    batch.withSolids,
                  batch.tinted,    base,
                  _indices.size(), 0};
        for (int q = batch.first; q >= 0; q = _nextInBatch[static_cast<size_t>(q)]) {
            const Quad& quad = quads[_source[static_cast<size_t>(q)]];
            const size_t corners = quad.outline.empty() ? 4 : quad.outline.count;
            if (_vertices.size() + corners - base > kMaxVerticesPerDraw) {
                // 16-bit indices reach no further: the rest of the batch counts from here.
                if (draw.indexCount > 0) _draws.push_back(draw);
                base = _vertices.size();
                draw.baseVertex = base;
                draw.firstIndex = _indices.size();
                draw.indexCount = 0;
            }
            const auto first = static_cast<GLushort>(_vertices.size() - base);
            appendVertices(quad);
            // A fan over the convex outline: the quad's two triangles when it has none.
            for (size_t k = 1; k + 1 < corners; ++k) {
                _indices.push_back(first);
                _indices.push_back(static_cast<GLushort>(first + k));
                _indices.push_back(static_cast<GLushort>(first + k + 1));
            }
            draw.indexCount += (corners - 2) * 3;
        }
        if (draw.indexCount > 0) _draws.push_back(draw);
    }
}

void GLRenderer::appendVertices(const Quad& quad) {
    if (quad.feathered) {
        appendFeathered(quad);
        return;
    }
    const float solid = quad.texture ? 0.0f : 1.0f;
    auto add = [&](float x, float y, float u, float v, const Color4B& c) {
        _vertices.push_back(
            {x, y, u, v, solid, c.r, c.g, c.b, c.a, {kFarInside, kFarInside, kFarInside, kFarInside}});
    };
    if (quad.outline.empty()) {
        for (const QuadVertex& c : quad.corners) add(c.x, c.y, c.u, c.v, c.color);
        return;
    }
    // Points of the unit square map through the parallelogram's bottom-left corner and its two
    // edges from there, positions and texture coordinates alike.
    const QuadVertex& o = quad.corners[0];
    const QuadVertex& right = quad.corners[1];
    const QuadVertex& up = quad.corners[3];
    for (int i = 0; i < quad.outline.count; ++i) {
        const float s = quad.outline.s[i], t = quad.outline.t[i];
        add(o.x + s * (right.x - o.x) + t * (up.x - o.x), o.y + s * (right.y - o.y) + t * (up.y - o.y),
            o.u + s * (right.u - o.u) + t * (up.u - o.u), o.v + s * (right.v - o.v) + t * (up.v - o.v),
            o.color);
    }
}

void GLRenderer::appendFeathered(const Quad& quad) {
    const QuadVertex* c = quad.corners;
    float twiceArea = 0;
    for (int i = 0; i < 4; ++i) twiceArea += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
    // Each edge's inward normal, whichever way round the corners run.
    const float sign = twiceArea >= 0 ? 1.0f : -1.0f;
    float inward[4][2];
    for (int e = 0; e < 4; ++e) {
        const float dx = c[(e + 1) % 4].x - c[e].x, dy = c[(e + 1) % 4].y - c[e].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        inward[e][0] = length > 0 ? -dy * sign / length : 0.0f;
        inward[e][1] = length > 0 ? dx * sign / length : 0.0f;
    }
    for (int i = 0; i < 4; ++i) {
        Vertex v{c[i].x,       c[i].y,       0.0f,         0.0f,         1.0f,
                 c[i].color.r, c[i].color.g, c[i].color.b, c[i].color.a, {}};
        for (int e = 0; e < 4; ++e)
            v.edge[e] = inward[e][0] * (c[i].x - c[e].x) + inward[e][1] * (c[i].y - c[e].y);
        _vertices.push_back(v);
    }
}

void GLRenderer::bindAttributes(size_t firstVertex) {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const size_t base = firstVertex * sizeof(Vertex);
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glVertexAttribPointer(kSolid, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, solid)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
    glVertexAttribPointer(kEdge, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, edge)));
    _attributeBase = firstVertex;
}

bool GLRenderer::useState(const Draw& draw) {
    const bool textured = draw.texture != 0;
    std::string unused;  // a program that does not build says so in the log, where it is built
    const uint32_t program = textured
                                 ? texturedProgram(draw.withSolids, draw.tinted, draw.alphaOnly, unused).name
                             : draw.opaque ? _plain.name
                                           : _solid.name;
    if (!program) return false;
    if (program != _usedProgram) {
        glUseProgram(program);
        _usedProgram = program;
    }
    if (draw.opaque == _blending) {
        if (draw.opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        _blending = !draw.opaque;
    }
    if (!textured) return true;
    if (draw.texture != _boundTexture) {
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        _boundTexture = draw.texture;
    }
    return true;
}

void GLRenderer::issue(const Draw& draw) {
    if (!useState(draw)) return;
    if (draw.baseVertex != _attributeBase) bindAttributes(draw.baseVertex);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(draw.firstIndex * sizeof(GLushort)));
    ++_drawCalls;
}

void GLRenderer::render(const DrawList& list) {
    _drawCalls = 0;
    _damagedPixels = 0;
    if (!_ready || list.frameWidth <= 0 || list.frameHeight <= 0) return;
    // Only over the very frame the damage was found against may a part be drawn.
    const bool partial = !list.damage.whole && !_bufferLost && list.serial != 0 &&
                         list.serial == _drawnSerial + 1 && list.frameWidth == _drawnWidth &&
                         list.frameHeight == _drawnHeight;
    _drawnSerial = list.serial;
    _drawnWidth = list.frameWidth;
    _drawnHeight = list.frameHeight;
    _bufferLost = false;

    glViewport(0, 0, list.frameWidth, list.frameHeight);
    if (!partial) {
        const Box frame{0.0f, 0.0f, static_cast<float>(list.frameWidth), static_cast<float>(list.frameHeight)};
        glDisable(GL_SCISSOR_TEST);
        drawPass(list, frame);
        _damagedPixels = static_cast<int64_t>(list.frameWidth) * list.frameHeight;
        return;
    }
    // Each box is drawn whole within its scissor: cleared, then every quad that reaches into it,
    // in the list's order; the rest of the buffer keeps the frame before, which is this one there.
    for (const PixelBox& b : list.damage.boxes) {
        if (b.empty()) continue;
        glEnable(GL_SCISSOR_TEST);
        glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        drawPass(list, Box{static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                           static_cast<float>(b.y1)});
        _damagedPixels += b.area();
    }
    glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::drawPass(const DrawList& list, const Box& clip) {
    buildRuns(list, clip);
    // Depth and stencil are never used, so never cleared. An opaque layer over the whole frame
    // is drawn as the clear (the same pixels, at the cost of a clear); otherwise the frame is
    // cleared to the list's colour. The scissor, when on, bounds the clear as it does the draws.
    if (!_coversClip) {
        const Color4B& c = _fillsFrame ? _frameFill : list.clearColor;
        const float a = c.a / 255.0f;
        glClearColor(c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (_draws.empty()) return;

    // The host may share the context, so every state the draw depends on is set once a pass,
    // then changed only where a run needs it changed.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    _blending = true;
    glActiveTexture(GL_TEXTURE0);
    _boundTexture = 0;
    _usedProgram = 0;
    if (list.frameWidth != _scaledWidth || list.frameHeight != _scaledHeight) {
        const float sx = 2.0f / list.frameWidth, sy = 2.0f / list.frameHeight;
        for (const auto& kind : _textured) {
            for (const Program& program : kind) {
                if (!program.name) continue;
                glUseProgram(program.name);
                glUniform2f(program.scale, sx, sy);
            }
        }
        glUseProgram(_plain.name);
        glUniform2f(_plain.scale, sx, sy);
        glUseProgram(_solid.name);
        glUniform2f(_solid.scale, sx, sy);
        _usedProgram = _solid.name;
        _scaledWidth = list.frameWidth;
        _scaledHeight = list.frameHeight;
    }

    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    // Orphan last frame's storage so the upload never waits for the GPU to finish with it.
    _vertexBufferBytes = std::max(_vertexBufferBytes, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexBufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const size_t indexBytes = _indices.size() * sizeof(GLushort);
    _indexBufferBytes = std::max(_indexBufferBytes, indexBytes);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexBufferBytes), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), _indices.data());
    for (GLuint a : {kPosition, kColor, kTexCoord, kSolid, kEdge}) glEnableVertexAttribArray(a);
    bindAttributes(0);

    for (const Draw& draw : _draws) issue(draw);

    for (GLuint a : {kPosition, kColor, kTexCoord, kSolid, kEdge}) glDisableVertexAttribArray(a);
}

}  // namespace vela
