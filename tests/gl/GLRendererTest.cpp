// The GL renderer drawing into the surfaceless offscreen target, checked pixel by pixel.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Every form of the global operator new in this program counted (the benchmarks' counter), to
// hold the renderer to no allocation per frame once warm.
#include "bench/AllocCounter.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/render/Texture2D.h"

namespace vela {
namespace {

Quad makeQuad(float x, float y, float w, float h, Color4B color, const Texture2D* texture = nullptr) {
    Quad q{};
    q.corners[0] = {x, y, 0.0f, 1.0f, color};
    q.corners[1] = {x + w, y, 1.0f, 1.0f, color};
    q.corners[2] = {x + w, y + h, 1.0f, 0.0f, color};
    q.corners[3] = {x, y + h, 0.0f, 0.0f, color};
    q.texture = texture;
    return q;
}

class GLRendererTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        std::string error;
        target = OffscreenTarget::create(kWidth, kHeight, GLContextAttrs{}, error);
        ASSERT_TRUE(target) << error;
        ASSERT_TRUE(renderer.init(error)) << error;
        list.frameWidth = kWidth;
        list.frameHeight = kHeight;
        list.clearColor = {10, 20, 30, 255};
    }
    void TearDown() override { AutoreleasePool::clear(); }

    // Pixel at (x, y) in framebuffer coordinates, origin bottom-left like the draw list.
    Color4B pixel(const std::vector<uint8_t>& rgba, int x, int y) const {
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    std::vector<uint8_t> draw() {
        renderer.render(list);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(target->readPixels(rgba));
        return rgba;
    }

    std::unique_ptr<OffscreenTarget> target;
    GLRenderer renderer;
    DrawList list;
};

void expectNear(Color4B got, Color4B want, const char* where) {
    const int tolerance = 2;
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
    EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

TEST_F(GLRendererTest, SolidTexturedAndTranslucentQuadsBlendPremultiplied) {
    // 4x4 texture drawn 1:1 so every pixel centre samples one texel exactly.
    // Row 0 (the top of the image) red, row 3 blue, the rest half-transparent white.
    std::vector<uint8_t> image(4 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &image[(y * 4 + x) * 4];
            if (y == 0) {
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
            } else if (y == 3) {
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
            } else {
                p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 128;
            }
        }
    }
    Texture2D* texture = Texture2D::createWithRGBA(image.data(), 4, 4, "test");

    list.add(makeQuad(0, 0, 16, 16, {255, 0, 0, 255}));               // opaque red, bottom-left
    list.add(makeQuad(32, 0, 16, 16, {0, 0, 255, 255}));              // blue under ...
    list.add(makeQuad(32, 0, 8, 16, {0, 255, 0, 128}));               // ... half green over its left half
    list.add(makeQuad(20, 30, 4, 4, {255, 255, 255, 255}, texture));  // untinted texture
    list.add(makeQuad(40, 30, 4, 4, {255, 128, 0, 255}, texture));    // tinted texture
    list.add(makeQuad(56, 40, 8, 8, {255, 255, 255, 0}));             // fully transparent: no trace
    const auto rgba = draw();

    const float k = 128 / 255.0f;
    const auto mixed = [k](int src, int dst) { return static_cast<uint8_t>(src * k + dst * (1 - k) + 0.5f); };
    expectNear(pixel(rgba, 5, 5), {255, 0, 0, 255}, "solid red");
    expectNear(pixel(rgba, 20, 5), {10, 20, 30, 255}, "clear colour");
    expectNear(pixel(rgba, 35, 5), {0, 128, 127, 255}, "green over blue");
    expectNear(pixel(rgba, 45, 5), {0, 0, 255, 255}, "blue alone");
    expectNear(pixel(rgba, 60, 44), {10, 20, 30, 255}, "transparent quad");
    // v = 0 is the image's top row, so red lands on the quad's top pixel row (y = 33).
    expectNear(pixel(rgba, 21, 33), {255, 0, 0, 255}, "texture top row");
    expectNear(pixel(rgba, 21, 30), {0, 0, 255, 255}, "texture bottom row");
    expectNear(pixel(rgba, 21, 31), {mixed(255, 10), mixed(255, 20), mixed(255, 30), 255},
               "texture half alpha");
    expectNear(pixel(rgba, 41, 33), {255, 0, 0, 255}, "tinted red");
    expectNear(pixel(rgba, 41, 31), {mixed(255, 10), mixed(128, 20), mixed(0, 30), 255}, "tinted half alpha");
    // The opaque solids alone without blending, the translucent one without sampling, and the
    // textured quads in their texture's run.
    EXPECT_EQ(renderer.lastDrawCalls(), 3);
}

// A batch whose quads are all opaque white leaves the colour out of its program: its pixels must be
// those the tinted program gives, bit for bit, since a partial frame and a full one may batch the
// same quad differently.
TEST_F(GLRendererTest, UntintedBatchesDrawWhatTintedOnesDraw) {
    // 4 x 4 texels of varied colour and alpha, drawn scaled and off the pixel grid so that every
    // pixel is a blend of several texels over the background.
    std::vector<uint8_t> image(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {
        const auto alpha = static_cast<uint8_t>(40 + i * 13);
        image[i * 4 + 0] = static_cast<uint8_t>((i * 67) % 256 * alpha / 255);  // premultiplied
        image[i * 4 + 1] = static_cast<uint8_t>((i * 29 + 90) % 256 * alpha / 255);
        image[i * 4 + 2] = static_cast<uint8_t>((i * 151 + 7) % 256 * alpha / 255);
        image[i * 4 + 3] = alpha;
    }
    Texture2D* texture = Texture2D::createWithRGBA(image.data(), 4, 4, "varied");
    const Quad background = makeQuad(0, 0, 30, 30, {90, 140, 60, 255});
    const Quad untinted = makeQuad(2.3f, 3.6f, 21.7f, 19.1f, {255, 255, 255, 255}, texture);
    struct Case {
        const char* name;
        std::vector<Quad> besides;  // drawn after, away from the untinted quad
    };
    const Case cases[] = {
        {"alone", {}},
        {"with a tinted quad of its texture", {makeQuad(40, 30, 8, 8, {255, 128, 0, 200}, texture)}},
        {"with a solid quad riding along",
         {makeQuad(40, 30, 8, 8, {0, 0, 255, 100}), makeQuad(50, 30, 8, 8, {255, 255, 255, 255}, texture)}},
    };
    std::vector<uint8_t> first;
    for (const Case& k : cases) {
        list.clear();
        list.add(background);
        list.add(untinted);
        for (const Quad& q : k.besides) list.add(q);
        const auto rgba = draw();
        std::vector<uint8_t> region;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                const Color4B c = pixel(rgba, x, y);
                region.insert(region.end(), {c.r, c.g, c.b, c.a});
            }
        if (first.empty()) {
            first = region;
            expectNear(pixel(rgba, 1, 1), {90, 140, 60, 255}, "the background beside the quad");
            const Color4B inside = pixel(rgba, 12, 12);
            EXPECT_FALSE(inside.r == 90 && inside.g == 140 && inside.b == 60) << "the texture is drawn";
            continue;
        }
        EXPECT_EQ(region, first) << k.name;
    }
}

TEST_F(GLRendererTest, OneDrawCallPerBatchOfTheSameTexture) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture2D* a = Texture2D::createWithRGBA(white, 1, 1, "a");
    Texture2D* b = Texture2D::createWithRGBA(white, 1, 1, "b");
    Texture2D* c = Texture2D::createWithRGBA(white, 1, 1, "c");
    const Texture2D* solid = nullptr;
    struct Placed {
        const Texture2D* texture;
        float x;  // a 4 x 4 quad at (x, 0)
    };
    struct Case {
        const char* name;
        std::vector<Placed> quads;
        int drawCalls;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"solids only", {{solid, 0}, {solid, 0}, {solid, 0}}, 1},
        {"one texture", {{a, 0}, {a, 10}, {a, 20}}, 1},
        {"a first solid alone, later solids inside a batch",
         {{solid, 0}, {a, 0}, {solid, 0}, {a, 0}, {solid, 0}},
         2},
        {"solids join the first solids past what they do not touch", {{solid, 0}, {a, 10}, {solid, 20}}, 2},
        {"alternating apart", {{a, 0}, {b, 10}, {a, 20}}, 2},
        {"alternating, touching edges only", {{a, 0}, {b, 4}, {a, 8}}, 2},
        {"alternating over each other", {{a, 0}, {b, 2}, {a, 4}}, 3},
        {"solid between two textures", {{a, 0}, {solid, 0}, {b, 0}}, 2},
        {"blocked by the batch in between", {{a, 0}, {b, 0}, {c, 20}, {a, 20}}, 4},
        {"joins past a batch it does not touch", {{a, 0}, {b, 10}, {c, 20}, {a, 30}, {b, 40}}, 3},
        {"a solid goes back to what it covers", {{a, 0}, {b, 10}, {solid, 0}, {a, 0}}, 2},
        {"off the frame: left out", {{a, 0}, {b, -20}, {a, 0}, {b, 0}, {c, 100}, {b, 2}}, 2},
    };
    for (const Case& k : cases) {
        list.clear();
        for (const Placed& q : k.quads) list.add(makeQuad(q.x, 0, 4, 4, {255, 255, 255, 255}, q.texture));
        renderer.render(list);
        EXPECT_EQ(renderer.lastDrawCalls(), k.drawCalls) << k.name;
    }
    EXPECT_EQ(renderer.uploadedTextureCount(), 3u);  // each uploaded once, however often drawn
}

