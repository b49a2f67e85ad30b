// Through libvorbisfile, the reference reader (fuzzed upstream): it only parses the headers and
// seeks to the last page for the length, so nothing of the sound is decoded here.
#include "vela/audio/OggDuration.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vela {

namespace {

// No sound of ours lasts anywhere near this; a stream that claims more is not one we made.
constexpr double kLongestSound = 60.0 * 60.0;

struct Memory {
    const unsigned char* data;
    size_t size;
    size_t at;
};

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (m->size - m->at) / size);
    std::memcpy(out, m->data + m->at, items * size);
    m->at += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m->at);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(m->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->size)) return -1;
    m->at = static_cast<size_t>(to);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->at);
}

}  // namespace

float oggDurationSeconds(const unsigned char* data, size_t size) {
    if (!data || size == 0 || size > (size_t{1} << 30)) return -1.0f;
    Memory memory{data, size, 0};
    const ov_callbacks callbacks = {readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File file;
    // ov_open_callbacks cleans up after itself when it fails.
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) return -1.0f;
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > kLongestSound) return -1.0f;
    return static_cast<float>(seconds);
}

}  // namespace vela
