// Text in a TrueType font. Glyphs come from an atlas baked per font file and pixel size.
// Lines break at "\n" only. Without a box width the content size is the text's extent; with
// one, text is aligned horizontally inside that width.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vela/2d/Node.h"
#include "vela/render/DrawList.h"

namespace vela {

class FontAtlas;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
  public:
    // fontFile found through FileUtils; fontSize in points. A missing font gives a label that
    // draws nothing and logs the font's name once.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    Label();
    ~Label() override;
    const char* getKind() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    float getFontSize() const { return _fontSize; }
    const std::string& getFontFile() const { return _fontFile; }

    // Same as setColor and setOpacity together.
    void setTextColor(const Color4B& color);
    void setAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    // 0 for either means "fit the text".
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    const Size& getDimensions() const { return _dimensions; }

    std::string getDescriptionText() const override { return _text; }
    void draw(VisitContext& context, const Affine& world, uint8_t opacity, const Color3B& color) override;

    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment h, TextVAlignment v);

  private:
    struct Glyph {
        Rect quad;  // points, label space
        float u0, v0, u1, v1;
    };
    void layout();

    std::string _text;
    std::string _fontFile;
    float _fontSize = 12.0f;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    std::shared_ptr<FontAtlas> _atlas;
    std::vector<Glyph> _glyphs;
};

}  // namespace vela
