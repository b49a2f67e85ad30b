// The level text: every record read has a size of 1..10 a side and counts inside its arrays, and
// prints back to a text that reads as the same records.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "game/board/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Level> levels;
    LevelTextError error;
    if (!parseLevelText(text, levels, error)) {
        FUZZ_CHECK(error.line >= 0 && !error.message.empty());
        return 0;
    }
    std::string printed;
    for (const Level& level : levels) {
        FUZZ_CHECK(level.size.width >= 1 && level.size.width <= 10);
        FUZZ_CHECK(level.size.height >= 1 && level.size.height <= 10);
        printed += exportLevelText(level) + "\n";
    }
    std::vector<Level> again;
    FUZZ_CHECK(parseLevelText(printed, again, error));
    FUZZ_CHECK(again.size() == levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
        FUZZ_CHECK(exportLevelText(again[i]) == exportLevelText(levels[i]));
    return 0;
}
