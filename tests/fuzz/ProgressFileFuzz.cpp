// The progress file through the real host cipher. The first byte picks the path: the bytes as a
// file on disk (as a damaged or planted file is), or the bytes as a plain text that is
// enciphered, stored and read back (so the fuzzer reaches the parser through the right key).
// A wrong key never deciphers anything.
#include <cstdint>

#include "FuzzSupport.h"
#include "game/state/ProgressFile.h"
#include "hosts/common/HostCipher.h"

namespace {
const std::string kRightKey = LANES_PROGRESS_KEY;
const std::string kWrongKey = "0123456789abcdef";

void readText(const std::string& plain) {
    progress::Fields fields = progress::newGameFields();
    std::string error;
    if (progress::parseText(plain, fields, error)) {
        FUZZ_CHECK(fields.curLvlIdx >= 0 && fields.curLvlIdx < kLevelCount);
        FUZZ_CHECK(fields.lastLevelIdx >= 0 && fields.lastLevelIdx < kLevelCount);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool asFile = data[0] & 1;
    const std::vector<uint8_t> rest(data + 1, data + size);
    std::string cipherText, error;
    if (asFile) {
        if (!progress::decodeFile(rest, cipherText, error)) return 0;
        FUZZ_CHECK(progress::encodeFile(cipherText).size() == 4 * (cipherText.size() + 1));
        if (auto plain = lanes::host::decryptText(kRightKey, cipherText)) readText(*plain);
        FUZZ_CHECK(!lanes::host::decryptText(kWrongKey, cipherText) || cipherText.empty());
        return 0;
    }
    const std::string plain(rest.begin(), rest.end());
    if (plain.find('\0') != std::string::npos) return 0;  // a host text never holds one
    const auto sealed = lanes::host::encryptText(kRightKey, plain);
    FUZZ_CHECK(sealed.has_value());
    const std::vector<uint8_t> file = progress::encodeFile(*sealed);
    FUZZ_CHECK(progress::decodeFile(file, cipherText, error));
    FUZZ_CHECK(cipherText == *sealed);
    const auto opened = lanes::host::decryptText(kRightKey, cipherText);
    FUZZ_CHECK(opened && *opened == plain);
    FUZZ_CHECK(!lanes::host::decryptText(kWrongKey, cipherText));
    readText(*opened);
    return 0;
}
