// The player's settings: the two sound switches and the two volumes (0..100), kept in vela's
// key-value store under "isSoundOn", "isMusicOn", "musicVolume" and "soundVolume", and the
// shapes switch (a symbol beside every colour) under "isShapesOn".
#pragma once

class Settings {
  public:
    static constexpr int kMinVolume = 0;
    static constexpr int kMaxVolume = 100;

    // Reads the keys; an absent key reads as on, or as 100 (shapes: off). Values out of range (volumes
    // outside 0..100, switches other than 0 or 1) are clamped, with one log line.
    void load();
    // Writes all the keys from memory.
    void save() const;
    // Both switches on, and those two keys written; the volumes are left alone.
    void reset();

    bool getIsSoundOn() const { return isSoundOn; }
    bool getIsMusicOn() const { return isMusicOn; }
    void setIsSoundOn(bool on) { isSoundOn = on; }
    void setIsMusicOn(bool on) { isMusicOn = on; }
    int getMusicVolume() const { return musicVolume; }
    int getSoundVolume() const { return soundVolume; }
    void setMusicVolume(int volume) { musicVolume = volume; }
    void setSoundVolume(int volume) { soundVolume = volume; }
    bool getIsShapesOn() const { return isShapesOn; }
    void setIsShapesOn(bool on) { isShapesOn = on; }

  private:
    bool isSoundOn = true;
    bool isMusicOn = true;
    int musicVolume = 100;
    int soundVolume = 100;
    bool isShapesOn = false;
};