TEST_F(GLRendererTest, BatchingKeepsTheOrderWhereQuadsOverlap) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture2D* a = Texture2D::createWithRGBA(white, 1, 1, "a");
    Texture2D* b = Texture2D::createWithRGBA(white, 1, 1, "b");
    list.add(makeQuad(0, 0, 8, 8, {255, 0, 0, 255}, a));
    list.add(makeQuad(4, 4, 8, 8, {0, 255, 0, 255}, b));     // over the first
    list.add(makeQuad(8, 8, 8, 8, {0, 0, 255, 255}, a));     // over the second: a batch of its own
    list.add(makeQuad(40, 0, 8, 8, {255, 255, 0, 255}, b));  // apart: joins the green batch
    list.add(makeQuad(44, 4, 8, 8, {255, 0, 255, 128}));     // solid, translucent, over the yellow
    list.add(makeQuad(20, 30, 8, 8, {255, 255, 255, 255}));  // solid, apart ...
    list.add(makeQuad(22, 32, 4, 4, {0, 0, 0, 255}, a));     // ... under a black one
    const auto rgba = draw();
    expectNear(pixel(rgba, 2, 2), {255, 0, 0, 255}, "red alone");
    expectNear(pixel(rgba, 6, 6), {0, 255, 0, 255}, "green over red");
    expectNear(pixel(rgba, 10, 10), {0, 0, 255, 255}, "blue over green");
    expectNear(pixel(rgba, 42, 2), {255, 255, 0, 255}, "yellow alone");
    expectNear(pixel(rgba, 46, 6), {255, 127, 128, 255}, "magenta half over yellow");
    expectNear(pixel(rgba, 21, 31), {255, 255, 255, 255}, "white alone");
    expectNear(pixel(rgba, 23, 33), {0, 0, 0, 255}, "black over white");
    EXPECT_EQ(renderer.lastDrawCalls(), 3);
}

