// A sound's length read from its bytes: unreadable (negative) or a length a sound can have.
#include <cstdint>

#include "FuzzSupport.h"
#include "vela/audio/OggDuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const float seconds = vela::oggDurationSeconds(data, size);
    FUZZ_CHECK(seconds < 0.0f || (seconds > 0.0f && seconds <= 3600.0f));
    return 0;
}
