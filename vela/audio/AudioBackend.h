// What a host supplies to make sound. The engine resolves file names and hands out handles;
// a backend only starts, stops, pauses and changes the volume of the handles it is given, and reports
// a sound that played to its end through AudioEngine::reportFinished (from any thread).
#pragma once

#include <limits>
#include <string>

namespace vela {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // False when the file cannot be played; the engine then returns -1 to the caller.
    virtual bool play(int handle, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int handle) = 0;
    virtual void setVolume(int handle, float volume) = 0;
    // Hold a sound where it is, and let it go on from there. The engine keeps a paused sound's
    // finish back until it resumes, so a backend that cannot pause may leave these as they are:
    // its sound then plays on, and an end that comes meanwhile reaches the game at resume.
    virtual void pause(int /*handle*/) {}
    virtual void resume(int /*handle*/) {}
    // Called by the engine once per frame on the main thread with the frame's real time.
    virtual void update(float /*dt*/) {}
    // For a backend that keeps time in update(): seconds of frame time until its next end. One that
    // reports ends from its own thread leaves this at infinity.
    virtual double getSecondsToNextFinish() const { return std::numeric_limits<double>::infinity(); }
    // Duration in seconds, or a negative value when unknown.
    virtual float getDuration(int /*handle*/) const { return -1.0f; }
};

}  // namespace vela
