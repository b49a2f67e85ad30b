// progress: look at and write the player's progress file, for support and for tests.
//   progress show FILE    the plain text on the first line, then the fields it holds
//   progress write FILE   writes the file the game would write for the plain text on stdin
//   progress new FILE     writes the file of a new game
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/state/ProgressFile.h"
#include "hosts/common/HostCipher.h"
#include "vela/io/FileUtils.h"

namespace {

// A macro that the build supplies. Both deciphering in show and enciphering in writeText use it,
// so a file opens only in a build with the same key.
constexpr const char* kKey = LANES_PROGRESS_KEY;
// sizeof of a string literal counts the closing NUL, so 17 means 16 characters.
static_assert(sizeof(LANES_PROGRESS_KEY) == 17, "the progress key has 16 characters");

// A wrong command line exits with 2, while fail gives 1, so a script can tell misuse from a file
// or text that was refused.
int usage() {
    std::cerr << "usage: progress show FILE | progress write FILE < TEXT | progress new FILE\n";
    return 2;
}

int fail(const std::string& message) {
    std::cerr << "progress: " << message << "\n";
    return 1;
}

// values must hold kLevelCount entries. A wider gap goes before indexes 10, 20 and so on, which
// sets the levels out in groups of ten.
void printList(const char* name, const int32_t* values) {
    std::cout << name << ":";
    for (int i = 0; i < kLevelCount; ++i) std::cout << (i % 10 == 0 && i > 0 ? "  " : " ") << values[i];
    std::cout << "\n";
}

// Undoes writeText step by step: read the bytes, unwrap the cipher text, decipher it, then parse
// the fields. Each step has its own message, so the user learns how far the file got.
int show(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!progress::readFile(path, bytes, why)) return fail("cannot read " + path + ": " + why);
    std::string cipherText;
    std::string reason;
    if (!progress::decodeFile(bytes, cipherText, reason)) {
        static const std::string endless = "lanes-endless ";
        // The size is compared first because std::equal reads 14 bytes from the file, which may be
        // shorter.
        if (bytes.size() >= endless.size() && std::equal(endless.begin(), endless.end(), bytes.begin()))
            return fail(path +
                        ": the endless run's file, not a progress file: it is plain text, read it as it is");
        return fail(path + ": " + reason);
    }
    std::optional<std::string> plain = lanes::host::decryptText(kKey, cipherText);
    if (!plain) return fail(path + ": does not decipher with this build's key (wrong key or damaged file)");
    // Printed before parsing, so text that the game would refuse can still be seen, although the
    // exit status is then 1.
    std::cout << *plain << "\n";

    progress::Fields fields = progress::newGameFields();
    if (!progress::parseText(*plain, fields, reason)) {
        return fail(path + ": the game cannot use this text (" + reason + "); it starts a new game");
    }
    std::cout << "current level: " << fields.curLvlIdx << "\n";
    std::cout << "last level: " << fields.lastLevelIdx << "\n";
    printList("statuses", fields.levelStatus);
    std::cout << "reserved count: " << fields.reservedCount << "\n";
    // printList takes int32_t values, so the flags are copied out as 0 or 1.
    int32_t flags[kLevelCount];
    for (int i = 0; i < kLevelCount; ++i) flags[i] = fields.reservedFlags[i] ? 1 : 0;
    printList("reserved flags", flags);
    return 0;
}

int writeText(const std::string& path, const std::string& plain) {
    std::optional<std::string> cipherText = lanes::host::encryptText(kKey, plain);
    if (!cipherText) return fail("cannot encipher the text");
    std::string error;
    const std::vector<uint8_t> bytes = progress::encodeFile(*cipherText);
    if (!vela::FileUtils::writeFileAtomically(path, bytes.data(), bytes.size(), error)) {
        return fail(path + ": " + error);
    }
    return 0;
}

// Every check comes before writeText, so refused input leaves an existing file as it was.
int write(const std::string& path) {
    // The extra parentheses keep this from being read as a function declaration. Stream buffer
    // iterators also keep whitespace, which >> would skip.
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.find('\0') != std::string::npos) return fail("the text holds a NUL character");
    // Line ends at the close of the input are already gone, so "a\nb\n" has become "a\nb" here and
    // is refused for the inner break.
    if (text.find_first_of("\r\n") != std::string::npos) return fail("the text must be a single line");
    progress::Fields fields = progress::newGameFields();
    std::string reason;
    // The parse serves only as a check: fields is dropped, and the text is written as typed rather
    // than formatted again.
    if (!progress::parseText(text, fields, reason)) return fail("malformed progress text: " + reason);
    return writeText(path, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string verb = argv[1];
    const std::string path = argv[2];
    if (verb == "show") return show(path);
    if (verb == "write") return write(path);
    if (verb == "new") return writeText(path, progress::formatText(progress::newGameFields()));
    return usage();
}
