/*
 * Turns raw pixels into autoreleased textures and picks the storage format from their content.
 * RGBA input is tested for grey, premultiplied in place and, when grey, packed to two bytes a
 * pixel; coverage bytes go through as they are. Both routes end in make, which fixes the buffer's
 * size and assigns the id.
 */
#include "vela/render/Texture2D.h"

namespace vela {

namespace {
// The first id is 1, leaving 0 as the field's unset default.
uint32_t nextId() {
    static uint32_t id = 0;
    return ++id;
}

// Adding 127 before dividing rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100, and
// alpha 255 leaves a value unchanged.
void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        rgba[i + 0] = static_cast<uint8_t>((rgba[i + 0] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
}

bool isGrey(const std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] != rgba[i + 1] || rgba[i] != rgba[i + 2]) return false;
    }
    return true;
}

// Grey and alpha moved to the front in place, the rest given back.
void toGreyAlpha(std::vector<uint8_t>& rgba) {
    // Must run front to back: pixel p is written at 2p and 2p + 1, never past its own source at 4p
    // and 4p + 3, so no unread pixel is overwritten.
    const size_t pixels = rgba.size() / 4;
    for (size_t p = 0; p < pixels; ++p) {
        rgba[p * 2] = rgba[p * 4];
        rgba[p * 2 + 1] = rgba[p * 4 + 3];
    }
    rgba.resize(pixels * 2);
    rgba.shrink_to_fit();
}
}  // namespace

Texture2D* Texture2D::make(std::vector<uint8_t>&& pixels, int width, int height, Format format,
                           const std::string& name) {
    auto* texture = new Texture2D();
    texture->_width = width;
    texture->_height = height;
    texture->_id = nextId();
    texture->_format = format;
    texture->_name = name;
    texture->_pixels = std::move(pixels);
    // Pads a short buffer with zeros and cuts a long one. The format must be set before this,
    // since getBytesPerPixel reads it.
    texture->_pixels.resize(static_cast<size_t>(width) * height *
                            static_cast<size_t>(texture->getBytesPerPixel()));
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithAlpha(std::vector<uint8_t>&& alpha, int width, int height,
                                      const std::string& name) {
    return make(std::move(alpha), width, height, Format::A8, name);
}

Texture2D* Texture2D::createWithRGBA(const uint8_t* rgba, int width, int height, const std::string& name) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    return createWithRGBA(std::vector<uint8_t>(rgba, rgba + (rgba ? bytes : 0)), width, height, name);
}

Texture2D* Texture2D::createWithRGBA(std::vector<uint8_t>&& rgba, int width, int height,
                                     const std::string& name) {
    // Premultiplying leaves a grey pixel grey.
    const bool grey = isGrey(rgba);
    premultiply(rgba);
    if (!grey) return make(std::move(rgba), width, height, Format::RGBA8, name);
    // toGreyAlpha counts pixels from the buffer's size, so that is made exact first. A null source
    // arrives as an empty buffer, passes as grey and ends up fully transparent.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    toGreyAlpha(rgba);
    return make(std::move(rgba), width, height, Format::LA8, name);
}

void Texture2D::releasePixels() const {
    // clear() would keep the capacity; swapping with an empty vector gives the memory up.
    std::vector<uint8_t>().swap(_pixels);
}

}  // namespace vela
