// A sound's length read from its bytes: unreadable (negative) or a length a sound can have.
//
// What this reaches: our side of the reading, the memory callbacks that feed the decoder and the
// checks on what it answers. The decoder itself is Debian's libvorbisfile, a shared library built
// without the fuzzer's instrumentation, so the fuzzer sees none of its branches and cannot steer
// into them: mutations are guided by our few edges only, and its parsing is exercised only as far
// as random changes to the real sounds of the seed corpus happen to go. The decoder is fuzzed
// where it is made; what this harness guards is that no answer of it, for any bytes, crashes us,
// leaks, or gives a length outside what a sound can have.
#include <cstdint>

#include "FuzzSupport.h"
#include "vela/audio/OggDuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const float seconds = vela::oggDurationSeconds(data, size);
    FUZZ_CHECK(seconds < 0.0f || (seconds > 0.0f && seconds <= 3600.0f));
    return 0;
}
