// The level code: whatever reads as a code gives a record that codes again, and that code reads
// back as the same record; whatever does not read says why in one line.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "game/board/LevelCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string code(reinterpret_cast<const char*>(data), size);
    Level level{};
    std::string why;
    if (!readLevelCode(code, level, why)) {
        FUZZ_CHECK(!why.empty() && why.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(level.size.width >= 1 && level.size.width <= 10);
    FUZZ_CHECK(level.size.height >= 1 && level.size.height <= 10);
    FUZZ_CHECK(level.moveCount >= 0 && level.moveCount <= kMaxMoves);
    const std::string again = levelCode(level);
    FUZZ_CHECK(!again.empty());
    Level reread{};
    FUZZ_CHECK(readLevelCode(again, reread, why));
    FUZZ_CHECK(std::memcmp(&reread, &level, sizeof(Level)) == 0);
    return 0;
}