TEST_F(GLRendererTest, LongRunIsSplitAtTheIndexLimitAndDrawsEveryQuad) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture2D* texture = Texture2D::createWithRGBA(white, 1, 1, "white");
    // Every quad but the last lies under one spot; the last one, past the limit, stands apart.
    const size_t count = GLRenderer::kMaxQuadsPerDraw + 10;
    for (size_t i = 0; i + 1 < count; ++i) list.add(makeQuad(30, 30, 4, 4, {255, 0, 0, 255}, texture));
    list.add(makeQuad(10, 10, 4, 4, {0, 255, 0, 255}, texture));
    const auto rgba = draw();
    EXPECT_EQ(renderer.lastDrawCalls(), 2);
    expectNear(pixel(rgba, 11, 11), {0, 255, 0, 255}, "quad after the split");
    expectNear(pixel(rgba, 31, 31), {255, 0, 0, 255}, "quads before it");
}

TEST_F(GLRendererTest, TextureWithoutPixelsDrawsNothing) {
    Texture2D* empty = Texture2D::createWithRGBA(nullptr, 0, 0, "missing.png");
    list.add(makeQuad(0, 0, 64, 48, {255, 255, 255, 255}, empty));
    list.add(makeQuad(0, 0, 8, 8, {255, 0, 0, 255}));
    const auto rgba = draw();
    expectNear(pixel(rgba, 30, 30), {10, 20, 30, 255}, "empty texture");
    expectNear(pixel(rgba, 2, 2), {255, 0, 0, 255}, "solid after it");
    EXPECT_EQ(renderer.lastDrawCalls(), 1);
}

