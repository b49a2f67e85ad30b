// The host's progress cipher: format, authentication and base64.
#include "hosts/common/HostCipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lanes::host::base64Decode;
using lanes::host::base64Encode;
using lanes::host::decryptText;
using lanes::host::encryptText;

namespace {
// Encrypts and decrypts short texts with a 16-byte key and checks the layout both directions
// share: a 12-byte nonce, the ciphered text and a 16-byte tag, all in base64. Round trips show the
// two functions agree with each other, a fixed standard case shows they agree with other
// implementations, and altered copies show that decryptText gives no value instead of a wrong
// text. The base64 functions are also tested alone, since the altered copies are built with them.
const std::string kKey = "0123456789abcdef";
}

TEST(HostCipher, RoundTripsAnyTextWithoutNul) {
    std::string allBytes;
    // Starts at 1 to leave out NUL; the int counter can reach 256 and end the loop, which an
    // unsigned char could not.
    for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
    const std::string texts[] = {"", "0,0,0#1#0", allBytes, std::string(5000, 'z')};
    for (const std::string& text : texts) {
        auto cipher = encryptText(kKey, text);
        ASSERT_TRUE(cipher.has_value());
        // Base64 writes 4 characters for every 3 bytes begun, hence the + 2 before dividing. The
        // 9-character text gives 12 + 9 + 16 = 37 bytes, 13 groups and 52 characters; the empty
        // one still gives 40.
        EXPECT_EQ(cipher->find('\0'), std::string::npos);
        // nonce (12) + text + tag (16), in base64
        EXPECT_EQ(cipher->size(), (12 + text.size() + 16 + 2) / 3 * 4);
        auto plain = decryptText(kKey, *cipher);
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, text);
    }
}

// A published AES-128-GCM case (96-bit nonce, no associated data) in our layout: what any
// standard implementation wrote, the browser's included, must read back.
TEST(HostCipher, ReadsStandardAesGcm) {
    auto bytes = [](const char* hex) {
        std::string out;
        // Two hex digits make one byte, so "fe" becomes 254. Testing hex[i] first keeps hex[i + 1]
        // from being read past the end.
        for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
            out += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
        return out;
    };
    const std::string key = bytes("feffe9928665731c6d6a8f9467308308");
    const std::string plain = bytes(
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16a"
        "edf5aa0de"
        "657ba637b391aafd255");
    const std::string cipher =
        "yv66vvrO263eyviIQoMewiF3dCRLciG3hNDUnOOqIS8sAqTgNcF+"
        "IymsoS4h1RSyVGaTHH2PalqshKoFG6MLOWoKrJc9WOCRRz9ZhU1cKvMnzW"
        "SmLPNavSum+rQ=";
    auto read = decryptText(key, cipher);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, plain);
}

TEST(HostCipher, FreshNoncePerText) {
    auto a = encryptText(kKey, "same text");
    auto b = encryptText(kKey, "same text");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // 16 base64 characters hold exactly 12 bytes, so this compares the nonces and nothing of the
    // text.
    EXPECT_NE(a->substr(0, 16), b->substr(0, 16));  // the nonce leads
}

TEST(HostCipher, RefusesWhatItDidNotWrite) {
    const std::string cipher = *encryptText(kKey, "12,12,0#2,2,1");
    std::vector<unsigned char> raw = *base64Decode(cipher);
    // Flips one bit in a copy, so raw stays intact for the next case.
    auto flipped = [&](size_t at) {
        std::vector<unsigned char> copy = raw;
        copy[at] ^= 0x01;
        return base64Encode(copy);
    };
    // The 13-character text fills bytes 12 to 24 and the tag 25 to 40, so byte 14 is in the body
    // and the last byte in the tag. 27 bytes is one less than nonce and tag need with an empty
    // text.
    struct Case {
        const char* name;
        std::string key;
        std::string text;
    } cases[] = {
        {"wrong key", "0123456789abcdeF", cipher},
        {"short key", "0123456789abcde", cipher},
        {"altered nonce", kKey, flipped(0)},
        {"altered body", kKey, flipped(14)},
        {"altered tag", kKey, flipped(raw.size() - 1)},
        {"cut short", kKey, base64Encode(std::vector<unsigned char>(raw.begin(), raw.end() - 1))},
        {"shorter than nonce and tag", kKey,
         base64Encode(std::vector<unsigned char>(raw.begin(), raw.begin() + 27))},
        {"not base64", kKey, "*" + cipher.substr(1)},
        {"empty", kKey, ""},
    };
    for (const Case& c : cases) EXPECT_FALSE(decryptText(c.key, c.text).has_value()) << c.name;
    // Encrypting refuses a key of the wrong length too.
    EXPECT_FALSE(encryptText("short", "x").has_value());
}

TEST(HostCipher, Base64Table) {
    struct Case {
        std::string plain;
        std::string encoded;
    } cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(c.plain.begin(), c.plain.end());
        EXPECT_EQ(base64Encode(bytes), c.encoded);
        auto back = base64Decode(c.encoded);
        ASSERT_TRUE(back.has_value()) << c.encoded;
        EXPECT_EQ(*back, bytes);
    }
    // In order: a length that is no multiple of 4, too much padding, data after padding, a line
    // break, padding before a letter, and '-' from the URL alphabet.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm=v", "Zg-="}) {
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    }
}
