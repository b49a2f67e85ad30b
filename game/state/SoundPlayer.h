// The game's one music track and its sound effects, played through vela's AudioEngine as the
// settings say: a switch that is off plays nothing, effects play at the sound volume.
#pragma once

#include <map>
#include <string>

class Settings;

class SoundPlayer {
  public:
    explicit SoundPlayer(const Settings& settings) : settings(settings) {}
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Makes `file` the current music. With music off it is only remembered; the same file already
    // playing goes on undisturbed; otherwise the earlier track stops and this one starts, looped
    // without a seam while `repeat` is on, once otherwise.
    void playMusic(const std::string& file, bool repeat);
    // Stops the track without forgetting that it was playing.
    void stopMusic();
    // The track's finish callback (an output that ended a looped track): starts it again.
    void musicFinished(int handle, const std::string& path);
    // After the music switch changed: on starts the current track from its beginning (looped),
    // off stops it.
    void musicSwitched(bool on);
    // Applies the music volume (scaled by 0.8) to the playing track, if any.
    void applyMusicVolume();
    // Hold the track where it is and go on from there, while music is playing.
    void pauseMusic();
    void resumeMusic();
    // The current track starts (repeating) when music is on and meant to play but nothing is
    // playing: its file was not there, or no sound could start, when it was asked for.
    void startMissingMusic();

    // -1 when sound is off; `remember` keeps the handle for stopEffect.
    int playEffect(const std::string& file, bool remember);
    // Plays whatever the switch says, and always remembers.
    int playEffect(const std::string& file, bool remember, bool loop);
    void stopEffect(const std::string& file);
    void updateSoundVolume(int handle, float volume);

  private:
    int startMusicOnce();

    const Settings& settings;
    std::map<std::string, int> effectIds;
    std::string curMusic;
    bool isMusicPlaying = false;
    int musicId = -1;
};
