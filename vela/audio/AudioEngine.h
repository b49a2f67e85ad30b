// The audio front end: integer handles, loop and volume, and a finish callback per handle,
// always called on the main thread (from Director::step) when a sound has played to its end.
// Stopping a sound is not finishing it, and a paused sound does not finish until it resumes.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vela {

class AudioBackend;

class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;
    using FinishCallback = std::function<void(int handle, const std::string& filePath)>;

    // The engine does not own the backend. Without one nothing plays (play2d returns -1).
    static void setBackend(AudioBackend* backend);
    static AudioBackend* getBackend();

    // file resolved through FileUtils; volume 0..1. -1 when nothing could start (an empty or
    // missing file name, a file the backend cannot play).
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int handle);
    static void stopAll();
    // A paused sound keeps its handle, place, volume and callback; resume goes on from that place.
    // Pausing a paused sound, or resuming one that is not paused, changes nothing.
    static void pause(int handle);
    static void resume(int handle);
    static bool isPaused(int handle);
    static void setVolume(int handle, float volume);
    static float getVolume(int handle);
    static bool isLoop(int handle);
    // True from play2d until the sound finishes or is stopped, paused or not.
    static bool isPlaying(int handle);
    static float getDuration(int handle);
    static void setFinishCallback(int handle, FinishCallback callback);

    // The backend's report that a handle played to its end; safe from any thread.
    static void reportFinished(int handle);
    // Advances the backend and delivers finish callbacks (the director calls this each step).
    static void update(float dt);
    // Whether an end has been reported that the next update delivers.
    static bool hasFinishWaiting();
    // Seconds until the backend's next end in frame time (infinity when it reports ends by itself).
    static double getSecondsToNextFinish();
    // Called on the reporting thread after each end is queued, so that a host waiting for input
    // wakes up to deliver it.
    static void setFinishNotifier(std::function<void()> notify);

    static size_t getPlayingCount();
    // Stops everything and forgets handles (tests).
    static void reset();

  private:
    struct Sound {
        std::string file;
        float volume;
        bool loop;
        FinishCallback callback;
        bool paused = false;
        bool endedWhilePaused = false;  // its finish waits for resume
    };
    static std::map<int, Sound>& sounds();
};

}  // namespace vela
