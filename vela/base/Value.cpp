/*
 * Converts a tagged value to whichever basic type the caller asks for, without ever failing: a
 * value holding nothing, or text that does not parse, gives false, zero or an empty string.
 * Booleans and integers share one int field, so the type tag alone tells them apart.
 */
#include "vela/base/Value.h"

#include <cstdlib>

namespace vela {

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
            return _int != 0;
        case Type::DOUBLE:
            return _double != 0.0;
        case Type::STRING:
            // Only these exact spellings are false; "0.0" and "FALSE" count as true.
            return !_string.empty() && _string != "0" && _string != "false";
        case Type::NONE:
            break;
    }
    return false;
}

int Value::asInt() const {
    switch (_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
            return _int;
        case Type::DOUBLE:
            return static_cast<int>(_double);
        case Type::STRING:
            // Reads leading digits only: "12abc" gives 12, and "1e3" gives 1 although asDouble
            // gives 1000.
            return static_cast<int>(std::strtol(_string.c_str(), nullptr, 10));
        case Type::NONE:
            break;
    }
    return 0;
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
            return _int;
        case Type::DOUBLE:
            return _double;
        case Type::STRING:
            return std::strtod(_string.c_str(), nullptr);
        case Type::NONE:
            break;
    }
    return 0.0;
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _int ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(_int);
        case Type::DOUBLE:
            // Writes six decimals, so 0.5 becomes "0.500000" and very small values lose their
            // digits.
            return std::to_string(_double);
        case Type::STRING:
            return _string;
        case Type::NONE:
            break;
    }
    return std::string();
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place: boolean true and integer 1 differ, while two empty values are
    // equal.
    if (_type != o._type) return false;
    switch (_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
            return _int == o._int;
        case Type::DOUBLE:
            return _double == o._double;
        case Type::STRING:
            return _string == o._string;
        case Type::NONE:
            break;
    }
    return true;
}

}  // namespace vela
