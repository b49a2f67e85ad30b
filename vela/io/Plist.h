// A reader for XML property lists: dict, array, key, string, integer, real, true, false
// (data and date are kept as their text). Enough for sprite sheets; no DTD processing.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vela::plist {

struct Node {
    enum class Type { DICT, ARRAY, STRING, INTEGER, REAL, BOOLEAN };
    Type type = Type::STRING;
    std::string text;  // scalars
    bool boolean = false;
    std::vector<std::pair<std::string, Node>> dict;  // in file order
    std::vector<Node> array;

    const Node* find(const std::string& key) const;
    std::string asString() const { return text; }
    double asNumber() const;
    bool asBool() const;
};

// The root object, or false with a message naming the line of the fault.
bool parse(const std::string& xml, Node& root, std::string& error);

}  // namespace vela::plist
