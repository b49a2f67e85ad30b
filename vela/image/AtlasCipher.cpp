// The enciphered atlas container.
//
// Byte layout, all integers little-endian:
//   0   4  magic "LTA1"
//   4   4  width in pixels
//   8   4  height in pixels
//   12  8  nonce
//   20  4  n, the length of the enciphered body
//   24  n  body: the zlib stream of width * height * 4 RGBA8 bytes, XORed with a keystream
//   24+n 8 tag: SipHash-2-4 over bytes [0, 24+n), so a wrong key or a damaged file is refused
//          before anything is deciphered or inflated.
//
// Keystream: ChaCha20 with the 128-bit key (the four parts as the four key words, repeated, under
// the "expand 16-byte k" constants), a 64-bit block counter and the 64-bit nonce. Block 0 is not
// used for the body: its first 16 bytes are the tag key. The nonce is itself a SipHash of the
// header fields and the compressed bytes under a key taken from the keystream of a nonce that is
// never used for a body (all ones), so the same image and key always give the same file and
// builds stay reproducible.
#include "vela/image/AtlasCipher.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vela::atlas {

namespace {

constexpr uint8_t kMagic[4] = {'L', 'T', 'A', '1'};
constexpr size_t kHeaderSize = 24;
constexpr size_t kTagSize = 8;
constexpr uint64_t kReservedNonce = ~uint64_t{0};
// Deflate never packs more than 1032 bytes into one; a body that would have to do better lies.
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t rotl32(uint32_t v, int c) {
    return (v << c) | (v >> (32 - c));
}
uint64_t rotl64(uint64_t v, int c) {
    return (v << c) | (v >> (64 - c));
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint64_t get64(const uint8_t* p) {
    return uint64_t{get32(p)} | uint64_t{get32(p + 4)} << 32;
}

void quarterRound(uint32_t* x, int a, int b, int c, int d) {
    x[a] += x[b];
    x[d] = rotl32(x[d] ^ x[a], 16);
    x[c] += x[d];
    x[b] = rotl32(x[b] ^ x[c], 12);
    x[a] += x[b];
    x[d] = rotl32(x[d] ^ x[a], 8);
    x[c] += x[d];
    x[b] = rotl32(x[b] ^ x[c], 7);
}

void chachaBlock(const Key& key, uint64_t counter, uint64_t nonce, uint8_t out[64]) {
    uint32_t s[16] = {0x61707865,
                      0x3120646e,
                      0x79622d36,
                      0x6b206574,
                      key.part[0],
                      key.part[1],
                      key.part[2],
                      key.part[3],
                      key.part[0],
                      key.part[1],
                      key.part[2],
                      key.part[3],
                      static_cast<uint32_t>(counter),
                      static_cast<uint32_t>(counter >> 32),
                      static_cast<uint32_t>(nonce),
                      static_cast<uint32_t>(nonce >> 32)};
    uint32_t x[16];
    std::memcpy(x, s, sizeof x);
    for (int i = 0; i < 10; ++i) {
        quarterRound(x, 0, 4, 8, 12);
        quarterRound(x, 1, 5, 9, 13);
        quarterRound(x, 2, 6, 10, 14);
        quarterRound(x, 3, 7, 11, 15);
        quarterRound(x, 0, 5, 10, 15);
        quarterRound(x, 1, 6, 11, 12);
        quarterRound(x, 2, 7, 8, 13);
        quarterRound(x, 3, 4, 9, 14);
    }
    for (int i = 0; i < 16; ++i) put32(out + 4 * i, x[i] + s[i]);
}

// XORs data with the keystream from block 1 on (block 0 holds the tag key).
void applyKeystream(const Key& key, uint64_t nonce, uint8_t* data, size_t size) {
    uint8_t block[64];
    uint64_t counter = 1;
    for (size_t off = 0; off < size; off += 64, ++counter) {
        chachaBlock(key, counter, nonce, block);
        const size_t n = size - off < 64 ? size - off : 64;
        for (size_t i = 0; i < n; ++i) data[off + i] ^= block[i];
    }
}

struct SipKey {
    uint64_t k0, k1;
};

SipKey sipKeyFrom(const uint8_t block[64]) {
    return {get64(block), get64(block + 8)};
}

void sipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
    v0 += v1;
    v1 = rotl64(v1, 13);
    v1 ^= v0;
    v0 = rotl64(v0, 32);
    v2 += v3;
    v3 = rotl64(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl64(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl64(v1, 17);
    v1 ^= v2;
    v2 = rotl64(v2, 32);
}

uint64_t sipHash(const SipKey& k, const uint8_t* data, size_t size) {
    uint64_t v0 = 0x736f6d6570736575ULL ^ k.k0;
    uint64_t v1 = 0x646f72616e646f6dULL ^ k.k1;
    uint64_t v2 = 0x6c7967656e657261ULL ^ k.k0;
    uint64_t v3 = 0x7465646279746573ULL ^ k.k1;
    const size_t whole = size - size % 8;
    for (size_t i = 0; i < whole; i += 8) {
        const uint64_t m = get64(data + i);
        v3 ^= m;
        sipRound(v0, v1, v2, v3);
        sipRound(v0, v1, v2, v3);
        v0 ^= m;
    }
    uint64_t last = uint64_t{static_cast<uint8_t>(size)} << 56;
    for (size_t i = 0; i < size % 8; ++i) last |= uint64_t{data[whole + i]} << (8 * i);
    v3 ^= last;
    sipRound(v0, v1, v2, v3);
    sipRound(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) sipRound(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

uint64_t tagOf(const Key& key, uint64_t nonce, const uint8_t* data, size_t size) {
    uint8_t block[64];
    chachaBlock(key, 0, nonce, block);
    return sipHash(sipKeyFrom(block), data, size);
}

void fail(std::string& error, const char* why) {
    error = why;
}

}  // namespace

std::vector<uint8_t> seal(uint32_t width, uint32_t height, const std::vector<uint8_t>& zlibBody,
                          const Key& key) {
    std::vector<uint8_t> file(kHeaderSize + zlibBody.size() + kTagSize);
    uint8_t* h = file.data();
    std::memcpy(h, kMagic, 4);
    put32(h + 4, width);
    put32(h + 8, height);
    put64(h + 12, 0);
    put32(h + 20, static_cast<uint32_t>(zlibBody.size()));
    std::copy(zlibBody.begin(), zlibBody.end(), file.begin() + kHeaderSize);
    const size_t bodySize = zlibBody.size();

    uint8_t block[64];
    chachaBlock(key, 0, kReservedNonce, block);
    uint64_t nonce = sipHash(sipKeyFrom(block), h, kHeaderSize + bodySize);
    if (nonce == kReservedNonce) nonce ^= 1;
    put64(h + 12, nonce);

    applyKeystream(key, nonce, h + kHeaderSize, bodySize);
    put64(h + kHeaderSize + bodySize, tagOf(key, nonce, h, kHeaderSize + bodySize));
    return file;
}

std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, const Key& key) {
    if (!rgba || width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxSide ||
        static_cast<uint32_t>(height) > kMaxSide)
        return {};
    const uLong rawSize = static_cast<uLong>(width) * static_cast<uLong>(height) * 4;
    uLongf bodySize = compressBound(rawSize);
    std::vector<uint8_t> body(bodySize);
    if (compress2(body.data(), &bodySize, rgba, rawSize, Z_BEST_COMPRESSION) != Z_OK) return {};
    body.resize(bodySize);
    return seal(static_cast<uint32_t>(width), static_cast<uint32_t>(height), body, key);
}

bool decode(const std::vector<uint8_t>& file, const Key& key, std::vector<uint8_t>& rgba, int& width,
            int& height, std::string& error) {
    if (file.size() < kHeaderSize + kTagSize) {
        fail(error, "atlas file is truncated");
        return false;
    }
    const uint8_t* h = file.data();
    if (std::memcmp(h, kMagic, 4) != 0) {
        fail(error, "not an atlas file");
        return false;
    }
    const uint32_t w = get32(h + 4);
    const uint32_t ht = get32(h + 8);
    const uint64_t nonce = get64(h + 12);
    const uint32_t bodySize = get32(h + 20);
    if (bodySize != file.size() - kHeaderSize - kTagSize) {
        fail(error, "atlas file is truncated or has trailing bytes");
        return false;
    }
    // The size is checked first, before the tag is even computed: a header is refused at once.
    if (w == 0 || ht == 0 || w > kMaxSide || ht > kMaxSide ||
        uint64_t{w} * ht * 4 > (uint64_t{bodySize} + 1) * kMaxInflateRatio) {
        fail(error, "atlas file has an impossible image size");
        return false;
    }
    // Compare the whole tag without an early exit, so timing says nothing about the key.
    const uint64_t expected = tagOf(key, nonce, h, kHeaderSize + bodySize);
    const uint64_t stored = get64(h + kHeaderSize + bodySize);
    if ((expected ^ stored) != 0) {
        fail(error, "atlas file refused: it was not made with this key, or it is damaged");
        return false;
    }
    std::vector<uint8_t> body(h + kHeaderSize, h + kHeaderSize + bodySize);
    applyKeystream(key, nonce, body.data(), body.size());
    const uLong rawSize = static_cast<uLong>(w) * ht * 4;
    // Inflated into memory that is not cleared first: clearing megabytes costs the browser build
    // several times what inflating them does.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[rawSize]);
    uLongf got = rawSize;
    if (uncompress(pixels.get(), &got, body.data(), bodySize) != Z_OK || got != rawSize) {
        fail(error, "atlas image data is corrupt");
        return false;
    }
    rgba.assign(pixels.get(), pixels.get() + rawSize);
    width = static_cast<int>(w);
    height = static_cast<int>(ht);
    return true;
}

}  // namespace vela::atlas
