#include "hosts/common/HostCipher.h"

#include <deque>
#include <functional>

#include "game/state/HostBridge.h"
#include "vela/base/Log.h"
#include "vela/platform/HostMethods.h"

namespace lanes::host {

namespace {

struct State {
    AnswerTiming timing = AnswerTiming::Immediate;
    std::deque<std::function<void()>> pending;
};

State& state() {
    static State s;
    return s;
}

void answer(std::function<void()> deliver) {
    switch (state().timing) {
        case AnswerTiming::Immediate:
            deliver();
            break;
        case AnswerTiming::NextFrame:
            state().pending.push_back(std::move(deliver));
            break;
        case AnswerTiming::Never:
            break;
    }
}

void encryptMethod(const std::vector<std::string>& args) {
    std::optional<std::string> out = encryptText(args[0], args[1]);
    if (!out) {
        vela::log("host cipher: could not encipher a text of %zu bytes\n", args[1].size());
        return;
    }
    answer([text = std::move(*out)] { dataEncrypted(text.c_str()); });
}

void decryptMethod(const std::vector<std::string>& args) {
    std::optional<std::string> out = decryptText(args[0], args[1]);
    if (!out) {
        vela::log("host cipher: a text of %zu bytes did not decipher; no answer\n", args[1].size());
        return;
    }
    // A deciphered text holding a NUL could not cross the bridge whole; ours never do.
    if (out->find('\0') != std::string::npos) {
        vela::log("host cipher: a deciphered text holds a NUL; no answer\n");
        return;
    }
    answer([text = std::move(*out)] { dataDecrypted(text.c_str()); });
}

}  // namespace

void installHostCipher(AnswerTiming timing) {
    state().timing = timing;
    vela::HostMethods::registerStaticMethod(kHostActivityClass, "encryptData", kCipherMethodSignature,
                                            encryptMethod);
    vela::HostMethods::registerStaticMethod(kHostActivityClass, "decryptData", kCipherMethodSignature,
                                            decryptMethod);
}

void setAnswerTiming(AnswerTiming timing) {
    state().timing = timing;
}
AnswerTiming getAnswerTiming() {
    return state().timing;
}

void uninstallHostCipher() {
    vela::HostMethods::unregisterStaticMethod(kHostActivityClass, "encryptData", kCipherMethodSignature);
    vela::HostMethods::unregisterStaticMethod(kHostActivityClass, "decryptData", kCipherMethodSignature);
    state().pending.clear();
}

int deliverPendingAnswers() {
    std::deque<std::function<void()>> now;
    now.swap(state().pending);
    int delivered = 0;
    for (auto& deliver : now) {
        deliver();
        ++delivered;
    }
    return delivered;
}

size_t pendingAnswerCount() {
    return state().pending.size();
}

}  // namespace lanes::host
