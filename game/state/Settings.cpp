#include "game/state/Settings.h"

#include "vela/io/UserDefault.h"

namespace {

constexpr const char* kKeySoundOn = "isSoundOn";
constexpr const char* kKeyMusicOn = "isMusicOn";
constexpr const char* kKeyMusicVolume = "musicVolume";
constexpr const char* kKeySoundVolume = "soundVolume";

}  // namespace

void Settings::load() {
    auto* store = vela::UserDefault::getInstance();
    isSoundOn = store->getBoolForKey(kKeySoundOn, true);
    isMusicOn = store->getBoolForKey(kKeyMusicOn, true);
    musicVolume = store->getIntegerForKey(kKeyMusicVolume, 100);
    soundVolume = store->getIntegerForKey(kKeySoundVolume, 100);
}

void Settings::save() const {
    auto* store = vela::UserDefault::getInstance();
    store->setBoolForKey(kKeySoundOn, isSoundOn);
    store->setBoolForKey(kKeyMusicOn, isMusicOn);
    store->setIntegerForKey(kKeyMusicVolume, musicVolume);
    store->setIntegerForKey(kKeySoundVolume, soundVolume);
}

void Settings::reset() {
    isSoundOn = true;
    isMusicOn = true;
    auto* store = vela::UserDefault::getInstance();
    store->setBoolForKey(kKeySoundOn, isSoundOn);
    store->setBoolForKey(kKeyMusicOn, isMusicOn);
}
