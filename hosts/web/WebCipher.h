// The progress cipher of the browser host: the game's "encryptData" and "decryptData" host methods
// answered through Web Crypto (AES-128-GCM, base64(nonce | ciphertext | tag), the same texts as
// the C++ hosts write), so one progress file serves every host. Web Crypto answers later, from a
// promise; answers wait in a queue and reach the game at the start of the next frame, on the
// main thread, like the native hosts' late answers.
#pragma once

#include <cstddef>

namespace lanes::web {

void installWebCipher();
// Removes both methods; answers still on their way are dropped when they come.
void uninstallWebCipher();
// Hands the answers that came since the last call to the game. Returns how many.
int deliverCipherAnswers();
size_t pendingCipherAnswers();

}  // namespace lanes::web
