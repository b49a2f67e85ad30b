// A backend that plays nothing but keeps time: it reads each OGG file's duration and reports
// the end of a sound after that much frame time, for tests and the headless driver.
#pragma once

#include <map>
#include <string>

#include "vela/audio/AudioBackend.h"

namespace vela {

class SilentAudioBackend : public AudioBackend {
  public:
    bool play(int handle, const std::string& fullPath, bool loop, float volume) override;
    void stop(int handle) override;
    void setVolume(int handle, float volume) override;
    // A paused voice's clock stands still, so its end comes that much later.
    void pause(int handle) override;
    void resume(int handle) override;
    void update(float dt) override;
    double getSecondsToNextFinish() const override;
    float getDuration(int handle) const override;

    struct Voice {
        std::string path;
        float duration;
        double position;
        float volume;
        bool loop;
        bool paused;
    };
    const std::map<int, Voice>& getVoices() const { return _voices; }

    // The length in seconds of an OGG Vorbis file, or a negative value when it cannot be read.
    static float readOggDuration(const std::string& fullPath);

  private:
    std::map<int, Voice> _voices;
    std::map<std::string, float> _durations;  // by path, read once
};

}  // namespace vela
