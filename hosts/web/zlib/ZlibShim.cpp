/*
 * Provides three zlib functions without zlib itself. compress2 wraps the input in stored,
 * uncompressed deflate blocks, so its output is larger than its input; uncompress hands the stream
 * to the inflater in stb_image.
 */
#include "zlib.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_JPEG
#define STBI_NO_BMP
#define STBI_NO_PSD
#define STBI_NO_TGA
#define STBI_NO_GIF
#define STBI_NO_HDR
#define STBI_NO_PIC
#define STBI_NO_PNM
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// A stored block gives its length in 16 bits, so this is the most one can hold.
constexpr uLong kStoredBlock = 65535;

// Reducing at each step keeps both sums below 65521, so each fits 16 bits. For the single byte 97
// both end at 98, giving 0x00620062.
unsigned long adler32(const Bytef* data, uLong size) {
    unsigned long a = 1, b = 0;
    for (uLong i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

extern "C" {

uLong compressBound(uLong sourceLen) {
    // Five bytes of header per block, plus two for the stream header and four for the checksum:
    // empty input needs 11.
    return sourceLen + 5 * (sourceLen / kStoredBlock + 1) + 6;
}

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int /*level*/) {
    if (*destLen < compressBound(sourceLen)) return Z_BUF_ERROR;
    Bytef* out = dest;
    *out++ = 0x78;  // deflate, 32K window
    *out++ = 0x01;  // no dictionary, fastest; 0x7801 is a multiple of 31
    uLong done = 0;
    // The body runs once even for empty input, because the stream needs a block marked last.
    // Length and complement go low byte first: 3 is written 03 00 FC FF.
    do {
        const uLong n = sourceLen - done < kStoredBlock ? sourceLen - done : kStoredBlock;
        const bool last = done + n == sourceLen;
        *out++ = last ? 1 : 0;
        *out++ = static_cast<Bytef>(n & 0xff);
        *out++ = static_cast<Bytef>(n >> 8);
        *out++ = static_cast<Bytef>(~n & 0xff);
        *out++ = static_cast<Bytef>((~n >> 8) & 0xff);
        if (n > 0) std::memcpy(out, source + done, n);
        out += n;
        done += n;
    } while (done < sourceLen);
    const unsigned long check = adler32(source, sourceLen);
    // The checksum goes high byte first, unlike the block lengths.
    for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<Bytef>(check >> shift);
    *destLen = static_cast<uLongf>(out - dest);
    return Z_OK;
}

int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    // stb takes its sizes as int, so larger ones are refused before the casts below.
    if (*destLen > INT_MAX || sourceLen > INT_MAX) return Z_BUF_ERROR;
    char spare = 0;  // stb copies even nothing into its buffer, which must then still exist
    char* out = *destLen > 0 ? reinterpret_cast<char*>(dest) : &spare;
    const int got = stbi_zlib_decode_buffer(
        out, static_cast<int>(*destLen), reinterpret_cast<const char*>(source), static_cast<int>(sourceLen));
    if (got < 0) return Z_DATA_ERROR;
    *destLen = static_cast<uLongf>(got);
    return Z_OK;
}

}  // extern "C"
