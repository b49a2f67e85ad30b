// The host's side of the progress exchange, whatever its cipher: the "encryptData" and
// "decryptData" host methods, and the queue of answers that come later than the call. Every
// host's frame (stepGame) delivers the queue first, so a late answer reaches the game at the
// start of a frame, on the main thread, as the game expects.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lanes::host {

// One cipher method: takes the key, then the text (vela::HostMethods arguments).
using CipherMethod = std::function<void(const std::vector<std::string>& args)>;

// Registers both methods on the host activity class, replacing earlier ones.
void installCipherMethods(CipherMethod encrypt, CipherMethod decrypt);
// Removes both methods and drops answers not yet delivered.
void uninstallCipherMethods();

// The game's two answers: dataEncrypted (the enciphered text) and dataDecrypted (the plain one).
enum class AnswerKind { Encrypted, Decrypted };
// Answers inside the host method's call, or posts the answer for the start of the next frame.
// A deciphered text holding a NUL could not cross the bridge whole: it is refused with a log line
// and answered empty, as a text that did not decipher, so that every request has its answer.
void answerNow(AnswerKind kind, const std::string& text);
void postAnswer(AnswerKind kind, std::string text);
// The one log line for a text the cipher could not handle; it does not show the text.
void logCipherFailure(AnswerKind kind, size_t textSize);

// Delivers the answers posted so far. Answers posted while delivering wait for the next call.
// Returns how many were delivered.
int deliverPendingAnswers();
size_t pendingAnswerCount();

}  // namespace lanes::host
