/*
 * Passes the engine's sound calls to JavaScript functions under the same integer handle and
 * remembers which handles may still be playing. play adds an entry; stop and finished remove it.
 * The end of a sound travels the other way, from JavaScript through lanes_web_audio_finished to
 * finished and on to the AudioEngine.
 */
#include "hosts/web/WebAudioBackend.h"

#include <emscripten.h>

#include "vela/audio/AudioEngine.h"

extern "C" {
// web_library.js
int lanes_web_audio_play(int handle, const char* path, int loop, float volume);
void lanes_web_audio_stop(int handle);
void lanes_web_audio_volume(int handle, float volume);
void lanes_web_audio_pause(int handle);
void lanes_web_audio_resume(int handle);
float lanes_web_audio_duration(int handle);
}

namespace lanes::web {

bool WebAudioBackend::play(int handle, const std::string& fullPath, bool loop, float volume) {
    if (!lanes_web_audio_play(handle, fullPath.c_str(), loop ? 1 : 0, volume)) return false;
    // Recorded only once JavaScript has accepted the sound, so a refused play adds no entry.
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
    // Erased before the report, so getDuration already answers -1 for this handle when the engine
    // hears of the end.
    _paths.erase(handle);
    vela::AudioEngine::reportFinished(handle);
}

// The browser's own decoder measures it: unknown (negative) until the sound has been decoded.
float WebAudioBackend::getDuration(int handle) const {
    return _paths.count(handle) ? lanes_web_audio_duration(handle) : -1.0f;
}

}  // namespace lanes::web

// From web_library.js when a source has played to its end.
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_audio_finished(int handle) {
    // The cast gives null when no backend or one of another type is set, and the call is then
    // dropped.
    if (auto* backend = dynamic_cast<lanes::web::WebAudioBackend*>(vela::AudioEngine::getBackend())) {
        backend->finished(handle);
    }
}
