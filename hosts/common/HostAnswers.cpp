/*
 * Routes the host's cipher answers to the game, either at once through answerNow or later through
 * a queue that deliverPendingAnswers empties. Both routes check the text with refused first and
 * end in deliver, which picks the game's entry function by kind. The queue is one per process and
 * takes no lock, so posting, delivering and clearing belong on one thread.
 */
#include "hosts/common/HostAnswers.h"

#include <deque>

#include "game/app/GameEntry.h"
#include "vela/base/Log.h"
#include "vela/platform/HostMethods.h"

namespace lanes::host {

namespace {

struct Answer {
    AnswerKind kind;
    std::string text;
};

std::deque<Answer>& pending() {
    static std::deque<Answer> answers;
    return answers;
}

// The game's entry functions get a C string, so "ab\0cd" would arrive as "ab". An enciphered text
// is passed without this check.
bool refused(AnswerKind kind, const std::string& text) {
    if (kind == AnswerKind::Encrypted || text.find('\0') == std::string::npos) return false;
    vela::log("host cipher: a deciphered text holds a NUL; no answer\n");
    return true;
}

void deliver(const Answer& answer) {
    if (answer.kind == AnswerKind::Encrypted) {
        dataEncrypted(answer.text.c_str());
    } else {
        dataDecrypted(answer.text.c_str());
    }
}

}  // namespace

void installCipherMethods(CipherMethod encrypt, CipherMethod decrypt) {
    vela::HostMethods::registerStaticMethod(kHostActivityClass, "encryptData", kCipherMethodSignature,
                                            std::move(encrypt));
    vela::HostMethods::registerStaticMethod(kHostActivityClass, "decryptData", kCipherMethodSignature,
                                            std::move(decrypt));
}

// The names and signature must match those in installCipherMethods for the entries to be found.
void uninstallCipherMethods() {
    vela::HostMethods::unregisterStaticMethod(kHostActivityClass, "encryptData", kCipherMethodSignature);
    vela::HostMethods::unregisterStaticMethod(kHostActivityClass, "decryptData", kCipherMethodSignature);
    pending().clear();
}

// The game matches each decipherment answer to its request in order, so a refused text is still
// answered: empty, which says it did not decipher.
void answerNow(AnswerKind kind, const std::string& text) {
    deliver(Answer{kind, refused(kind, text) ? std::string() : text});
}

void postAnswer(AnswerKind kind, std::string text) {
    if (refused(kind, text)) text.clear();
    pending().push_back(Answer{kind, std::move(text)});
}

void logCipherFailure(AnswerKind kind, size_t textSize) {
    if (kind == AnswerKind::Encrypted) {
        vela::log("host cipher: could not encipher a text of %zu bytes\n", textSize);
    } else {
        vela::log("host cipher: a text of %zu bytes did not decipher; answered empty\n", textSize);
    }
}

int deliverPendingAnswers() {
    // Delivering runs game code that may post again, and growing a deque while looping over it
    // invalidates the iterators, so the queue is swapped out first. With two answers waiting and a
    // third posted by the first delivery, this returns 2 and leaves 1.
    std::deque<Answer> now;
    now.swap(pending());
    int delivered = 0;
    for (const Answer& answer : now) {
        deliver(answer);
        ++delivered;
    }
    return delivered;
}

size_t pendingAnswerCount() {
    return pending().size();
}

}  // namespace lanes::host
