// A small tagged value and the string-keyed map used as event user data.
#pragma once

#include <string>
#include <unordered_map>

namespace vela {

class Value {
  public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING };

    Value() = default;
    explicit Value(bool v) : _type(Type::BOOLEAN), _int(v ? 1 : 0) {}
    explicit Value(int v) : _type(Type::INTEGER), _int(v) {}
    explicit Value(double v) : _type(Type::DOUBLE), _double(v) {}
    explicit Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
    explicit Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Conversions never fail: a value of another type converts as far as it sensibly can
    // (a string "12" gives 12, a number gives its decimal text), a null gives 0 / false / "".
    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

  private:
    Type _type = Type::NONE;
    int _int = 0;
    double _double = 0.0;
    std::string _string;
};

using ValueMap = std::unordered_map<std::string, Value>;

}  // namespace vela
