#include "game/state/SoundPlayer.h"

#include "game/state/Settings.h"
#include "vela/audio/AudioEngine.h"

namespace {

// Music plays at full volume; the stored music volume is scaled by this when it is applied.
constexpr float kMusicVolumeFactor = 0.8f;

}  // namespace

// Music

int SoundPlayer::startMusicOnce() {
    // The track is made to run straight from its end into its start, so the output loops it
    // itself: a restart from the finish callback would leave a frame of silence at every turn.
    // The callback stays for an output that ends it anyway.
    musicId = vela::AudioEngine::play2d(curMusic, true, 1.0f);
    vela::AudioEngine::setFinishCallback(
        musicId, [this](int handle, const std::string& path) { musicFinished(handle, path); });
    return musicId;
}

void SoundPlayer::playMusic(const std::string& file, bool repeat) {
    if (!settings.getIsMusicOn()) {
        curMusic = file;
        return;
    }
    if (isMusicPlaying && curMusic == file) return;
    curMusic = file;
    isMusicPlaying = true;
    vela::AudioEngine::stop(musicId);
    if (repeat) {
        startMusicOnce();
    } else {
        musicId = vela::AudioEngine::play2d(curMusic, false, 1.0f);
    }
}

void SoundPlayer::stopMusic() {
    vela::AudioEngine::stop(musicId);
}

void SoundPlayer::musicFinished(int /*handle*/, const std::string& /*path*/) {
    startMusicOnce();
}

void SoundPlayer::musicSwitched(bool on) {
    isMusicPlaying = on;
    if (on) {
        startMusicOnce();
    } else {
        vela::AudioEngine::stop(musicId);
    }
}

void SoundPlayer::applyMusicVolume() {
    // A setting of 50 gives 50 * 0.8 / 100 = 0.4. The float factor comes first, so the division
    // does not truncate.
    vela::AudioEngine::setVolume(musicId, settings.getMusicVolume() * kMusicVolumeFactor / 100);
}

void SoundPlayer::startMissingMusic() {
    if (!settings.getIsMusicOn() || !isMusicPlaying || curMusic.empty()) return;
    if (vela::AudioEngine::isPlaying(musicId)) return;
    startMusicOnce();
}

void SoundPlayer::pauseMusic() {
    if (isMusicPlaying) vela::AudioEngine::pause(musicId);
}

void SoundPlayer::resumeMusic() {
    if (isMusicPlaying) vela::AudioEngine::resume(musicId);
}

// Effects

int SoundPlayer::playEffect(const std::string& file, bool remember) {
    if (!settings.getIsSoundOn()) return -1;
    const int handle = vela::AudioEngine::play2d(file, false, settings.getSoundVolume() / 100.0f);
    if (remember) effectIds[file] = handle;
    return handle;
}

int SoundPlayer::playEffect(const std::string& file, bool remember, bool loop) {
    (void)remember;  // this form always remembers
    const int handle = vela::AudioEngine::play2d(file, loop, settings.getSoundVolume() / 100.0f);
    effectIds[file] = handle;
    return handle;
}

void SoundPlayer::stopEffect(const std::string& file) {
    // The map holds one handle per file, so this stops the most recently remembered play.
    auto it = effectIds.find(file);
    if (it != effectIds.end()) vela::AudioEngine::stop(it->second);
}

void SoundPlayer::updateSoundVolume(int handle, float volume) {
    vela::AudioEngine::setVolume(handle, volume);
}
