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

// Enciphers and tags a zlib body under the header it is given, as it stands (the fuzz harness
// and the tests make containers that claim what they like).
std::vector<uint8_t> seal(uint32_t width, uint32_t height, const std::vector<uint8_t>& zlibBody,
                          const Key& key);

// Compresses (zlib) and enciphers an RGBA8 image.
std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, const Key& key);

// The largest side decode() accepts; a header claiming more is refused before anything is
// allocated for it.
constexpr uint32_t kMaxSide = 4096;

// Deciphers and decompresses. Returns false (and fills error, never mentioning the key)
// for a wrong key, a truncated or corrupt file.
bool decode(const std::vector<uint8_t>& file, const Key& key, std::vector<uint8_t>& rgba, int& width,
            int& height, std::string& error);

}  // namespace vela::atlas
