// Nodes kept in a list field are named after the field and their place in it, "tileSprites[3]",
// so that the scene dump and the tests find them.
#pragma once

#include <string>

inline std::string indexedName(const char* list, int index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}
