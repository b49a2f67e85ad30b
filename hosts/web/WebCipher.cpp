#include "hosts/web/WebCipher.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hosts/common/HostAnswers.h"

extern "C" {
// web_library.js: starts the work and later calls lanes_web_cipher_answer with the same id.
void lanes_web_cipher_start(int id, int encrypt, const char* key, int keySize, const char* text,
                            int textSize);
}

namespace lanes::web {

namespace {

struct Request {
    bool encrypt = false;
    size_t textSize = 0;
};

struct Prefetch {
    int id = 0;
    std::string key;
    std::string cipherText;
    std::function<void()> done;
};

struct Prefetched {
    std::string key;
    std::string plain;
};

struct State {
    int nextId = 1;
    std::map<int, Request> waiting;                // sent to Web Crypto, not answered yet
    Prefetch prefetch;                             // at most one, before the launch
    std::map<std::string, Prefetched> prefetched;  // by cipher text
};

State& state() {
    static State s;
    return s;
}

void start(bool encrypt, const std::vector<std::string>& args) {
    const std::string& key = args[0];
    const std::string& text = args[1];
    if (!encrypt) {
        auto hit = state().prefetched.find(text);
        if (hit != state().prefetched.end() && hit->second.key == key) {
            const std::string plain = std::move(hit->second.plain);
            state().prefetched.erase(hit);
            host::answerNow(host::AnswerKind::Decrypted, plain);
            return;
        }
    }
    const int id = state().nextId++;
    state().waiting[id] = Request{encrypt, text.size()};
    lanes_web_cipher_start(id, encrypt ? 1 : 0, key.data(), static_cast<int>(key.size()), text.data(),
                           static_cast<int>(text.size()));
}

}  // namespace

void installWebCipher() {
    host::installCipherMethods([](const std::vector<std::string>& args) { start(true, args); },
                               [](const std::vector<std::string>& args) { start(false, args); });
}

void prefetchDecrypt(const std::string& key, const std::string& cipherText, std::function<void()> done) {
    Prefetch& p = state().prefetch;
    p.id = state().nextId++;
    p.key = key;
    p.cipherText = cipherText;
    p.done = std::move(done);
    lanes_web_cipher_start(p.id, 0, key.data(), static_cast<int>(key.size()), cipherText.data(),
                           static_cast<int>(cipherText.size()));
}

}  // namespace lanes::web

// From web_library.js. `bytes` was allocated there with malloc and is ours to free; null when the
// work failed (wrong key, altered or foreign text, no Web Crypto): no enciphered answer, and an
// empty deciphered one.
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_cipher_answer(int id, unsigned char* bytes, int size) {
    using lanes::web::state;
    if (id == state().prefetch.id && state().prefetch.done) {
        lanes::web::Prefetch p = std::move(state().prefetch);
        state().prefetch = {};
        if (bytes && size >= 0) {
            std::string plain(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
            if (plain.find('\0') == std::string::npos) {
                state().prefetched[p.cipherText] = lanes::web::Prefetched{p.key, std::move(plain)};
            }
        }
        std::free(bytes);
        p.done();  // a text that failed here fails again when the game asks, and is logged then
        return;
    }
    auto found = state().waiting.find(id);
    if (found == state().waiting.end()) {
        std::free(bytes);  // not an id we sent
        return;
    }
    const lanes::web::Request request = found->second;
    state().waiting.erase(found);
    const auto kind =
        request.encrypt ? lanes::host::AnswerKind::Encrypted : lanes::host::AnswerKind::Decrypted;
    if (!bytes || size < 0) {
        lanes::host::logCipherFailure(kind, request.textSize);
        std::free(bytes);
        // As the native hosts: a text that does not decipher is answered empty.
        if (!request.encrypt) lanes::host::postAnswer(kind, std::string());
        return;
    }
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    std::free(bytes);
    lanes::host::postAnswer(kind, std::move(text));
}
