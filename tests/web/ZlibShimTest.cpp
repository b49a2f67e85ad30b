// The browser build's zlib calls: what the shim writes the real zlib reads, and what the real zlib
// writes the shim reads, at sizes around the stored block's limit; damage is refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

// The shim's functions under the names the build gives them here.
extern "C" {
// C linkage carries no parameter types, so the linker won't notice if these declarations drift
// from the shim's definitions.
uLong shim_compressBound(uLong sourceLen);
int shim_compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);
int shim_uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
}

namespace {

// Seeding with the size gives the same bytes on every run. For a size of 1000, bytes 0 to 96 are
// 0, 97 to 290 are noise and 291 to 387 are 3.
std::vector<Bytef> sample(size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::vector<Bytef> bytes(size);
    // Runs and noise, like image rows.
    for (size_t i = 0; i < size; ++i) bytes[i] = (i / 97) % 3 == 0 ? Bytef(i / 97) : Bytef(random());
    return bytes;
}

// A stored block's length field has 16 bits, so 65535 bytes fit in one block, 65536 need a second
// and 300000 need five.
const size_t kSizes[] = {0, 1, 1000, 65535, 65536, 65537, 300000};

TEST(ZlibShimTest, WhatTheShimWritesZlibReads) {
    for (size_t size : kSizes) {
        const std::vector<Bytef> plain = sample(size);
        // Goes in as the buffer's capacity and comes back as the number of bytes written.
        uLongf packedSize = shim_compressBound(size);
        std::vector<Bytef> packed(packedSize);
        ASSERT_EQ(shim_compress2(packed.data(), &packedSize, plain.data(), size, 9), Z_OK) << size;
        EXPECT_LE(packedSize, shim_compressBound(size));
        // The spare byte lets output that is one too long show up in the comparison, and gives
        // size 0 a real buffer.
        std::vector<Bytef> back(size + 1);
        uLongf backSize = back.size();
        ASSERT_EQ(::uncompress(back.data(), &backSize, packed.data(), packedSize), Z_OK) << size;
        back.resize(backSize);
        EXPECT_EQ(back, plain) << size;
    }
}

TEST(ZlibShimTest, WhatZlibWritesTheShimReads) {
    for (size_t size : kSizes) {
        const std::vector<Bytef> plain = sample(size);
        uLongf packedSize = ::compressBound(size);
        std::vector<Bytef> packed(packedSize);
        ASSERT_EQ(::compress2(packed.data(), &packedSize, plain.data(), size, Z_BEST_COMPRESSION), Z_OK);
        std::vector<Bytef> back(size);
        uLongf backSize = back.size();
        ASSERT_EQ(shim_uncompress(back.data(), &backSize, packed.data(), packedSize), Z_OK) << size;
        // back keeps its full length whatever was written, so the reported size needs its own
        // check.
        EXPECT_EQ(backSize, size);
        EXPECT_EQ(back, plain) << size;
    }
}

TEST(ZlibShimTest, RefusesTooSmallBuffersAndBrokenStreams) {
    const std::vector<Bytef> plain = sample(5000);
    // One byte under the bound must already be refused, even if the data might fit. The vector
    // itself has the full size.
    uLongf small = shim_compressBound(plain.size()) - 1;
    std::vector<Bytef> packed(small + 1);
    EXPECT_NE(shim_compress2(packed.data(), &small, plain.data(), plain.size(), 9), Z_OK);

    uLongf packedSize = ::compressBound(plain.size());
    packed.resize(packedSize);
    ASSERT_EQ(::compress2(packed.data(), &packedSize, plain.data(), plain.size(), 9), Z_OK);
    std::vector<Bytef> back(plain.size() - 1);
    uLongf backSize = back.size();
    EXPECT_NE(shim_uncompress(back.data(), &backSize, packed.data(), packedSize), Z_OK) << "output too small";

    std::vector<Bytef> header = packed;
    // The low four bits of the first byte name the method, and deflate is 8.
    header[0] = 0x00;  // not a zlib header
    back.resize(plain.size());
    // The call before may have changed backSize, so the capacity is set again.
    backSize = back.size();
    EXPECT_NE(shim_uncompress(back.data(), &backSize, header.data(), packedSize), Z_OK);
    backSize = back.size();
    EXPECT_NE(shim_uncompress(back.data(), &backSize, packed.data(), packedSize / 2), Z_OK) << "cut short";
}

}  // namespace
