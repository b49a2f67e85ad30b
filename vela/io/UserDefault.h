// The key-value settings store: bool and integer values by key. The host chooses the file;
// every change replaces the stored copy atomically, so a crash leaves the old or the new file,
// never half of one. Without a file the values live in memory only.
#pragma once

#include <map>
#include <cstdint>
#include <string>
#include <vector>

namespace vela {

class UserDefault {
  public:
    static constexpr const char* kDamagedSuffix = ".damaged";
    static UserDefault* getInstance();

    // Loads the file (if it exists) and writes there from now on. "" keeps values in memory.
    // A file that is there but cannot be read is logged once and never written over: the values
    // live in memory for this run. One that is not a settings file (another header) is kept as
    // NAME.damaged before the defaults replace it. Temporary files that killed writes left beside
    // it are removed.
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return _path; }

    // A bool is stored as a number: 1 or more reads as true, 0 or less as false.
    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    // A number beyond int's range reads as int's nearest end, never wrapped.
    int getIntegerForKey(const std::string& key, int defaultValue) const;
    // The whole number stored under key as type 'b' or 'i', as written; false when the key is
    // absent, of the other type or not a whole number (one beyond long long reads as its end).
    bool getStoredNumber(const std::string& key, char type, long long& value) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key) const { return _values.count(key) != 0; }
    void deleteValueForKey(const std::string& key);

    // Writes now (sets already write; for callers that expect it).
    bool flush();
    // Forgets everything in memory and the file path (tests, a new host).
    void reset();

  private:
    UserDefault() = default;
    bool load();
    bool keepForeign();

    std::string _path;
    bool _unreadable = false;
    std::vector<uint8_t> _foreign;  // a file that is not ours, until it is kept aside
    std::map<std::string, std::string> _values;  // typed text: "b:1", "i:42"
};

}  // namespace vela