TEST_F(GLRendererTest, ReleasesPixelsOnceUploadedAndDrawsFromTheGPUsCopy) {
    const uint8_t red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    Texture2D* first = Texture2D::createWithRGBA(red, 2, 2, "first");
    Texture2D* glyphs = Texture2D::createWithAlpha(std::vector<uint8_t>{255, 255, 255, 255}, 2, 2, "glyphs");
    list.add(makeQuad(0, 0, 16, 16, {255, 255, 255, 255}, first));
    draw();
    EXPECT_TRUE(first->getData().empty());
    EXPECT_EQ(first->getData().capacity(), 0u);  // the memory itself is given back
    EXPECT_EQ(first->getPixelsWide(), 2);
    EXPECT_EQ(first->getPixelsHigh(), 2);

    list.add(makeQuad(32, 0, 16, 16, {0, 0, 255, 255}, glyphs));
    draw();
    EXPECT_TRUE(glyphs->getData().empty());
    // Later frames draw both from the GPU's copies.
    const auto rgba = draw();
    expectNear(pixel(rgba, 8, 8), {255, 0, 0, 255}, "first texture");
    expectNear(pixel(rgba, 40, 8), {0, 0, 255, 255}, "alpha-only texture, tinted");
    EXPECT_EQ(renderer.uploadedTextureCount(), 2u);
}

// Grey sheets travel as grey and alpha, two bytes a texel, and draw as their RGBA pixels would.
TEST_F(GLRendererTest, GreyTexturesKeepTwoBytesATexelAndDrawAsRGBA) {
    const uint8_t grey[4 * 2] = {200, 200, 200, 255, 100, 100, 100, 128};
    const uint8_t nearlyGrey[4] = {200, 200, 201, 255};
    Texture2D* greyTexture = Texture2D::createWithRGBA(grey, 2, 1, "grey");
    Texture2D* colourTexture = Texture2D::createWithRGBA(nearlyGrey, 1, 1, "colour");
    EXPECT_EQ(greyTexture->getFormat(), Texture2D::Format::LA8);
    const std::vector<uint8_t>& greyAlpha = greyTexture->getData();
    ASSERT_EQ(greyAlpha.size(), 4u);
    EXPECT_EQ(greyAlpha[0], 200);
    EXPECT_EQ(greyAlpha[1], 255);
    EXPECT_EQ(greyAlpha[2], 50);  // premultiplied
    EXPECT_EQ(greyAlpha[3], 128);
    EXPECT_EQ(colourTexture->getFormat(), Texture2D::Format::RGBA8);

    // Each quad samples one texel at its centre: u 0.25 is the first, 0.75 the second.
    auto texel = [](float x, float u, const Texture2D* t) {
        Quad q = makeQuad(x, 0, 16, 16, {255, 128, 0, 255}, t);
        for (QuadVertex& c : q.corners) {
            c.u = u;
            c.v = 0.5f;
        }
        return q;
    };
    list.add(texel(0, 0.25f, greyTexture));
    list.add(texel(16, 0.75f, greyTexture));
    list.add(texel(32, 0.5f, colourTexture));
    const auto rgba = draw();
    expectNear(pixel(rgba, 8, 8), {200, 100, 0, 255}, "opaque grey, tinted");
    // 50 of ink at half cover over the clear colour (10, 20, 30).
    expectNear(pixel(rgba, 24, 8), {55, 35, 15, 255}, "translucent grey, tinted");
    expectNear(pixel(rgba, 40, 8), {200, 100, 0, 255}, "RGBA, tinted");
}

