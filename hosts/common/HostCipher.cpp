#include "hosts/common/HostCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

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

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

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
    std::vector<unsigned char> out(kNonceSize + plain.size() + kTagSize);
    if (RAND_bytes(out.data(), kNonceSize) != 1) return std::nullopt;
    CipherContext ctx = newContext();
    if (!ctx) return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    int len = 0;
    int total = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, keyBytes, out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &len,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1) {
        return std::nullopt;
    }
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + total, &len) != 1) return std::nullopt;
    total += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kNonceSize + total) !=
        1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(kNonceSize + total + kTagSize));
    return base64Encode(out);
}

std::optional<std::string> decryptText(const std::string& key, const std::string& cipherText) {
    if (key.size() != kKeySize) return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes = base64Decode(cipherText);
    if (!bytes || bytes->size() < static_cast<size_t>(kNonceSize + kTagSize)) return std::nullopt;
    const int bodySize = static_cast<int>(bytes->size()) - kNonceSize - kTagSize;
    std::string plain(static_cast<size_t>(bodySize), '\0');
    CipherContext ctx = newContext();
    if (!ctx) return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    auto* plainBytes = reinterpret_cast<unsigned char*>(plain.data());
    int len = 0;
    int total = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, keyBytes, bytes->data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plainBytes, &len, bytes->data() + kNonceSize, bodySize) != 1) {
        return std::nullopt;
    }
    total = len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                            bytes->data() + kNonceSize + bodySize) != 1) {
        return std::nullopt;
    }
    // The tag check: fails for a wrong key or any altered byte.
    if (EVP_DecryptFinal_ex(ctx.get(), plainBytes + total, &len) != 1) return std::nullopt;
    total += len;
    plain.resize(static_cast<size_t>(total));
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
