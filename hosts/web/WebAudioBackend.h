// Sound through Web Audio: each file is decoded once (decodeAudioData) and played as a buffer
// source through its own gain. A source that plays to its end reports it through onended; one
// that is stopped does not; a paused one goes on from where it was. Browsers hold the audio
// context until the first touch, so sounds asked for before it start then. The sound files
// arrive after the first frame; a sound asked for before then is not played.
#pragma once

#include <map>
#include <string>

#include "vela/audio/AudioBackend.h"

namespace lanes::web {

class WebAudioBackend : public vela::AudioBackend {
  public:
    bool play(int handle, const std::string& fullPath, bool loop, float volume) override;
    void stop(int handle) override;
    void setVolume(int handle, float volume) override;
    void pause(int handle) override;
    void resume(int handle) override;
    float getDuration(int handle) const override;
    // A sound that played to its end.
    void finished(int handle);

  private:
    std::map<int, std::string> _paths;  // handle -> file, while it may still play
};

}  // namespace lanes::web
