// The endless run's file: whatever reads gives a level from 1 and a flag, and writes back to the
// same text; whatever does not leaves the fields as they were and says why.
#include <cstdint>

#include "FuzzSupport.h"
#include "game/state/EndlessFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    endless::Fields fields;
    fields.level = 77;
    std::string reason;
    if (!endless::parseText(text, fields, reason)) {
        FUZZ_CHECK(!reason.empty());
        FUZZ_CHECK(fields.level == 77 && !fields.lastPlayed);
        return 0;
    }
    FUZZ_CHECK(fields.level >= 1 && fields.level <= endless::kMaxLevel);
    FUZZ_CHECK(endless::formatText(fields) == text);  // one way to write each state
    endless::Fields other;
    FUZZ_CHECK(endless::merged(fields, other).level == fields.level);
    return 0;
}
