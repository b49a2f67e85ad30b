/*
 * Simulates playback by advancing a position per voice with the frame time, without producing
 * sound. play looks up the file's length and adds a voice; update moves the voices on and reports
 * those that reach their length to AudioEngine, which delivers the ends later in its own update.
 * Nothing here is locked, so the calls belong on one thread.
 */
#include "vela/audio/SilentAudioBackend.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "vela/audio/AudioEngine.h"
#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"

#include "vela/audio/OggDuration.h"

namespace vela {

float SilentAudioBackend::readOggDuration(const std::string& fullPath) {
    std::vector<uint8_t> data;
    if (!FileUtils::readFile(fullPath, data)) return -1.0f;
    return oggDurationSeconds(data.data(), data.size());
}

bool SilentAudioBackend::play(int handle, const std::string& fullPath, bool loop, float volume) {
    auto known = _durations.find(fullPath);
    const bool firstTime = known == _durations.end();
    const float duration = firstTime ? readOggDuration(fullPath) : known->second;
    // Failures are stored as well, as a negative length, so an unreadable file is neither read nor
    // logged a second time.
    _durations[fullPath] = duration;
    if (duration < 0.0f) {
        // Once per file: that sound stays silent, the rest of the game plays on.
        if (firstTime) log("vela: cannot read audio file %s", fullPath.c_str());
        return false;
    }
    _voices[handle] = Voice{fullPath, duration, 0.0, volume, loop, false};
    return true;
}

void SilentAudioBackend::stop(int handle) {
    _voices.erase(handle);
}

void SilentAudioBackend::setVolume(int handle, float volume) {
    auto it = _voices.find(handle);
    if (it != _voices.end()) it->second.volume = volume;
}

void SilentAudioBackend::pause(int handle) {
    auto it = _voices.find(handle);
    if (it != _voices.end()) it->second.paused = true;
}

void SilentAudioBackend::resume(int handle) {
    auto it = _voices.find(handle);
    if (it != _voices.end()) it->second.paused = false;
}

void SilentAudioBackend::update(float dt) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        v.position += dt;
        // The overshoot carries into the next round: a 1.5 s loop at 1.4 that advances 0.2 goes on
        // from 0.1. The check for a positive duration keeps a zero length from looping forever.
        if (v.loop) {
            while (v.duration > 0.0f && v.position >= v.duration) v.position -= v.duration;
            ++it;
        } else if (v.position + 1e-5 >= v.duration) {
            // Reached up to 1e-5 s early, because summed frame times can fall just short: 0.999995
            // counts as the end of a 1 s sound. Finish callbacks run later, outside this loop over
            // the voices.
            AudioEngine::reportFinished(it->first);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

double SilentAudioBackend::getSecondsToNextFinish() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& entry : _voices) {
        const Voice& v = entry.second;
        // A voice of 2.0 s at 1.5 gives 0.5. Paused and looping voices have no end to wait for,
        // and the clamp keeps a rounded position past the end from giving a negative time.
        if (!v.paused && !v.loop) soonest = std::min(soonest, std::max(0.0, v.duration - v.position));
    }
    return soonest;
}

float SilentAudioBackend::getDuration(int handle) const {
    auto it = _voices.find(handle);
    return it == _voices.end() ? -1.0f : it->second.duration;
}

}  // namespace vela
