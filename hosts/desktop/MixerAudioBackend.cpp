/*
 * Maps the engine's sound handles onto SDL2_mixer's channels and its single music stream. play()
 * measures a file first, then sends it to the stream or to a decoded chunk, and started() records
 * the handle in a slot for that channel. When the mixer says a channel has ended, finished() takes
 * the handle out of the slot and reports it to the engine. The slots are static because the
 * mixer's callbacks are plain functions without an object, and a mutex guards them since those
 * callbacks may run on the audio thread.
 */
#include "hosts/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>

#include "vela/audio/AudioEngine.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/base/Log.h"

namespace lanes::desktop {

namespace {

std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}

// Clamps first, then adds a half so that the cast rounds to the nearest step: with a maximum of
// 128, 0.3 gives 38.4 + 0.5, which is cut to 38.
int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

// Takes no lock itself; callers hold slotMutex() while they use the slot. Only kMusic and 0 to
// kChannels - 1 are valid, so kNone has to be sorted out before the call.
MixerAudioBackend::Slot& MixerAudioBackend::slotFor(int channel) {
    static std::array<Slot, kChannels + 1> slots;  // the music's slot last
    return channel == kMusic ? slots[kChannels] : slots[static_cast<size_t>(channel)];
}

MixerAudioBackend::~MixerAudioBackend() {
    close();
}

bool MixerAudioBackend::open(std::string& error) {
    if (_open) return true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        error = std::string("no OGG Vorbis decoder in SDL2_mixer: ") + Mix_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // The slots are reset before the callbacks are hooked, so that no finish call meets a handle
    // left from an earlier opening.
    for (int c = kMusic; c < kChannels; ++c) slotFor(c) = Slot();
    Mix_ChannelFinished(&MixerAudioBackend::onChannelFinished);
    Mix_HookMusicFinished(&MixerAudioBackend::onMusicFinished);
    _open = true;
    return true;
}

void MixerAudioBackend::close() {
    // Makes a second call harmless: the destructor calls close() again after an explicit one.
    if (!_open) return;
    // Nothing is reported from here on: a halt at shut-down is not an end.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
    _musicPath.clear();
    // Channels play straight from the chunks' memory, so the chunks are freed only after the halt
    // above, and before the device closes.
    for (auto& entry : _chunks) Mix_FreeChunk(entry.second);
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    _open = false;
}

void MixerAudioBackend::onChannelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) finished(channel);
}

void MixerAudioBackend::onMusicFinished() {
    finished(kMusic);
}

void MixerAudioBackend::finished(int channel) {
    int handle = -1;
    {
        std::lock_guard<std::mutex> lock(slotMutex());
        Slot& slot = slotFor(channel);
        // No owner means either that play() has not reached started() yet or that stop() has just
        // released the handle. Both leave the flag set; started() uses it up, stop() clears it.
        if (slot.handle < 0) {
            slot.finishedEarly = true;
            return;
        }
        handle = slot.handle;
        slot.handle = -1;
    }
    // Reported after the lock is released, so the engine never runs with the slots locked; the
    // mutex is not recursive.
    vela::AudioEngine::reportFinished(handle);
}

// A very short sound can end between the mixer's play call and this one. The slot then stays free
// and the end is reported from here, so that the handle still gets its finish.
void MixerAudioBackend::started(int channel, int handle, float duration) {
    bool early = false;
    {
        std::lock_guard<std::mutex> lock(slotMutex());
        Slot& slot = slotFor(channel);
        early = slot.finishedEarly;
        slot.finishedEarly = false;
        slot.handle = early ? -1 : handle;
        slot.duration = duration;
    }
    if (early) vela::AudioEngine::reportFinished(handle);
}

// Finding and releasing happen under one lock, so a finish on the audio thread comes either wholly
// before, and the result is kNone, or wholly after, and it finds no owner. Handles must not be
// negative, since -1 marks a free slot.
int MixerAudioBackend::channelOf(int handle, bool release) {
    std::lock_guard<std::mutex> lock(slotMutex());
    for (int c = kMusic; c < kChannels; ++c) {
        Slot& slot = slotFor(c);
        if (slot.handle != handle) continue;
        if (release) slot.handle = -1;
        return c;
    }
    return kNone;
}

