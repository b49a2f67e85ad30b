#include "hosts/web/WebAudioBackend.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "vela/audio/AudioEngine.h"
#include "vela/audio/OggDuration.h"

extern "C" {
// web_library.js
int lanes_web_audio_play(int handle, const char* path, int loop, float volume);
void lanes_web_audio_stop(int handle);
void lanes_web_audio_volume(int handle, float volume);
void lanes_web_audio_pause(int handle);
void lanes_web_audio_resume(int handle);
}

namespace lanes::web {

bool WebAudioBackend::play(int handle, const std::string& fullPath, bool loop, float volume) {
    if (!lanes_web_audio_play(handle, fullPath.c_str(), loop ? 1 : 0, volume)) return false;
    _paths[handle] = fullPath;
    return true;
}

void WebAudioBackend::stop(int handle) {
    lanes_web_audio_stop(handle);
    _paths.erase(handle);
}

void WebAudioBackend::setVolume(int handle, float volume) {
    lanes_web_audio_volume(handle, volume);
}

void WebAudioBackend::pause(int handle) {
    lanes_web_audio_pause(handle);
}

void WebAudioBackend::resume(int handle) {
    lanes_web_audio_resume(handle);
}

void WebAudioBackend::finished(int handle) {
    _paths.erase(handle);
    vela::AudioEngine::reportFinished(handle);
}

float WebAudioBackend::getDuration(int handle) const {
    auto found = _paths.find(handle);
    return found == _paths.end() ? -1.0f : durationOf(found->second);
}

// Read from the file's headers, so the length is known at once, before the browser has decoded it.
float WebAudioBackend::durationOf(const std::string& fullPath) const {
    auto known = _durations.find(fullPath);
    if (known != _durations.end()) return known->second;
    std::ifstream in(fullPath, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    const float seconds = vela::oggDurationSeconds(bytes.data(), bytes.size());
    _durations[fullPath] = seconds;
    return seconds;
}

}  // namespace lanes::web

// From web_library.js when a source has played to its end.
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_audio_finished(int handle) {
    if (auto* backend = dynamic_cast<lanes::web::WebAudioBackend*>(vela::AudioEngine::getBackend())) {
        backend->finished(handle);
    }
}
