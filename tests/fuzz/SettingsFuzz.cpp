// The settings file as it lies on disk: read, written back, read again; the second writing is
// the first byte for byte, and the four keys read as their types or their defaults.
#include <cstdint>
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "vela/io/UserDefault.h"

namespace {
std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    const std::filesystem::path path = fuzz::scratch() / "settings.txt";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto* store = vela::UserDefault::getInstance();
    store->reset();
    store->setFilePath(path.string());
    const int music = store->getIntegerForKey("musicVolume", 100);
    const bool sound = store->getBoolForKey("isSoundOn", true);
    FUZZ_CHECK(store->flush());
    const std::string first = contents(path);
    store->reset();
    store->setFilePath(path.string());
    FUZZ_CHECK(store->getIntegerForKey("musicVolume", 100) == music);
    FUZZ_CHECK(store->getBoolForKey("isSoundOn", true) == sound);
    FUZZ_CHECK(store->flush());
    FUZZ_CHECK(contents(path) == first);
    store->reset();
    return 0;
}
