/*
 * Moves the settings between memory and the key-value store. Loading brings what is stored into
 * range, while saving writes the members just as they stand; both sides meet through the key names
 * below. The setters change memory alone, so a change reaches the store at the next save().
 */
#include "game/state/Settings.h"

#include <algorithm>
#include <string>

#include "vela/base/Log.h"
#include "vela/io/UserDefault.h"

namespace {

// Saved values are found by these strings: with one changed, load() misses the value kept under
// the old key and falls back to the default.
constexpr const char* kKeySoundOn = "isSoundOn";
constexpr const char* kKeyMusicOn = "isMusicOn";
constexpr const char* kKeyMusicVolume = "musicVolume";
constexpr const char* kKeySoundVolume = "soundVolume";
constexpr const char* kKeyShapesOn = "isShapesOn";

}  // namespace

// A stored value beyond its range (a hand-edited or damaged file) is brought to the nearest end
// of the range, and every key so mended is named in one log line.
void Settings::load() {
    auto* store = vela::UserDefault::getInstance();
    std::string mended;
    auto read = [&](const char* key, char type, int low, int high, int absent) {
        long long stored = 0;
        if (!store->getStoredNumber(key, type, stored)) return absent;
        const int value = static_cast<int>(std::clamp<long long>(stored, low, high));
        // A stored volume of 150 clamps to 100 and is noted as "150 as 100". The clamp runs in
        // long long, before the cast, so a huge number cannot wrap into range.
        if (value != stored) {
            mended += (mended.empty() ? "" : ", ") + std::string(key) + " " + std::to_string(stored) +
                      " as " + std::to_string(value);
        }
        return value;
    };
    isSoundOn = read(kKeySoundOn, 'b', 0, 1, 1) == 1;
    isMusicOn = read(kKeyMusicOn, 'b', 0, 1, 1) == 1;
    musicVolume = read(kKeyMusicVolume, 'i', kMinVolume, kMaxVolume, kMaxVolume);
    soundVolume = read(kKeySoundVolume, 'i', kMinVolume, kMaxVolume, kMaxVolume);
    isShapesOn = read(kKeyShapesOn, 'b', 0, 1, 0) == 1;
    if (!mended.empty()) vela::log("settings out of range, read %s", mended.c_str());
}

void Settings::save() const {
    auto* store = vela::UserDefault::getInstance();
    store->setBoolForKey(kKeySoundOn, isSoundOn);
    store->setBoolForKey(kKeyMusicOn, isMusicOn);
    store->setIntegerForKey(kKeyMusicVolume, musicVolume);
    store->setIntegerForKey(kKeySoundVolume, soundVolume);
    store->setBoolForKey(kKeyShapesOn, isShapesOn);
}

// Needs no save() afterwards, and leaves the shapes switch as it was, in memory and in the store.
void Settings::reset() {
    isSoundOn = true;
    isMusicOn = true;
    auto* store = vela::UserDefault::getInstance();
    store->setBoolForKey(kKeySoundOn, isSoundOn);
    store->setBoolForKey(kKeyMusicOn, isMusicOn);
}