bool MixerAudioBackend::musicOwned() {
    std::lock_guard<std::mutex> lock(slotMutex());
    return slotFor(kMusic).handle >= 0;
}

float MixerAudioBackend::durationOf(const std::string& fullPath) {
    auto found = _durations.find(fullPath);
    if (found != _durations.end()) return found->second;
    const float seconds = vela::SilentAudioBackend::readOggDuration(fullPath);
    // A negative result is cached too, so an unreadable file is measured only once.
    _durations.emplace(fullPath, seconds);
    return seconds;
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto found = _chunks.find(fullPath);
    if (found != _chunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        vela::log("audio: cannot decode %s: %s\n", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks.emplace(fullPath, chunk);
    return chunk;
}

bool MixerAudioBackend::play(int handle, const std::string& fullPath, bool loop, float volume) {
    if (!_open) return false;
    const float duration = durationOf(fullPath);
    if (duration < 0.0f) {
        // Not a sound we can measure (damaged, or not Ogg Vorbis): one line, then it stays silent.
        if (_unreadable.insert(fullPath).second)
            vela::log("audio: cannot read %s; it stays silent\n", fullPath.c_str());
        return false;
    }
    // A 12 second file streams when the music slot is free; a second one started meanwhile goes on
    // to the chunk path below, as a 3 second file does.
    if (duration >= kStreamSeconds && !musicOwned()) {
        if (_musicPath != fullPath) {
            if (_music) Mix_FreeMusic(_music);
            _music = Mix_LoadMUS(fullPath.c_str());
            // The path is emptied when loading fails, so that the next play tries again instead of
            // taking the null music for a loaded one.
            _musicPath = _music ? fullPath : std::string();
            if (!_music) {
                vela::log("audio: cannot open %s: %s\n", fullPath.c_str(), Mix_GetError());
                return false;
            }
        }
        Mix_VolumeMusic(mixerVolume(volume));
        // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel further down counts repeats
        // after the first, so there 0 is once. In both, -1 loops until halted.
        if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
            vela::log("audio: cannot play %s: %s\n", fullPath.c_str(), Mix_GetError());
            return false;
        }
        started(kMusic, handle, duration);
        return true;
    }
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return false;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        vela::log("audio: no free channel for %s\n", fullPath.c_str());
        return false;
    }
    // The mixer picks the channel, so its volume can be set only once the sound has started.
    Mix_Volume(channel, mixerVolume(volume));
    started(channel, handle, duration);
    return true;
}

void MixerAudioBackend::stop(int handle) {
    // The owner is released before the halt, because the halt itself triggers the finish callback,
    // which would otherwise report a stopped sound as ended.
    const int channel = channelOf(handle, true);
    if (channel == kNone) return;
    if (channel == kMusic) {
        Mix_HaltMusic();
    } else {
        Mix_HaltChannel(channel);
    }
    // The halt's own finish call came inside it, or the sound had ended just before: either way
    // it found no owner and must not be taken for the next sound's end.
    std::lock_guard<std::mutex> lock(slotMutex());
    slotFor(channel).finishedEarly = false;
}

void MixerAudioBackend::setVolume(int handle, float volume) {
    const int channel = channelOf(handle, false);
    if (channel == kMusic) {
        Mix_VolumeMusic(mixerVolume(volume));
    } else if (channel != kNone) {
        Mix_Volume(channel, mixerVolume(volume));
    }
}

void MixerAudioBackend::pause(int handle) {
    const int channel = channelOf(handle, false);
    if (channel == kMusic) {
        Mix_PauseMusic();
    } else if (channel != kNone) {
        Mix_Pause(channel);
    }
}

void MixerAudioBackend::resume(int handle) {
    const int channel = channelOf(handle, false);
    if (channel == kMusic) {
        Mix_ResumeMusic();
    } else if (channel != kNone) {
        Mix_Resume(channel);
    }
}

// Gives -1 once the sound has ended or been stopped, because the handle is then gone from its
// slot. The length is read under the same lock as the search, so another sound cannot take the
// slot in between.
float MixerAudioBackend::getDuration(int handle) const {
    std::lock_guard<std::mutex> lock(slotMutex());
    for (int c = kMusic; c < kChannels; ++c) {
        if (slotFor(c).handle == handle) return slotFor(c).duration;
    }
    return -1.0f;
}

}  // namespace lanes::desktop