TEST_F(GLRendererTest, ResizedTargetReadsBackTopRowFirst) {
    std::string error;
    ASSERT_TRUE(target->resize(8, 4, error)) << error;
    list.frameWidth = 8;
    list.frameHeight = 4;
    list.add(makeQuad(0, 3, 8, 1, {255, 0, 0, 255}));  // the top pixel row in GL's bottom-left frame
    renderer.render(list);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(target->readPixels(rgba));
    ASSERT_EQ(rgba.size(), 8u * 4u * 4u);
    EXPECT_EQ(rgba[0], 255);               // first row read back is the top
    EXPECT_EQ(rgba[(3 * 8) * 4 + 0], 10);  // last row is the clear colour
}

TEST_F(GLRendererTest, WarmFramesAllocateNothing) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture2D* textures[3] = {Texture2D::createWithRGBA(white, 1, 1, "a"),
                              Texture2D::createWithRGBA(white, 1, 1, "b"),
                              Texture2D::createWithRGBA(white, 1, 1, "c")};
    for (int i = 0; i < 400; ++i) {
        list.add(
            makeQuad(i % 64, i % 48, 3, 3, {200, 100, 50, 200}, i % 7 == 0 ? nullptr : textures[i / 150]));
    }
    // Warm: textures uploaded, buffers sized, and the driver has compiled its variants (the
    // software rasteriser makes some only after a few frames of the same state).
    for (int frame = 0; frame < 8; ++frame) renderer.render(list);
    const uint64_t before = lanes_bench::allocCount();
    for (int frame = 0; frame < 20; ++frame) renderer.render(list);
    EXPECT_EQ(lanes_bench::allocCount() - before, 0u);
    EXPECT_EQ(renderer.lastDrawCalls(), 4);  // the first solid quad's run, then one per texture
}

TEST(OffscreenTargetTest, GivesTheDepthAndStencilAskedFor) {
    struct Case {
        int depth, stencil;
    };
    for (const Case c : {Case{24, 8}, Case{16, 0}, Case{0, 8}, Case{0, 0}}) {
        SCOPED_TRACE("depth " + std::to_string(c.depth) + ", stencil " + std::to_string(c.stencil));
        GLContextAttrs attrs;
        attrs.depthBits = c.depth;
        attrs.stencilBits = c.stencil;
        std::string error;
        auto target = OffscreenTarget::create(8, 4, attrs, error);
        ASSERT_TRUE(target) << error;
        GLint depthBits = -1, stencilBits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        EXPECT_EQ(depthBits > 0, c.depth > 0) << depthBits;
        EXPECT_EQ(stencilBits > 0, c.stencil > 0) << stencilBits;
        ASSERT_TRUE(target->resize(4, 2, error)) << error;  // the attachments are made again
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_EQ(depthBits > 0, c.depth > 0) << depthBits;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(target->readPixels(rgba));
        EXPECT_EQ(rgba.size(), 4u * 2u * 4u);
    }
}

TEST(GLProgramTest, BuildsFromGoodSourcesAndNamesWhatFails) {
    std::string error;
    auto target = OffscreenTarget::create(4, 4, GLContextAttrs{}, error);
    ASSERT_TRUE(target) << error;
    const char* vertex =
        "attribute vec2 a_position;\nvarying vec2 v_uv;\n"
        "void main() { v_uv = a_position; gl_Position = vec4(a_position, 0.0, 1.0); }";
    const char* fragment =
        "precision mediump float;\nvarying vec2 v_uv;\n"
        "void main() { gl_FragColor = vec4(v_uv, 0.0, 1.0); }";
    // Reads a varying the vertex shader never writes: compiles, but does not link.
    const char* unmatched =
        "precision mediump float;\nvarying vec3 v_other;\n"
        "void main() { gl_FragColor = vec4(v_other, 1.0); }";
    const uint32_t program = buildGLProgram(vertex, fragment, error);
    EXPECT_NE(program, 0u) << error;
    EXPECT_EQ(glIsProgram(program), GL_TRUE);
    glDeleteProgram(program);

    struct Case {
        const char* vertex;
        const char* fragment;
        const char* says;
    };
    for (const Case& c :
         {Case{"not glsl", fragment, "vertex shader: "}, Case{vertex, "not glsl", "fragment shader: "},
          Case{vertex, unmatched, "shader link: "}}) {
        error.clear();
        EXPECT_EQ(buildGLProgram(c.vertex, c.fragment, error), 0u) << c.says;
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace vela
