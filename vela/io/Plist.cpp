/*
 * Turns the text of an XML property list into a tree of Node values, and converts the scalars in
 * that tree on request. parse() clears the result and hands the text to a Parser, whose methods
 * share one cursor, _pos, and move it forward as they accept input. parseValue() reads one element
 * and calls itself for whatever a dict or array holds. A failure travels back as false through
 * these calls while _error keeps its message, and parseDocument() finally adds the line number.
 */
#include "vela/io/Plist.h"

#include <cstdlib>
#include <cstring>

namespace vela::plist {

// A linear search in file order, so the first of two equal keys wins. The pointer refers into dict
// and is good only while dict is unchanged. A node that is not a dict has no entries and gives
// null.
const Node* Node::find(const std::string& key) const {
    for (const auto& [k, v] : dict)
        if (k == key) return &v;
    return nullptr;
}

double Node::asNumber() const {
    if (type == Type::BOOLEAN) return boolean ? 1.0 : 0.0;
    // Numbers are kept as text until asked for. strtod reads the longest numeric prefix: "12px"
    // gives 12, and text with no number, or the empty text of a dict or array, gives 0.
    return std::strtod(text.c_str(), nullptr);
}

// Numeric nodes are true for anything but zero, while other text must match one of three spellings
// exactly. So an integer "2" is true but a string "2" is false.
bool Node::asBool() const {
    if (type == Type::BOOLEAN) return boolean;
    if (type == Type::INTEGER || type == Type::REAL) return asNumber() != 0.0;
    return text == "true" || text == "YES" || text == "1";
}

namespace {

class Parser {
  public:
    explicit Parser(const std::string& s) : _s(s) {}

    bool parseDocument(Node& root, std::string& error) {
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!readOpenTag(name, selfClosing)) return fail(error, "expected <plist>");
        if (name == "plist") {
            if (selfClosing) return fail(error, "empty <plist>");
            skipMisc();
            if (!parseValue(root)) return fail(error, _error.c_str());
            skipMisc();
            if (!readCloseTag("plist")) return fail(error, "expected </plist>");
        } else {
            // The root element has no <plist> around it, and its tag has already been consumed.
            // Going back to its start lets parseValue() read it again as an ordinary value.
            _pos = _tagStart;
            if (!parseValue(root)) return fail(error, _error.c_str());
        }
        return true;
    }

