/*
 * Plays sounds through a replaceable backend and keeps one map entry per live handle. play2d
 * starts the backend first and records the sound only on success; from then on the map decides
 * whether a handle is live. Ends travel a separate path: reportFinished queues a handle under
 * finishedMutex from any thread, and update takes the queue over on the main thread, where
 * callbacks run. The map itself has no lock, so reportFinished must not touch it.
 */
#include "vela/audio/AudioEngine.h"

#include <algorithm>
#include <limits>

#include "vela/audio/AudioBackend.h"
#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"

namespace vela {

namespace {
AudioBackend* backend = nullptr;
// Counts up and is not set back by reset or setBackend, so a late end for an old handle cannot
// match a newer sound. A play the backend refuses uses up its number too.
int nextHandle = 0;
std::mutex finishedMutex;
std::vector<int> finishedQueue;  // filled by the backend, from any thread
std::vector<int> finishedBatch;  // drained on the main thread
std::function<void()> finishNotifier;
}  // namespace

std::map<int, AudioEngine::Sound>& AudioEngine::sounds() {
    static auto* all = new std::map<int, Sound>();  // never destroyed
    return *all;
}

void AudioEngine::setBackend(AudioBackend* newBackend) {
    if (backend && backend != newBackend)
        for (const auto& [handle, sound] : sounds()) backend->stop(handle);
    // Forgetting the sounds here also drops their finish callbacks uncalled, since update ignores
    // handles it cannot find.
    sounds().clear();
    backend = newBackend;
}

AudioBackend* AudioEngine::getBackend() {
    return backend;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (file.empty()) return INVALID_AUDIO_ID;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("vela: audio file not found: %s", file.c_str());
        return INVALID_AUDIO_ID;
    }
    if (!backend) return INVALID_AUDIO_ID;
    volume = std::clamp(volume, 0.0f, 1.0f);
    const int handle = nextHandle++;
    if (!backend->play(handle, path, loop, volume)) return INVALID_AUDIO_ID;
    // Recorded only after the backend has accepted the handle. An end reported from inside play is
    // not lost: it waits in the queue until update, when this entry exists.
    sounds()[handle] = Sound{file, volume, loop, FinishCallback(), false, false};
    return handle;
}

void AudioEngine::stop(int handle) {
    auto it = sounds().find(handle);
    if (it == sounds().end()) return;
    sounds().erase(it);
    if (backend) backend->stop(handle);
}

void AudioEngine::stopAll() {
    // The handles are copied first because stop erases from the map, which would invalidate the
    // iterator of a loop running over it.
    std::vector<int> handles;
    for (const auto& [handle, sound] : sounds()) handles.push_back(handle);
    for (int handle : handles) stop(handle);
}

void AudioEngine::pause(int handle) {
    auto it = sounds().find(handle);
    if (it == sounds().end() || it->second.paused) return;
    it->second.paused = true;
    if (backend) backend->pause(handle);
}

void AudioEngine::resume(int handle) {
    auto it = sounds().find(handle);
    if (it == sounds().end() || !it->second.paused) return;
    it->second.paused = false;
    // The voice has already ended in the backend, so there is nothing to resume there. Queuing the
    // handle again, with paused now false, lets the next update run the callback and erase the
    // sound.
    if (it->second.endedWhilePaused) {
        reportFinished(handle);  // delivered by the next update, like any other end
    } else if (backend) {
        backend->resume(handle);
    }
}

bool AudioEngine::isPaused(int handle) {
    auto it = sounds().find(handle);
    return it != sounds().end() && it->second.paused;
}

void AudioEngine::setVolume(int handle, float volume) {
    auto it = sounds().find(handle);
    if (it == sounds().end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    if (backend) backend->setVolume(handle, it->second.volume);
}

float AudioEngine::getVolume(int handle) {
    auto it = sounds().find(handle);
    return it == sounds().end() ? 0.0f : it->second.volume;
}

bool AudioEngine::isLoop(int handle) {
    auto it = sounds().find(handle);
    return it != sounds().end() && it->second.loop;
}

bool AudioEngine::isPlaying(int handle) {
    return sounds().count(handle) != 0;
}

float AudioEngine::getDuration(int handle) {
    if (!isPlaying(handle) || !backend) return -1.0f;
    return backend->getDuration(handle);
}

void AudioEngine::setFinishCallback(int handle, FinishCallback callback) {
    auto it = sounds().find(handle);
    if (it != sounds().end()) it->second.callback = std::move(callback);
}

void AudioEngine::reportFinished(int handle) {
    // The notifier is copied under the lock but called after it is released. It may therefore call
    // hasFinishWaiting or setFinishNotifier, which take the same non-recursive mutex and would
    // otherwise deadlock.
    std::function<void()> notify;
    {
        std::lock_guard<std::mutex> lock(finishedMutex);
        finishedQueue.push_back(handle);
        notify = finishNotifier;
    }
    if (notify) notify();
}

bool AudioEngine::hasFinishWaiting() {
    std::lock_guard<std::mutex> lock(finishedMutex);
    return !finishedQueue.empty();
}

double AudioEngine::getSecondsToNextFinish() {
    return backend ? backend->getSecondsToNextFinish() : std::numeric_limits<double>::infinity();
}

void AudioEngine::setFinishNotifier(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(finishedMutex);
    finishNotifier = std::move(notify);
}

void AudioEngine::update(float dt) {
    // Runs before the queue is read, so ends the backend reports in this call are delivered in the
    // same update. It must also stay outside the lock, because reportFinished takes it.
    if (backend) backend->update(dt);
    {
        std::lock_guard<std::mutex> lock(finishedMutex);
        if (finishedQueue.empty()) return;
        finishedBatch.swap(finishedQueue);
    }
    for (int handle : finishedBatch) {
        auto it = sounds().find(handle);
        if (it == sounds().end()) continue;  // stopped meanwhile: stopping is not finishing
        if (it->second.paused) {
            // It ended just before the pause took hold, or the backend cannot pause.
            it->second.endedWhilePaused = true;
            continue;
        }
        // The callback and file name are taken out and the entry erased before the call. The
        // callback can then start or stop sounds freely, isPlaying is already false for its
        // handle, and a second report of the same end finds nothing.
        FinishCallback callback = std::move(it->second.callback);
        const std::string file = it->second.file;
        sounds().erase(it);
        if (callback) callback(handle, file);
    }
    finishedBatch.clear();
}

size_t AudioEngine::getPlayingCount() {
    return sounds().size();
}

void AudioEngine::reset() {
    // Stopping comes before locking, so a backend that reports an end from its stop can still take
    // the mutex; that report is then cleared with the rest. The backend and the notifier stay set.
    stopAll();
    std::lock_guard<std::mutex> lock(finishedMutex);
    finishedQueue.clear();
}

}  // namespace vela
