// The endless run's progress, in a file of its own beside the progress file (whose level
// statuses stay as they are): the endless level the player has reached, and whether the endless
// run was the last thing played (a start-up then opens it). Plain text, three lines:
//   "lanes-endless 1\nlevel N\nlast 0|1\n"
// Standard library only, so tools and tests read it as the game does.
#pragma once

#include <cstdint>
#include <string>

namespace endless {

constexpr const char* kFileName = "usr-endless.txt";
// The highest level number a file may hold; a larger one is damage, not play.
constexpr int32_t kMaxLevel = 1'000'000'000;

struct Fields {
    int32_t level = 1;  // the endless level reached: the one the run continues at, 1 and up
    bool lastPlayed = false;
};

std::string formatText(const Fields& fields);

// A text this game wrote: the heading line, then the two fields in order, each once, and nothing
// else but a final line break. Anything else is refused (false, with the reason in `error`) and `fields`
// is left alone.
bool parseText(const std::string& text, Fields& fields, std::string& error);

// What a save keeps when another game has written the file meanwhile: the further level of the
// two, and this game's own last-played flag.
Fields merged(const Fields& mine, const Fields& onDisk);

}  // namespace endless
