// Sound through SDL2_mixer. Short files are decoded once and played on mixer channels; a long
// file (the music) is streamed, one at a time. The mixer reports ends on its audio thread; they
// are handed to vela's AudioEngine, which calls the game back on the main thread.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "vela/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace lanes::desktop {

class MixerAudioBackend : public vela::AudioBackend {
  public:
    // Files at least this long are streamed instead of decoded into memory.
    static constexpr float kStreamSeconds = 10.0f;

    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the audio device (SDL's audio subsystem must be initialised). False with the reason.
    bool open(std::string& error);
    void close();

    bool play(int handle, const std::string& fullPath, bool loop, float volume) override;
    void stop(int handle) override;
    void setVolume(int handle, float volume) override;
    void pause(int handle) override;
    void resume(int handle) override;
    float getDuration(int handle) const override;

  private:
    // What the mixer's threads and the main thread share: which handle sounds on which channel.
    // Each start on a channel (the music counts as channel kMusic) ends in exactly one finish
    // call, natural or from halting. A halt clears the owner first, so it is not reported; a
    // finish that comes before play() has recorded the owner is kept in `finishedEarly`.
    static constexpr int kMusic = -1;
    static constexpr int kChannels = 16;
    struct Slot {
        int handle = -1;
        float duration = -1.0f;
        bool finishedEarly = false;
    };
    static void onChannelFinished(int channel);
    static void onMusicFinished();
    static void finished(int channel);
    static Slot& slotFor(int channel);

    Mix_Chunk* chunkFor(const std::string& fullPath);
    float durationOf(const std::string& fullPath);
    // Records `handle` as the owner of what just started on `channel`.
    static void started(int channel, int handle, float duration);
    // The channel a handle sounds on, or kNone; clears its owner when `release` is set.
    static constexpr int kNone = -2;
    static int channelOf(int handle, bool release);
    // True while a handle owns the music stream; a second long file then plays decoded.
    static bool musicOwned();

    bool _open = false;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::map<std::string, float> _durations;
    std::set<std::string> _unreadable;
    _Mix_Music* _music = nullptr;
    std::string _musicPath;
};

}  // namespace lanes::desktop
