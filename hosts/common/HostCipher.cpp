#include "hosts/common/HostCipher.h"

// The block cipher and GCM straight from OpenSSL's libcrypto, without its EVP layer: EVP (and its
// random source) start the provider machinery, some 2 MB of a window's memory for a few hundred
// bytes of progress a session. These calls are marked deprecated in OpenSSL 3 but are kept.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/modes.h>
#include <sys/random.h>

namespace lanes::host {

namespace {

constexpr int kKeySize = 16;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

void encryptBlock(const unsigned char in[16], unsigned char out[16], const void* key) {
    AES_encrypt(in, out, static_cast<const AES_KEY*>(key));
}

// An AES key schedule and a GCM state over it, wiped when they go.
class Gcm {
  public:
    explicit Gcm(const std::string& key) {
        _ready =
            AES_set_encrypt_key(reinterpret_cast<const unsigned char*>(key.data()), kKeySize * 8, &_key) == 0;
        if (_ready) _gcm = CRYPTO_gcm128_new(&_key, &encryptBlock);
    }
    ~Gcm() {
        if (_gcm) CRYPTO_gcm128_release(_gcm);
        OPENSSL_cleanse(&_key, sizeof _key);
    }
    Gcm(const Gcm&) = delete;
    Gcm& operator=(const Gcm&) = delete;

    GCM128_CONTEXT* start(const unsigned char* nonce) {
        if (!_ready || !_gcm) return nullptr;
        CRYPTO_gcm128_setiv(_gcm, nonce, kNonceSize);
        return _gcm;
    }

  private:
    AES_KEY _key{};
    GCM128_CONTEXT* _gcm = nullptr;
    bool _ready = false;
};

}  // namespace

std::string base64Encode(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        const unsigned v = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<unsigned char>> base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // a character after padding
            v[k] = base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const unsigned word = static_cast<unsigned>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        out.push_back(static_cast<unsigned char>(word >> 16));
        if (padding < 2) out.push_back(static_cast<unsigned char>(word >> 8));
        if (padding < 1) out.push_back(static_cast<unsigned char>(word));
    }
    return out;
}

std::optional<std::string> encryptText(const std::string& key, const std::string& plain) {
    if (key.size() != kKeySize) return std::nullopt;
    // The nonce from the system's random source, as OpenSSL's own would seed from.
    unsigned char nonce[kNonceSize];
    if (getrandom(nonce, sizeof nonce, 0) != kNonceSize) return std::nullopt;
    std::vector<unsigned char> out(nonce, nonce + kNonceSize);
    out.resize(kNonceSize + plain.size() + kTagSize);
    Gcm cipher(key);
    GCM128_CONTEXT* gcm = cipher.start(out.data());
    if (!gcm) return std::nullopt;
    if (CRYPTO_gcm128_encrypt(gcm, reinterpret_cast<const unsigned char*>(plain.data()),
                              out.data() + kNonceSize, plain.size()) != 0) {
        return std::nullopt;
    }
    CRYPTO_gcm128_tag(gcm, out.data() + kNonceSize + plain.size(), kTagSize);
    return base64Encode(out);
}

std::optional<std::string> decryptText(const std::string& key, const std::string& cipherText) {
    if (key.size() != kKeySize) return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes = base64Decode(cipherText);
    if (!bytes || bytes->size() < static_cast<size_t>(kNonceSize + kTagSize)) return std::nullopt;
    const size_t bodySize = bytes->size() - kNonceSize - kTagSize;
    std::string plain(bodySize, '\0');
    Gcm cipher(key);
    GCM128_CONTEXT* gcm = cipher.start(bytes->data());
    if (!gcm) return std::nullopt;
    if (CRYPTO_gcm128_decrypt(gcm, bytes->data() + kNonceSize, reinterpret_cast<unsigned char*>(plain.data()),
                              bodySize) != 0) {
        return std::nullopt;
    }
    // The tag check (in constant time): fails for a wrong key or any altered byte.
    if (CRYPTO_gcm128_finish(gcm, bytes->data() + kNonceSize + bodySize, kTagSize) != 0) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

namespace {

AnswerTiming& timing() {
    static AnswerTiming t = AnswerTiming::Immediate;
    return t;
}

// One method for both directions: the text is args[1], the key args[0].
void cipherMethod(AnswerKind kind, const std::vector<std::string>& args) {
    std::optional<std::string> out =
        kind == AnswerKind::Encrypted ? encryptText(args[0], args[1]) : decryptText(args[0], args[1]);
    if (!out) {
        logCipherFailure(kind, args[1].size());
        // A text that does not decipher is answered empty, so the game can turn to its spare.
        if (kind == AnswerKind::Encrypted) return;
        out = std::string();
    }
    if (timing() == AnswerTiming::Immediate) answerNow(kind, *out);
    if (timing() == AnswerTiming::NextFrame) postAnswer(kind, std::move(*out));
}

}  // namespace

void installHostCipher(AnswerTiming answers) {
    timing() = answers;
    installCipherMethods(
        [](const std::vector<std::string>& args) { cipherMethod(AnswerKind::Encrypted, args); },
        [](const std::vector<std::string>& args) { cipherMethod(AnswerKind::Decrypted, args); });
}

void setAnswerTiming(AnswerTiming answers) {
    timing() = answers;
}

AnswerTiming getAnswerTiming() {
    return timing();
}

void uninstallHostCipher() {
    uninstallCipherMethods();
}

}  // namespace lanes::host
