// Level 0 of the table as the editor's export writes it, character for character: the one
// expected text for every test that checks an export of it.
#pragma once

namespace level_text_test {

constexpr const char* kLevelZeroExport =
    "{\n"
    "vela::Size(1, 3), // Level Size\n"
    "0, // Theme Index\n"
    "2, // Lane Count\n"
    "{\n"
    "0,\n"
    "1,\n"
    "}, // Lane Color Indexes\n"
    "{\n"
    "1, \n"
    "1, \n"
    "0, \n"
    "}, // Tile States\n"
    "{\n"
    "1, \n"
    "0, \n"
    "0, \n"
    "}, // Tile Lane Indexes\n"
    "2, // Move Count\n"
    "{\n"
    "1, 0, \n"
    "}, // Moves\n"
    "},";

}  // namespace level_text_test
