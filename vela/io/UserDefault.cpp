#include "vela/io/UserDefault.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "vela/base/Log.h"
#include "vela/io/FileUtils.h"

namespace vela {

// File format: a first line "vela-settings 1", then one "key<TAB>b|i<TAB>value" line per key.
// Tabs, newlines and backslashes in keys are written as \t, \n and \\.

namespace {
constexpr const char* kHeader = "vela-settings 1";

// Keeps raw tabs and newlines out of keys, so load() can split the text at newlines and take the
// first tab as the end of the key.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Consuming the backslash together with its partner keeps an escaped backslash followed by
        // n from turning into a newline. A lone backslash at the end is kept.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            out.push_back(n == 't' ? '\t' : (n == 'n' ? '\n' : n));
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    static auto* instance = new UserDefault();  // never destroyed
    return instance;
}

void UserDefault::setFilePath(const std::string& path) {
    _path = path;
    _values.clear();
    if (!_path.empty()) load();
}

void UserDefault::reset() {
    _unreadable = false;
    _foreign.clear();
    _path.clear();
    _values.clear();
}

bool UserDefault::load() {
    _unreadable = false;
    _foreign.clear();
    FileUtils::removeStaleTemporaries(_path);
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!FileUtils::readFile(_path, bytes, &error)) {
        if (error == ENOENT) return false;
        // Something is there that we cannot read: never replace it in this run, or a passing
        // fault (permissions, a folder made by hand) would cost the player their settings.
        _unreadable = true;
        log("vela: settings file %s could not be read (%s); playing on defaults and not writing over it",
            _path.c_str(), FileUtils::errorText(error).c_str());
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            first = false;
            if (line != kHeader) {
                log("vela: settings file %s is not ours; starting from defaults", _path.c_str());
                _values.clear();
                _foreign = std::move(bytes);  // kept aside before anything replaces it
                return false;
            }
            continue;
        }
        const size_t t1 = line.find('\t');
        const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        const std::string type = line.substr(t1 + 1, t2 - t1 - 1);
        if (type != "b" && type != "i") continue;
        _values[unescape(line.substr(0, t1))] = type + ":" + line.substr(t2 + 1);
    }
    return true;
}

bool UserDefault::flush() {
    if (_path.empty()) return true;
    if (_unreadable) return false;  // said once, when it could not be read
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, typed] : _values) {
        text += escape(key);
        text += '\t';
        text += typed.substr(0, 1);
        text += '\t';
        text += typed.substr(2);
        text += '\n';
    }
    std::string error;
    if (!_foreign.empty() && !keepForeign()) return false;
    if (!FileUtils::writeFileAtomically(_path, text.data(), text.size(), error)) {
        log("vela: could not write settings file %s: %s", _path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// A file that is not ours may be a player's, or ours from a version to come: it goes to
// NAME.damaged before the first write replaces it, unless something that is not a file stands
// there. If it cannot be kept, it is not written over.
bool UserDefault::keepForeign() {
    const std::string aside = _path + kDamagedSuffix;
    int number = 0;
    const FileUtils::Entry entry = FileUtils::examine(aside, &number);
    std::string error;
    if (entry == FileUtils::Entry::NotAFile || entry == FileUtils::Entry::Unreadable) {
        log("vela: %s is left alone (%s); settings file %s is replaced without a copy", aside.c_str(),
            FileUtils::errorText(number).c_str(), _path.c_str());
    } else if (!FileUtils::linkOrCopy(_path, aside, _foreign, error)) {
        log("vela: settings file %s not written: it could not be kept as %s (%s)", _path.c_str(), aside.c_str(),
            error.c_str());
        _foreign.clear();
        _unreadable = true;  // the values live in memory for this run
        return false;
    }
    _foreign.clear();
    return true;
}

bool UserDefault::getStoredNumber(const std::string& key, char type, long long& value) const {
    auto it = _values.find(key);
    // In "i:42" the type is at 0, the colon at 1 and the digits start at 2, so anything shorter
    // than three characters has no number.
    if (it == _values.end() || it->second.size() < 3 || it->second[0] != type || it->second[1] != ':')
        return false;
    const char* digits = it->second.c_str() + 2;
    char* end = nullptr;
    const long long v = std::strtoll(digits, &end, 10);  // saturates at its ends on overflow
    // Refuses text without digits and text with something after them, such as "12x"; value is then
    // left untouched.
    if (end == digits || *end != '\0') return false;
    value = v;
    return true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    long long v = 0;
    return getStoredNumber(key, 'b', v) ? v >= 1 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    long long v = 0;
    if (!getStoredNumber(key, 'i', v)) return defaultValue;
    // With a 32-bit int, a stored 3000000000 reads as 2147483647.
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Replaces whatever type the key held, so reading it as an integer then gives the default. If
    // the write fails, the new value still stands in memory.
    _values[key] = value ? "b:1" : "b:0";
    flush();
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    _values[key] = "i:" + std::to_string(value);
    flush();
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // Deleting an absent key changes nothing, so the file is not rewritten.
    if (_values.erase(key)) flush();
}

}  // namespace vela
