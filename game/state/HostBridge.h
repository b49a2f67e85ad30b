// The thin layer between the game and its host application. The host enciphers and deciphers
// the progress text with the key the game hands it; its answers come back through the native
// callbacks below and reach the rest of the game as named custom events, whose user data is a
// vela::ValueMap with the text under "data".
#pragma once

// The class on which the host provides its static methods (vela::HostMethods).
constexpr const char* kHostActivityClass = "com/lanes/game/HostActivity";
// Both cipher methods take the key, then the text.
constexpr const char* kCipherMethodSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

// The events the host's answers arrive in: "kry48" carries the enciphered progress text (to be
// written to the progress file), "kry46" the deciphered one (to be read into the progress).
constexpr const char* kEventDataEncrypted = "kry48";
constexpr const char* kEventDataDecrypted = "kry46";
constexpr const char* kEventResourceDownloadFailed = "kResourceDownloadFailed";

extern "C" {

// Calls to the host. A method the host does not provide is skipped after one log line: no answer
// comes, and nothing is saved or loaded in that run.
void encryptDataJni(const char* text);
void decryptDataJni(const char* text);

// Further host calls the game does not make.
void getTimeJni();
void rateAppJni();
void apsalarEventJni(const char* text);
void showWebPageJni(const char* text);
void showQuitConfirmationJni();
void showAlertBoxJni(const char* text);

// Native callbacks, called by the host on the main thread (inside the outgoing call or later).
void dataEncrypted(const char* text);  // raises "kry48" with the text
void dataDecrypted(const char* text);  // raises "kry46" with the text
void quitGame();                       // ends the director's loop
void currentTime();                    // does nothing
void killApp(const char* text);        // raises "kResourceDownloadFailed" with ""; text unused
}
