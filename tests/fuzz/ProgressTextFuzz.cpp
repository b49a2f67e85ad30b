// The deciphered progress text: whatever it holds, what is taken stays in range and writes back
// to a text that reads the same.
#include <cstdint>

#include "FuzzSupport.h"
#include "game/state/ProgressFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    progress::Fields fields = progress::newGameFields();
    std::string reason;
    if (!progress::parseText(text, fields, reason)) {
        FUZZ_CHECK(!reason.empty());
        return 0;
    }
    FUZZ_CHECK(fields.curLvlIdx >= 0 && fields.curLvlIdx < kLevelCount);
    FUZZ_CHECK(fields.lastLevelIdx >= 0 && fields.lastLevelIdx < kLevelCount);
    const std::string written = progress::formatText(fields);
    progress::Fields again = progress::newGameFields();
    FUZZ_CHECK(progress::parseText(written, again, reason));
    FUZZ_CHECK(progress::formatText(again) == written);
    return 0;
}
