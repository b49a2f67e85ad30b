/*
 * Passes the game's calls to static methods of the Java host and turns the host's callbacks into
 * custom events. Outgoing calls go through callHost and return no result; a cipher answer arrives
 * separately in dataEncrypted or dataDecrypted, and raise dispatches it to GameManager's
 * listeners. Those must be registered before the first cipher call, since the answer may come
 * inside it.
 */
#include "game/state/HostBridge.h"

#include <string>
#include <vector>

#include "vela/base/Director.h"
#include "vela/base/Value.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/platform/HostMethods.h"

#ifndef LANES_PROGRESS_KEY
#error "LANES_PROGRESS_KEY must be set by the build"
#endif

namespace {

constexpr const char* kProgressKey = LANES_PROGRESS_KEY;
// Counts the characters without the terminating zero; a key of another length stops the build.
static_assert(std::char_traits<char>::length(LANES_PROGRESS_KEY) == 16, "the progress key has 16 characters");

void callHost(const char* methodName, const char* signature, const std::vector<std::string>& args) {
    vela::HostMethods::MethodInfo info;
    if (!vela::HostMethods::getStaticMethodInfo(info, kHostActivityClass, methodName, signature)) return;
    vela::HostMethods::callStaticVoidMethod(info, args);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text, which
// GameManager::dataLoaded treats as a failed decipher.
std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

// The event holds only a pointer to this local map, so a listener must copy the text before
// returning, as eventText in GameManager.cpp does.
void raise(const char* eventName, const std::string& data) {
    vela::ValueMap map;
    map["data"] = vela::Value(data);
    vela::EventCustom event(eventName);
    event.setUserData(&map);
    vela::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace

extern "C" {

void encryptDataJni(const char* text) {
    callHost("encryptData", kCipherMethodSignature, {kProgressKey, textOf(text)});
}

void decryptDataJni(const char* text) {
    callHost("decryptData", kCipherMethodSignature, {kProgressKey, textOf(text)});
}

void getTimeJni() {
    callHost("getTime", "()V", {});
}
void rateAppJni() {
    callHost("rateApp", "()V", {});
}
void apsalarEventJni(const char* text) {
    callHost("apsalarEvent", "(Ljava/lang/String;)V", {textOf(text)});
}
void showWebPageJni(const char* text) {
    callHost("showWebPage", "(Ljava/lang/String;)V", {textOf(text)});
}
void showQuitConfirmationJni() {
    callHost("showQuitConfirmation", "()V", {});
}
void showAlertBoxJni(const char* text) {
    callHost("showAlertBox", "(Ljava/lang/String;)V", {textOf(text)});
}

void dataEncrypted(const char* text) {
    raise(kEventDataEncrypted, textOf(text));
}
void dataDecrypted(const char* text) {
    raise(kEventDataDecrypted, textOf(text));
}
void quitGame() {
    vela::Director::getInstance()->end();
}
void currentTime() {}
void killApp(const char*) {
    raise(kEventResourceDownloadFailed, std::string());
}
}
