// The enciphered texture atlas container ("*.pvr.ccz" files of the tile sheet).
// Our own format; see AtlasCipher.cpp for the byte layout. The key is 128 bits,
// handed over in four 32-bit parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vela::atlas {

struct Key {
    uint32_t part[4];
};

// Compresses (zlib) and enciphers an RGBA8 image.
std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, const Key& key);

// Deciphers and decompresses. Returns false (and fills error, never mentioning the key)
// for a wrong key, a truncated or corrupt file.
bool decode(const std::vector<uint8_t>& file, const Key& key, std::vector<uint8_t>& rgba, int& width,
            int& height, std::string* error);

}  // namespace vela::atlas
