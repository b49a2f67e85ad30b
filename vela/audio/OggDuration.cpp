// stb_vorbis has no private-linkage switch, so it lives alone in this file: only programs that
// use the silent backend pull it in, and others may carry their own copy.
#include "vela/audio/OggDuration.h"

#include <climits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace vela {

float oggDurationSeconds(const unsigned char* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return -1.0f;
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (!vorbis) return -1.0f;
    const float seconds = stb_vorbis_stream_length_in_seconds(vorbis);
    stb_vorbis_close(vorbis);
    return seconds > 0.0f ? seconds : -1.0f;
}

}  // namespace vela
