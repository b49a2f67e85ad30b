#include "vela/gl/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "vela/render/Texture2D.h"

namespace vela {

namespace {

// GLSL ES 1.00 runs unchanged on GL ES 2/3, desktop compatibility contexts and WebGL 1.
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
const char* const kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying float v_solid;
varying vec4 v_color;
void main() {
    vec4 texel = mix(texture2D(u_texture, v_texCoord), vec4(1.0), v_solid);
    gl_FragColor = texel * v_color;
}
)";

GLuint compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    if (error) {
        char log[1024] = {0};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    }
    glDeleteShader(shader);
    return 0;
}

}  // namespace

uint32_t buildGLProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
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
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        if (error) {
            char log[1024] = {0};
            glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
            *error = std::string("shader link: ") + log;
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLRenderer::~GLRenderer() {
    for (const auto& entry : _textures) {
        if (entry.second != 0) glDeleteTextures(1, &entry.second);
    }
    if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    if (_program) glDeleteProgram(_program);
}

bool GLRenderer::init(std::string* error) {
    if (_ready) return true;
    _program = buildGLProgram(kVertexShader, kFragmentShader, error);
    if (!_program) return false;
    _attrPosition = glGetAttribLocation(_program, "a_position");
    _attrTexCoord = glGetAttribLocation(_program, "a_texCoord");
    _attrSolid = glGetAttribLocation(_program, "a_solid");
    _attrColor = glGetAttribLocation(_program, "a_color");
    _uniformScale = glGetUniformLocation(_program, "u_scale");
    _uniformTexture = glGetUniformLocation(_program, "u_texture");

    // Every quad uses the same corner order, so one index buffer serves all frames.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        GLushort* i = &indices[q * 6];
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = static_cast<GLushort>(base + 2);
        i[4] = static_cast<GLushort>(base + 3);
        i[5] = base;
    }
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &_vertexBuffer);

    // Bound while a run holds only solid quads; the shader ignores it for them anyway.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    _textures.reserve(64);
    _ready = true;
    return true;
}

uint32_t GLRenderer::textureFor(const Texture2D* texture) {
    auto found = _textures.find(texture->getId());
    if (found != _textures.end()) return found->second;

    // A texture without pixels is remembered as 0: its quads draw nothing, and it is not retried.
    GLuint name = 0;
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    if (w > 0 && h > 0 && texture->getData().size() >= static_cast<size_t>(w) * h * 4) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Clamp and no mipmaps: the only form GL ES 2.0 allows for non-power-of-two atlases.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Row 0 of the image goes to t = 0, which is what v = 0 at the top row means.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->getData().data());
        if (_releasePixels) texture->releasePixels();
    }
    _textures.emplace(texture->getId(), name);
    return name;
}

void GLRenderer::forgetTexture(uint32_t textureId) {
    auto found = _textures.find(textureId);
    if (found == _textures.end()) return;
    if (found->second != 0) glDeleteTextures(1, &found->second);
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

}  // namespace

bool GLRenderer::batchCovers(const Batch& batch, const Box& box) const {
    if (!overlaps(batch.bounds, box)) return false;
    for (int q = batch.first; q >= 0; q = _nextInBatch[static_cast<size_t>(q)]) {
        if (overlaps(_bounds[static_cast<size_t>(q)], box)) return true;
    }
    return false;
}

