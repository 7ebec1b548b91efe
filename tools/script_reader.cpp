/*
 * Turns a line-based scenario script into a list of Command records. readScript pulls lines from a
 * stream and hands each to parseLine, which splits it into a verb and arguments made of bare words
 * and double-quoted texts. checkForm then rejects unknown verbs and argument lists that do not fit
 * the verb's shape. Every problem is thrown as a ScriptError carrying the 1-based line number, and
 * namedKey supplies the key names that "key" commands may use.
 */
#include "script_reader.h"

#include <map>
#include <set>

#include "platform/controls/control.h"
#include "platform/dates.h"
#include "platform/utf8.h"

namespace wb::scenario {

// Lookup is exact and case-sensitive, so "enter" is not found; most entries carry zero as their
// second number. checkForm treats nullopt as a bad key argument.
std::optional<NamedKey> namedKey(const std::string& name) {
    static const std::map<std::string, NamedKey> table = {
        {"Enter", {keys::kReturn, 13}},   {"Backspace", {keys::kBack, 8}},
        {"Escape", {keys::kEscape, 27}},  {"Tab", {keys::kTab, 0}},
        {"Delete", {keys::kDelete, 0}},   {"Up", {keys::kUp, 0}},
        {"Down", {keys::kDown, 0}},       {"Left", {keys::kLeft, 0}},
        {"Right", {keys::kRight, 0}},     {"Home", {keys::kHome, 0}},
        {"End", {keys::kEnd, 0}},         {"PageUp", {keys::kPageUp, 0}},
        {"PageDown", {keys::kPageDown, 0}},
        {"Insert", {keys::kInsert, 0}},   {"A", {'A', 0}}, {"C", {'C', 0}},
        {"V", {'V', 0}},                  {"X", {'X', 0}}, {"Z", {'Z', 0}},
    };
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

namespace {

// '\r' counts as blank so that a trailing carriage return left by getline on CRLF input is skipped
// like a space.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Expects i on the opening quote and leaves it just past the closing quote. End of line before the
// closing quote, or an escape outside the six listed, throws.
Arg readQuoted(const std::string& s, size_t& i, int line) {
    std::string text;
    ++i;  // opening quote
    while (true) {
        if (i >= s.size()) throw ScriptError(line, "unterminated text");
        char c = s[i++];
        if (c == '"') break;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i >= s.size()) throw ScriptError(line, "unterminated text");
        char e = s[i++];
        switch (e) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case 't': text += '\t'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        // std::string keeps the embedded NUL, so "a\0b" becomes a three-character text.
        case '0': text += '\0'; break;
        default: throw ScriptError(line, std::string("unknown escape \\") + e);
        }
    }
    // The closing quote must end the line or be followed by a blank, so "x"y and "x"#c are both
    // rejected.
    if (i < s.size() && !isBlank(s[i]))
        throw ScriptError(line, "text must be followed by a blank");
    return {text, true};
}

// Accepts an optional leading minus followed by at least one digit. "-" and "+5" fail, and there
// is no range check.
bool isInteger(const Arg& a) {
    if (a.quoted || a.text.empty()) return false;
    size_t start = a.text[0] == '-' ? 1 : 0;
    if (start == a.text.size()) return false;
    for (size_t i = start; i < a.text.size(); ++i)
        if (a.text[i] < '0' || a.text[i] > '9') return false;
    return true;
}

// stod must consume the whole text. With "12abc", used is 2 against a size of 5, so it fails. An
// overflow makes stod throw, which is caught and gives false.
bool isNumber(const Arg& a) {
    if (a.quoted || a.text.empty()) return false;
    size_t used = 0;
    try {
        std::stod(a.text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == a.text.size();
}

bool isWord(const Arg& a) { return !a.quoted && !a.text.empty(); }

// A quoted argument never matches, so a keyword written in quotes is rejected.
bool oneOf(const Arg& a, std::initializer_list<const char*> words) {
    if (a.quoted) return false;
    for (const char* w : words)
        if (a.text == w) return true;
    return false;
}

// Optional trailing words, each at most once.
bool flags(const std::vector<Arg>& args, size_t from, std::initializer_list<const char*> allowed) {
    std::set<std::string> seen;
    for (size_t i = from; i < args.size(); ++i) {
        // An empty tail passes. With "shift ctrl" both inserts succeed, while with "shift shift"
        // the second insert fails.
        if (!oneOf(args[i], allowed) || !seen.insert(args[i].text).second) return false;
    }
    return true;
}

}  // namespace

// Returns nullopt for a line holding only blanks or a comment.
std::optional<Command> parseLine(const std::string& utf8, int line) {
    if (!utf8::isValid(utf8)) throw ScriptError(line, "the line is not valid UTF-8");
    Command c;
    c.line = line;
    size_t i = 0;
    std::vector<Arg> words;
    while (true) {
        while (i < utf8.size() && isBlank(utf8[i])) ++i;
        // A '#' outside quotes ends the line, while inside quotes readQuoted keeps it as text.
        if (i >= utf8.size() || utf8[i] == '#') break;
        if (utf8[i] == '"') {
            words.push_back(readQuoted(utf8, i, line));
            continue;
        }
        size_t start = i;
        while (i < utf8.size() && !isBlank(utf8[i]) && utf8[i] != '"' && utf8[i] != '#') ++i;
        if (i < utf8.size() && utf8[i] == '"')
            throw ScriptError(line, "a text must start after a blank");
        words.push_back({utf8.substr(start, i - start), false});
    }
    if (words.empty()) return std::nullopt;
    // A quoted first word cannot serve as the verb.
    if (words[0].quoted) throw ScriptError(line, "a line starts with a verb");
    c.verb = words[0].text;
    c.args.assign(words.begin() + 1, words.end());
    return c;
}

// The lambda returns whether the arguments fit their verb. An unknown verb throws from inside it
// with its own message rather than "bad arguments". For example, "select grid 2 5" fits through
// the integer form.
void checkForm(const Command& c) {
    const auto& a = c.args;
    const std::string& v = c.verb;
    auto fits = [&]() -> bool {
        if (v == "start" || v == "print-log" || v == "dump" || v == "close" || v == "close-window")
            return a.empty();
        if (v == "today")
            return a.size() == 1 && isWord(a[0]) && parseDate(a[0].text).has_value();
        if (v == "type" || v == "type-here" || v == "paste" || v == "dblclick" || v == "select" ||
            v == "expect")
            return (a.size() == 2 && isWord(a[0]) && a[1].quoted) ||
                   (v == "select" && a.size() == 3 && isWord(a[0]) && isInteger(a[1]) && isInteger(a[2]));
        if (v == "click" || v == "focus" || v == "show") return a.size() == 1 && isWord(a[0]);
        // After the target word and a known key name, shift, ctrl and alt may follow in any order,
        // each once.
        if (v == "key")
            return a.size() >= 2 && isWord(a[0]) && !a[1].quoted && namedKey(a[1].text) &&
                   flags(a, 2, {"shift", "ctrl", "alt"});
        if (v == "cell") return a.size() == 3 && isWord(a[0]) && isInteger(a[1]) && isInteger(a[2]);
        if (v == "answer") return a.size() == 1 && oneOf(a[0], {"Yes", "No", "OK", "Cancel"});
        if (v == "fontdialog") {
            if (a.size() == 1 && oneOf(a[0], {"cancel"})) return true;
            // Needs a quoted font name and a numeric size such as 10.5, optionally followed by
            // bold and/or italic.
            return a.size() >= 2 && a[0].quoted && isNumber(a[1]) && flags(a, 2, {"bold", "italic"});
        }
        if (v == "printerdialog") return a.size() == 1 && oneOf(a[0], {"ok", "cancel"});
        if (v == "expect-printed" || v == "expect-not-printed") return a.size() == 1 && a[0].quoted;
        if (v == "sql" || v == "sql-write")
            return a.size() == 2 && oneOf(a[0], {"records", "settings"}) && a[1].quoted;
        if (v == "expect-sql") {
            // At least one quoted text must follow the database name, and every later argument
            // must be quoted.
            if (a.size() < 2 || !oneOf(a[0], {"records", "settings"})) return false;
            for (size_t i = 1; i < a.size(); ++i)
                if (!a[i].quoted) return false;
            return true;
        }
        if (v == "file" || v == "expect-file") return a.size() == 2 && a[0].quoted && a[1].quoted;
        if (v == "copy-file" || v == "expect-same-file") return a.size() == 2 && a[0].quoted && a[1].quoted;
        if (v == "mkdir" || v == "fifo") return a.size() == 1 && a[0].quoted;
        if (v == "expect-files") return a.size() == 2 && a[0].quoted && isInteger(a[1]);
        if (v == "crash-in-write" || v == "damage-page")
            return a.size() == 2 && oneOf(a[0], {"records", "settings"}) && a[1].quoted;
        if (v == "hold-lock" || v == "release-lock") return a.size() == 1 && oneOf(a[0], {"records", "settings"});
        if (v == "lock-wait") return a.size() == 1 && isInteger(a[0]);
        throw ScriptError(c.line, "unknown verb " + v);
    };
    if (!fits()) throw ScriptError(c.line, "bad arguments for " + v);
}

// Line numbers count every physical line, blank ones included. The first error propagates as an
// exception, so no partial list is returned.
std::vector<Command> readScript(std::istream& in) {
    std::vector<Command> commands;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (auto c = parseLine(text, line)) {
            checkForm(*c);
            commands.push_back(std::move(*c));
        }
    }
    return commands;
}

}  // namespace wb::scenario
