// The host's side of the progress cipher, shared by every C++ host: AES-128-GCM with the game's
// 16-character key as the AES key, a fresh random 96-bit nonce per text, and the answer written
// as base64(nonce | ciphertext | tag) so that it never holds a NUL. The browser host speaks the
// same format through Web Crypto.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/HostAnswers.h"

namespace lanes::host {

std::string base64Encode(const std::vector<unsigned char>& bytes);
// Standard alphabet with padding; nullopt for anything else.
std::optional<std::vector<unsigned char>> base64Decode(const std::string& text);

// nullopt when the key is not 16 bytes or the random source fails.
std::optional<std::string> encryptText(const std::string& key, const std::string& plain);
// nullopt when the text is not ours or fails authentication (wrong key, altered text).
std::optional<std::string> decryptText(const std::string& key, const std::string& cipherText);

// When the host answers an encryptData / decryptData call.
enum class AnswerTiming {
    Immediate,  // inside the call, before it returns
    NextFrame,  // posted, delivered by the next deliverPendingAnswers()
    Never,      // the answer is dropped, as by a host that never calls back
};

// Installs this cipher as the host's "encryptData" and "decryptData" (HostAnswers.h); the
// answers go to the game's dataEncrypted / dataDecrypted. A text that fails gets one log line that
// does not show the text; a failed encipherment gets no answer, a failed decipherment an empty one
// (no progress text is empty, so the game knows the file did not decipher).
void installHostCipher(AnswerTiming timing = AnswerTiming::Immediate);
void setAnswerTiming(AnswerTiming timing);
AnswerTiming getAnswerTiming();
// Removes both methods and drops answers not yet delivered.
void uninstallHostCipher();

}  // namespace lanes::host
