// A texture: RGBA8 pixels with premultiplied alpha; grey ones (every pixel's red, green and blue
// equal, as the tinted sheets are) kept as two bytes, grey and alpha, which sample the same; or
// one byte of coverage per pixel (glyph atlases: white ink whose alpha is the byte). A GL renderer uploads it
// on first use, keeps its own handle, keyed by getId(), and releases the CPU copy then: a screenshot reads
// the frame back from GL, never the textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vela/base/Ref.h"

namespace vela {

class Texture2D : public Ref {
  public:
    // Takes straight-alpha RGBA8 pixels and premultiplies them (grey ones become LA8). Returns an
    // autoreleased texture.
    // The largest side the renderer takes (what every GL ES 2.0 device we ship on accepts); image
    // readers refuse anything larger before they allocate for it.
    static constexpr int kMaxSide = 4096;
    static Texture2D* createWithRGBA(const uint8_t* rgba, int width, int height, const std::string& name);
    // The same, premultiplying in place the pixels it takes over (width * height * 4 bytes).
    static Texture2D* createWithRGBA(std::vector<uint8_t>&& rgba, int width, int height,
                                     const std::string& name);
    // Takes the coverage bytes over (width * height of them) without copying. Autoreleased.
    static Texture2D* createWithAlpha(std::vector<uint8_t>&& alpha, int width, int height,
                                      const std::string& name);

    enum class Format { RGBA8, LA8, A8 };
    Format getFormat() const { return _format; }
    int getBytesPerPixel() const { return _format == Format::A8 ? 1 : _format == Format::LA8 ? 2 : 4; }

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _pixels; }  // premultiplied RGBA8 or LA8, or A8
    // Frees the CPU copy once a renderer holds the pixels itself; getData() is empty from then
    // on, the size stays. Const: what the texture draws does not change.
    void releasePixels() const;
    uint32_t getId() const { return _id; }  // unique per texture, never reused
    const std::string& getName() const { return _name; }

    // Renderer-side storage (a GL texture name); 0 until a renderer uploads it.
    uint32_t backendHandle = 0;

  private:
    Texture2D() = default;
    static Texture2D* make(std::vector<uint8_t>&& pixels, int width, int height, Format format,
                           const std::string& name);
    int _width = 0;
    int _height = 0;
    uint32_t _id = 0;
    Format _format = Format::RGBA8;
    std::string _name;
    mutable std::vector<uint8_t> _pixels;
};

}  // namespace vela