// Painter's order only matters where quads overlap. A textured quad may therefore join an
// earlier batch of its texture when nothing drawn in between overlaps it; that keeps labels
// over buttons over sprites in a handful of draw calls instead of one per change of texture.
void GLRenderer::buildRuns(const DrawList& list) {
    _vertices.clear();
    _runs.clear();
    _batches.clear();
    _bounds.clear();
    _nextInBatch.clear();
    _source.clear();
    const Texture2D* lastTexture = nullptr;
    uint32_t lastName = 0;
    const std::vector<Quad>& quads = list.quads();
    const Box frame{0.0f, 0.0f, static_cast<float>(list.frameWidth), static_cast<float>(list.frameHeight)};
    for (size_t i = 0; i < quads.size(); ++i) {
        const Quad& quad = quads[i];
        // Quads that leave no trace: wholly outside the frame (pop-ups parked off-screen), or
        // fully transparent, which premultiplied blending turns into no change at all.
        const Box box = boundsOf(quad);
        if (!overlaps(box, frame)) continue;
        if (quad.corners[0].color.a == 0 && quad.corners[1].color.a == 0 && quad.corners[2].color.a == 0 &&
            quad.corners[3].color.a == 0) {
            continue;
        }
        uint32_t name = 0;
        if (quad.texture) {
            if (quad.texture != lastTexture) {
                lastTexture = quad.texture;
                lastName = textureFor(quad.texture);
            }
            name = lastName;
            if (name == 0) continue;
        }
        // Walk back over the batches this quad does not touch. A textured quad joins the nearest
        // batch of its texture; a solid one, having no texture, goes as far back as it may, so
        // that it widens no later batch and leaves room for the quads drawn over it.
        int target = -1;
        const int last = static_cast<int>(_batches.size()) - 1;
        const int oldest = std::max(0, last + 1 - kBatchLookBack);
        for (int b = last; b >= oldest; --b) {
            const Batch& batch = _batches[static_cast<size_t>(b)];
            if (name != 0 && (batch.texture == name || batch.texture == 0)) {
                target = b;
                break;
            }
            const bool covers = batchCovers(batch, box);
            if (name == 0) target = b;
            if (covers) break;
        }
        const int index = static_cast<int>(_source.size());
        _source.push_back(static_cast<uint32_t>(i));
        _bounds.push_back(box);
        _nextInBatch.push_back(-1);
        if (target < 0) {
            _batches.push_back({name, index, index, box});
            continue;
        }
        Batch& batch = _batches[static_cast<size_t>(target)];
        if (batch.texture == 0) batch.texture = name;
        _nextInBatch[static_cast<size_t>(batch.last)] = index;
        batch.last = index;
        batch.bounds = {std::min(batch.bounds.minX, box.minX), std::min(batch.bounds.minY, box.minY),
                        std::max(batch.bounds.maxX, box.maxX), std::max(batch.bounds.maxY, box.maxY)};
    }

    for (const Batch& batch : _batches) {
        Run run{batch.texture, _vertices.size() / 4, 0};
        for (int q = batch.first; q >= 0; q = _nextInBatch[static_cast<size_t>(q)]) {
            const Quad& quad = quads[_source[static_cast<size_t>(q)]];
            const float solid = quad.texture ? 0.0f : 1.0f;
            for (const QuadVertex& c : quad.corners) {
                _vertices.push_back({c.x, c.y, c.u, c.v, solid, c.color.r, c.color.g, c.color.b, c.color.a});
            }
            ++run.quadCount;
        }
        _runs.push_back(run);
    }
}

void GLRenderer::bindAttributes(size_t firstVertex) {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const size_t base = firstVertex * sizeof(Vertex);
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(_attrPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glVertexAttribPointer(_attrTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glVertexAttribPointer(_attrSolid, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, solid)));
    glVertexAttribPointer(_attrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
}

void GLRenderer::drawRun(const Run& run) {
    glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : _whiteTexture);
    for (size_t done = 0; done < run.quadCount; done += kMaxQuadsPerDraw) {
        const size_t count = std::min(kMaxQuadsPerDraw, run.quadCount - done);
        bindAttributes((run.firstQuad + done) * 4);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++_drawCalls;
    }
}

void GLRenderer::render(const DrawList& list) {
    _drawCalls = 0;
    if (!_ready || list.frameWidth <= 0 || list.frameHeight <= 0) return;

    glViewport(0, 0, list.frameWidth, list.frameHeight);
    const Color4B& c = list.clearColor;
    const float a = c.a / 255.0f;
    glClearColor(c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    buildRuns(list);
    if (_runs.empty()) return;

    // The host may share the context, so every state the draw depends on is set here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_uniformScale, 2.0f / list.frameWidth, 2.0f / list.frameHeight);
    glUniform1i(_uniformTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    // Orphan last frame's storage so the upload never waits for the GPU to finish with it.
    _vertexBufferBytes = std::max(_vertexBufferBytes, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexBufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glEnableVertexAttribArray(_attrPosition);
    glEnableVertexAttribArray(_attrTexCoord);
    glEnableVertexAttribArray(_attrSolid);
    glEnableVertexAttribArray(_attrColor);

    for (const Run& run : _runs) drawRun(run);

    glDisableVertexAttribArray(_attrPosition);
    glDisableVertexAttribArray(_attrTexCoord);
    glDisableVertexAttribArray(_attrSolid);
    glDisableVertexAttribArray(_attrColor);
}

}  // namespace vela
