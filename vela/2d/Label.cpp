/*
 * Turns a UTF-8 string into textured quads, one for each glyph with a visible area, and draws
 * them. Initialisation stores the text settings and fetches a font atlas baked in pixels; layout
 * then measures the lines, sets the content size and fills _glyphs in points. Changes to text,
 * alignment or box size run layout again, while colour and opacity are only applied in draw.
 * Without an atlas there are no glyphs, and draw returns at once.
 */
#include "vela/2d/Label.h"

#include <cmath>

#include "vela/base/Director.h"
#include "vela/render/QuadBuilder.h"
#include "vela/render/Texture2D.h"
#include "vela/text/FontAtlas.h"

namespace vela {

namespace {
// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes come out as '?'.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i++);
    if (b0 < 0x80) return b0;
    // The lead byte gives the number of continuation bytes; a stray continuation byte, 0x80 to
    // 0xBF, gets -1. For C3 A9, extra is 1, the lead keeps 3, and 3 << 6 | 0x29 makes 0xE9.
    int extra = b0 >= 0xF0 ? 3 : (b0 >= 0xE0 ? 2 : (b0 >= 0xC0 ? 1 : -1));
    if (extra < 0) return '?';
    uint32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it. The lead byte is
        // already passed, so a caller's loop still moves on.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return '?';
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}
}  // namespace

Label::Label() {
    _anchorPoint = Vec2(0.5f, 0.5f);
}
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, h, v)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize > 0.0f ? fontSize : 1.0f;
    _dimensions = dimensions;
    _hAlign = h;
    _vAlign = v;
    // Baked at the artwork's density so text is as sharp as the sprites around it.
    const float csf = Director::getInstance()->getContentScaleFactor();
    // Points become pixels here: 12 points at a scale of 2 ask for a 24-pixel atlas. layout
    // divides by the scale to get back to points.
    _atlas = FontAtlas::get(fontFile, static_cast<int>(std::lround(_fontSize * csf)));
    layout();
    return true;  // a missing font still gives a label (it draws nothing), as a missing frame does
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void Label::setTextColor(const Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    layout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    layout();
}

void Label::layout() {
    markRedraw();
    _glyphs.clear();
    if (!_atlas) {
        setContentSize(Size(std::max(0.0f, _dimensions.width), std::max(0.0f, _dimensions.height)));
        return;
    }
    const float csf = Director::getInstance()->getContentScaleFactor();
    const float lineHeight = _atlas->getLineHeight() / csf;
    const float ascent = _atlas->getAscent() / csf;
    const Texture2D* texture = _atlas->getTexture();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());

    // First pass: line widths.
    std::vector<float> widths(1, 0.0f);
    for (size_t i = 0; i < _text.size();) {
        const uint32_t c = nextCodePoint(_text, i);
        if (c == '\n') {
            widths.push_back(0.0f);
            continue;
        }
        widths.back() += _atlas->glyph(c).advance / csf;
    }
    float textWidth = 0.0f;
    for (float w : widths) textWidth = std::max(textWidth, w);
    // An empty string still counts as one line, and a trailing newline adds an empty one.
    const float textHeight = lineHeight * static_cast<float>(widths.size());
    const float boxWidth = _dimensions.width > 0.0f ? _dimensions.width : std::ceil(textWidth);
    const float boxHeight = _dimensions.height > 0.0f ? _dimensions.height : std::ceil(textHeight);
    setContentSize(Size(boxWidth, boxHeight));

    // y grows upwards and top is the upper edge of the text. With a box of 100 and text of 40, TOP
    // gives 100, CENTER 70 and BOTTOM 40.
    float top = boxHeight;
    if (_vAlign == TextVAlignment::CENTER) top = boxHeight - (boxHeight - textHeight) / 2.0f;
    if (_vAlign == TextVAlignment::BOTTOM) top = textHeight;

    size_t line = 0;
    auto lineStart = [&](size_t l) {
        // A line wider than the box is not cut: centred, 120 in a box of 100 starts at -10 and
        // hangs over both sides.
        if (_hAlign == TextHAlignment::CENTER) return (boxWidth - widths[l]) / 2.0f;
        if (_hAlign == TextHAlignment::RIGHT) return boxWidth - widths[l];
        return 0.0f;
    };
    float penX = lineStart(0);
    float baseline = top - ascent;
    // Must decode and split lines exactly as the first pass did, because line indexes widths.
    for (size_t i = 0; i < _text.size();) {
        const uint32_t c = nextCodePoint(_text, i);
        if (c == '\n') {
            ++line;
            penX = lineStart(line);
            baseline -= lineHeight;
            continue;
        }
        const FontAtlas::Glyph& g = _atlas->glyph(c);
        // A glyph without area gets no quad but still moves the pen.
        if (g.x1 > g.x0 && g.y1 > g.y0) {
            Glyph out;
            const float x0 = penX + g.xoff / csf;
            const float x1 = penX + g.xoff2 / csf;
            // Glyph offsets count downwards from the baseline while y grows upwards, hence the
            // subtraction.
            const float yTop = baseline - g.yoff / csf;
            const float yBottom = baseline - g.yoff2 / csf;
            out.quad = Rect(x0, yBottom, x1 - x0, yTop - yBottom);
            out.u0 = g.x0 / tw;
            out.u1 = g.x1 / tw;
            out.v0 = g.y0 / th;
            out.v1 = g.y1 / th;
            _glyphs.push_back(out);
        }
        penX += g.advance / csf;
    }
}

void Label::draw(VisitContext& context, const Affine& world, uint8_t opacity, const Color3B& color) {
    if (!_atlas || opacity == 0) return;
    const Texture2D* texture = _atlas->getTexture();
    const Color4B c(color, opacity);
    for (const Glyph& g : _glyphs)
        emitQuad(context, world, g.quad, texture, QuadUV{{g.u0, g.u1, g.u1, g.u0}, {g.v1, g.v1, g.v0, g.v0}},
                 c);
}

}  // namespace vela
