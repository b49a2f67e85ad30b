#include "vela/audio/SilentAudioBackend.h"

#include <cstdio>
#include <vector>

#include "vela/audio/AudioEngine.h"
#include "vela/base/Log.h"

#define STB_VORBIS_HEADER_ONLY
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace vela {

float SilentAudioBackend::readOggDuration(const std::string& fullPath) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return -1.0f;
    std::vector<unsigned char> data;
    unsigned char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
    if (data.empty()) return -1.0f;
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data.data(), static_cast<int>(data.size()), &error, nullptr);
    if (!vorbis) return -1.0f;
    const float seconds = stb_vorbis_stream_length_in_seconds(vorbis);
    stb_vorbis_close(vorbis);
    return seconds > 0.0f ? seconds : -1.0f;
}

bool SilentAudioBackend::play(int handle, const std::string& fullPath, bool loop, float volume) {
    auto known = _durations.find(fullPath);
    float duration = known != _durations.end() ? known->second : readOggDuration(fullPath);
    if (duration < 0.0f) {
        log("vela: cannot read audio file %s", fullPath.c_str());
        return false;
    }
    _durations[fullPath] = duration;
    _voices[handle] = Voice{fullPath, duration, 0.0, volume, loop};
    return true;
}

void SilentAudioBackend::stop(int handle) {
    _voices.erase(handle);
}

void SilentAudioBackend::setVolume(int handle, float volume) {
    auto it = _voices.find(handle);
    if (it != _voices.end()) it->second.volume = volume;
}

void SilentAudioBackend::update(float dt) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        v.position += dt;
        if (v.loop) {
            while (v.duration > 0.0f && v.position >= v.duration) v.position -= v.duration;
            ++it;
        } else if (v.position + 1e-5 >= v.duration) {
            AudioEngine::reportFinished(it->first);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

float SilentAudioBackend::getDuration(int handle) const {
    auto it = _voices.find(handle);
    return it == _voices.end() ? -1.0f : it->second.duration;
}

}  // namespace vela