  private:
    bool fail(std::string& error, const char* what) {
        int line = 1;
        for (size_t i = 0; i < _pos && i < _s.size(); ++i) line += _s[i] == '\n';
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // Keeps the first message, which comes from the innermost failure, and returns false so that
    // callers can write "step || setError(...)".
    bool setError(const std::string& e) {
        if (_error.empty()) _error = e;
        return false;
    }

    void skipSpace() {
        while (_pos < _s.size() && std::strchr(" \t\r\n", _s[_pos])) ++_pos;
    }

    // Whitespace, the XML declaration, processing instructions, comments and the doctype.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (_s.compare(_pos, 4, "<!--") == 0) {
                const size_t end = _s.find("-->", _pos + 4);
                // An unterminated construct consumes the rest of the text. _pos must never pass
                // _s.size(), because compare() throws when its start lies beyond the end.
                _pos = end == std::string::npos ? _s.size() : end + 3;
            } else if (_s.compare(_pos, 2, "<?") == 0) {
                const size_t end = _s.find("?>", _pos + 2);
                _pos = end == std::string::npos ? _s.size() : end + 2;
            } else if (_s.compare(_pos, 2, "<!") == 0) {
                const size_t end = _s.find('>', _pos + 2);
                _pos = end == std::string::npos ? _s.size() : end + 1;
            } else {
                return;
            }
        }
    }

    bool readOpenTag(std::string& name, bool& selfClosing) {
        // Remembered so that parseDocument() can step back over this tag.
        _tagStart = _pos;
        if (_pos >= _s.size() || _s[_pos] != '<' || _s.compare(_pos, 2, "</") == 0) return false;
        const size_t end = _s.find('>', _pos);
        if (end == std::string::npos) return false;
        std::string inside = _s.substr(_pos + 1, end - _pos - 1);
        selfClosing = !inside.empty() && inside.back() == '/';
        if (selfClosing) inside.pop_back();
        // Attributes are dropped by cutting at the first space. This also handles "<true />":
        // without the slash it is "true ", which becomes "true".
        const size_t space = inside.find_first_of(" \t\r\n");
        name = inside.substr(0, space);
        _pos = end + 1;
        return !name.empty();
    }

    bool readCloseTag(const char* name) {
        skipMisc();
        const std::string tag = std::string("</") + name;
        if (_s.compare(_pos, tag.size(), tag) != 0) return false;
        _pos += tag.size();
        skipSpace();
        if (_pos >= _s.size() || _s[_pos] != '>') return false;
        ++_pos;
        return true;
    }

    bool readText(const char* name, std::string& out) {
        const std::string close = std::string("</") + name;
        // Only "</name" is searched for, so that readCloseTag() can accept spaces before the '>'.
        // A longer name such as "</strings>" also stops the search for "string", but then fails
        // there.
        const size_t end = _s.find(close, _pos);
        if (end == std::string::npos) return setError(std::string("unclosed <") + name + ">");
        out = unescape(_s.substr(_pos, end - _pos));
        _pos = end;
        return readCloseTag(name) || setError(std::string("bad </") + name + ">");
    }

    static std::string unescape(const std::string& raw) {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out.push_back(raw[i]);
                continue;
            }
            const size_t semi = raw.find(';', i);
            if (semi == std::string::npos) {
                // With no semicolon left there can be no entity, so the ampersand stands for
                // itself.
                out.push_back('&');
                continue;
            }
            const std::string entity = raw.substr(i + 1, semi - i - 1);
            if (entity == "amp")
                out.push_back('&');
            else if (entity == "lt")
                out.push_back('<');
            else if (entity == "gt")
                out.push_back('>');
            else if (entity == "quot")
                out.push_back('"');
            else if (entity == "apos")
                out.push_back('\'');
            else if (!entity.empty() && entity[0] == '#') {
                const long code = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                                      ? std::strtol(entity.c_str() + 2, nullptr, 16)
                                      : std::strtol(entity.c_str() + 1, nullptr, 10);
                appendUtf8(out, code);
            } else {
                // An unknown entity is kept as written, with its '&' and ';'.
                out += raw.substr(i, semi - i + 1);
            }
            // Continues after the semicolon, so decoded output is not decoded again: "&amp;lt;"
            // becomes "&lt;", not "<".
            i = semi;
        }
        return out;
    }

    // Encodes one code point in one to four bytes, the lead byte taking the top bits and each
    // following byte six more. 0x20AC gives E2 82 AC. Negative values and those from 0x110000 up
    // add nothing.
    static void appendUtf8(std::string& out, long c) {
        if (c < 0) return;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x110000) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }

    bool parseValue(Node& node, int depth = 0) {
        // Bounds the recursion, so that deeply nested input cannot exhaust the stack. The root is
        // at depth 0, and a value at depth 65 is refused.
        if (depth > 64) return setError("nested too deeply");
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!readOpenTag(name, selfClosing)) return setError("expected a value");
        if (name == "true" || name == "false") {
            node.type = Node::Type::BOOLEAN;
            node.boolean = name == "true";
            return selfClosing || readCloseTag(name.c_str()) || setError("bad </" + name + ">");
        }
        if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data") {
            node.type = name == "integer" ? Node::Type::INTEGER
                                          : (name == "real" ? Node::Type::REAL : Node::Type::STRING);
            if (selfClosing) return true;
            return readText(name.c_str(), node.text);
        }
        if (name == "dict") {
            node.type = Node::Type::DICT;
            if (selfClosing) return true;
            for (;;) {
                skipMisc();
                // The end of the dict must be tested before reading a key, since readOpenTag()
                // refuses closing tags.
                if (_s.compare(_pos, 2, "</") == 0) return readCloseTag("dict") || setError("bad </dict>");
                std::string keyTag;
                bool keyClosed = false;
                if (!readOpenTag(keyTag, keyClosed) || keyTag != "key")
                    return setError("expected <key> in <dict>");
                std::string key;
                if (!keyClosed && !readText("key", key)) return false;
                Node value;
                if (!parseValue(value, depth + 1)) return false;
                // Entries are appended without looking for duplicates, which keeps file order and
                // leaves the choice to Node::find().
                node.dict.emplace_back(std::move(key), std::move(value));
            }
        }
        if (name == "array") {
            node.type = Node::Type::ARRAY;
            if (selfClosing) return true;
            for (;;) {
                skipMisc();
                if (_s.compare(_pos, 2, "</") == 0) return readCloseTag("array") || setError("bad </array>");
                Node value;
                if (!parseValue(value, depth + 1)) return false;
                node.array.push_back(std::move(value));
            }
        }
        return setError("unknown element <" + name + ">");
    }

    // A reference, not a copy: the text must outlive the Parser.
    const std::string& _s;
    size_t _pos = 0;
    size_t _tagStart = 0;
    std::string _error;
};

}  // namespace

bool parse(const std::string& xml, Node& root, std::string& error) {
    Parser parser(xml);
    // parseValue() appends to dict and array, so old content has to go first. After a failure root
    // may hold the type or entries read up to the fault.
    root = Node();
    return parser.parseDocument(root, error);
}

}  // namespace vela::plist
