// The progress cipher of the browser host: the game's "encryptData" and "decryptData" host methods
// answered through Web Crypto (AES-128-GCM, base64(nonce | ciphertext | tag), the same texts as
// the C++ hosts write), so one progress file serves every host. Web Crypto answers later, from a
// promise; answers wait in the hosts' queue (HostAnswers.h) and reach the game at the start of
// the next frame, on the main thread, like the native hosts' late answers.
#pragma once

#include <functional>
#include <string>

namespace lanes::web {

void installWebCipher();
// Deciphers a text before the game asks for it, then calls `done` (whatever the outcome). The
// game reads its stored progress while it launches and builds its first scene at once, so a
// later answer would leave that scene on the first level: its call for this text, with this
// key, is then answered at once. The deciphered text stays in memory until that call.
void prefetchDecrypt(const std::string& key, const std::string& cipherText, std::function<void()> done);

}  // namespace lanes::web
