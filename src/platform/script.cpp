// The headless script language: one item a line, '#' starts a comment.
#include <cctype>
#include <cstdio>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "platform/cp437.h"

namespace {

// Turns script text into a list of ScriptItem records and later feeds them to the callbacks of a
// ScriptInput, a step per call. parse_script cuts the text into lines, reads text items itself
// through parse_quoted and gives the others to parse_item, which looks keys up in key_names. The
// first wrong line ends the parse, with its number and a quoted copy in the error.
// play_script_items keeps no state: its caller holds the list and the index of the next item
// between calls. parse_clock stands apart and reads a fixed date and time.
struct KeyName {
    const char* name;
    int scan;    // PC scan code of an extended key, 0 for a plain one
    char plain;  // the character of a plain key
};

// Names match exactly, capitals included. They must stay unique, because the lookup in parse_item
// runs through the whole table and would keep the last match.
const KeyName key_names[] = {
    {"F1", 59, 0},        {"F2", 60, 0},   {"F3", 61, 0},    {"F4", 62, 0},   {"F5", 63, 0},
    {"F6", 64, 0},        {"F7", 65, 0},   {"F8", 66, 0},    {"F9", 67, 0},   {"F10", 68, 0},
    {"Home", 71, 0},      {"Up", 72, 0},   {"PgUp", 73, 0},  {"Left", 75, 0}, {"Right", 77, 0},
    {"End", 79, 0},       {"Down", 80, 0}, {"PgDn", 81, 0},  {"Ins", 82, 0},  {"Del", 83, 0},
    {"Shift+Tab", 15, 0}, {"Esc", 0, 27},  {"Enter", 0, 13}, {"Tab", 0, 9},   {"Backspace", 0, 8},
};

// What a keyboard read returns: the character, or a zero and the scan code.
std::string key_text(const KeyName& key) {
    if (key.scan == 0) return std::string(1, key.plain);
    // The zero is built with a count, since the literal "\0" would convert to an empty string. Up
    // gives the two bytes 0 and 72.
    return std::string(1, '\0') + static_cast<char>(key.scan);
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// An all-blank string comes back empty, because b stops at e.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> words_of(const std::string& s) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_blank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !is_blank(s[i])) ++i;
        // Blanks at the end of the string leave i equal to start, and no empty word is added.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// A decimal integer with an optional minus sign, small enough for a coordinate.
bool parse_int(const std::string& s, int& value) {
    std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    // A lone minus sign has no digits and fails. Six digits at most keep v within 999999, so the
    // sum below cannot overflow an int.
    if (i >= s.size() || s.size() - i > 6) return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
    }
    // Written only on success. For "-42" the loop starts at index 1, v goes 4, 42, and the result
    // is -42.
    value = s[0] == '-' ? -v : v;
    return true;
}

// The result is a bit mask, 1 for left and 2 for right, so both is 3. An unknown word leaves
// buttons as it was.
bool parse_buttons(const std::string& s, int& buttons) {
    if (s == "none")
        buttons = 0;
    else if (s == "left")
        buttons = 1;
    else if (s == "right")
        buttons = 2;
    else if (s == "both")
        buttons = 3;
    else
        return false;
    return true;
}

// The quoted argument of `text`: \" and \\ are the only escapes; after the
// closing quote only blanks or a comment may follow.
bool parse_quoted(const std::string& rest, std::string& value, std::string& why) {
    // The string passed in starts just after the word text. For "a\"b" # note the value becomes
    // a"b and the comment is ignored; on failure value may hold the part read so far.
    std::size_t i = 0;
    while (i < rest.size() && is_blank(rest[i])) ++i;
    if (i >= rest.size() || rest[i] != '"') {
        why = "text needs a quoted string";
        return false;
    }
    ++i;
    value.clear();
    for (;;) {
        if (i >= rest.size()) {
            why = "text has no closing quote";
            return false;
        }
        const char c = rest[i++];
        if (c == '"') break;
        if (c == '\\') {
            // The bounds test covers a backslash that ends the line, which is then reported as a
            // bad escape.
            if (i < rest.size() && (rest[i] == '"' || rest[i] == '\\')) {
                value += rest[i++];
                continue;
            }
            why = "text allows only the escapes \\\" and \\\\";
            return false;
        }
        value += c;
    }
    while (i < rest.size() && is_blank(rest[i])) ++i;
    if (i < rest.size() && rest[i] != '#') {
        why = "text has more after its closing quote";
        return false;
    }
    return true;
}

// An item as an error message quotes it: at most 60 characters, control
// bytes and bytes that are not UTF-8 written as \xNN.
std::string quoted_item(const std::string& item) {
    constexpr int kShown = 60;
    std::string out = "'";
    int shown = 0;
    std::size_t i = 0;
    while (i < item.size() && shown < kShown) {
        const unsigned char c = static_cast<unsigned char>(item[i]);
        // The lead byte gives the length of the UTF-8 sequence, and 0 marks a byte that cannot
        // start one. 0xC3 shifted right by 5 is 6, so it starts a pair.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= item.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(item[i + k]) & 0xC0) == 0x80;
        // A bad byte is escaped alone and the scan resumes at the very next one, so valid
        // characters after it still show as themselves.
        if (!valid || c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
            ++i;
        } else {
            out.append(item, i, length);
            i += length;
        }
        // An escape counts as one character here although it prints as four.
        ++shown;
    }
    if (i < item.size()) out += "...";
    return out + "'";
}

// One item other than text, as its words; false with `why` set when it is wrong.
bool parse_item(const std::vector<std::string>& words, const std::string& body, int line,
                std::vector<ScriptItem>& items, std::string& why) {
    // Needs at least one word, which parse_script ensures by skipping empty lines. Items are added
    // only after an item's checks have passed, so a wrong one adds nothing.
    const std::string& first = words[0];
    ScriptItem item;
    item.line = line;
    auto fail_with = [&](const std::string& text) {
        why = text;
        return false;
    };
    const std::size_t args = words.size() - 1;
    const std::string quoted = quoted_item(body);

    const KeyName* key = nullptr;
    for (const KeyName& k : key_names) {
        if (first == k.name) key = &k;
    }
    if (key) {
        if (args != 0) return fail_with("a key takes nothing after it: " + quoted);
        item.kind = ScriptItem::Key;
        item.text = key_text(*key);
        // The length is tested first, so index 5 exists. Ctrl+A gives code 1 and Ctrl+Z gives 26.
        items.push_back(item);
    } else if (first.size() == 6 && first.compare(0, 5, "Ctrl+") == 0 && first[5] >= 'A' &&
               first[5] <= 'Z') {
        if (args != 0) return fail_with("a key takes nothing after it: " + quoted);
        item.kind = ScriptItem::Key;
        item.text = std::string(1, static_cast<char>(first[5] - 'A' + 1));
        items.push_back(item);
    } else if (first == "char") {
        int code = 0;
        // Code 0 is refused because a leading zero byte marks an extended key in a key text.
        if (args != 1 || !parse_int(words[1], code) || code < 1 || code > 255) {
            return fail_with("char needs one code 1..255: " + quoted);
        }
        item.kind = ScriptItem::Key;
        item.text = std::string(1, static_cast<char>(code));
        items.push_back(item);
    } else if (first == "mouse") {
        item.kind = ScriptItem::Mouse;
        if (args < 2 || args > 3 || !parse_int(words[1], item.x) ||
            !parse_int(words[2], item.y) ||
            (args == 3 && !parse_buttons(words[3], item.buttons))) {
            return fail_with("mouse needs X Y [left|right|both|none]: " + quoted);
        }
        items.push_back(item);
    } else if (first == "click") {
        item.kind = ScriptItem::Mouse;
        item.buttons = 1;
        if (args < 2 || args > 3 || !parse_int(words[1], item.x) ||
            !parse_int(words[2], item.y) ||
            (args == 3 && words[3] != "left" && words[3] != "right")) {
            return fail_with("click needs X Y [left|right]: " + quoted);
        }
        // The word is known to be left or right by now, so the result needs no test. Without it
        // the button stays left.
        if (args == 3) parse_buttons(words[3], item.buttons);
        // One click becomes two items, the press and then the release at the same place, so
        // playing it takes two calls.
        items.push_back(item);
        item.buttons = 0;  // released on the next poll
        items.push_back(item);
    } else if (first == "wait") {
        if (args != 0) return fail_with("wait takes nothing after it: " + quoted);
        item.kind = ScriptItem::Wait;
        items.push_back(item);
    } else if (first == "snap") {
        if (args != 1) return fail_with("snap needs one NAME: " + quoted);
        item.kind = ScriptItem::Snap;
        item.text = words[1];
        items.push_back(item);
    } else {
        return fail_with("unknown item " + quoted);
    }
    return true;
}

}  // namespace

// On failure, items still holds what the lines before the wrong one gave.
bool parse_script(const std::string& text, std::vector<ScriptItem>& items, std::string& error) {
    items.clear();
    error.clear();
    // A byte-order mark, as some editors write at the start of UTF-8 files.
    std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line_number = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        // This may step one past the end when the last line has no newline; the loop condition
        // then stops.
        pos = end + 1;
        ++line_number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();

        const std::string line = trim(raw);
        // Without a '#' find returns npos and the whole line is kept. A snap name can therefore
        // hold neither '#' nor blanks.
        const std::string body = trim(line.substr(0, line.find('#')));
        const std::vector<std::string> words = words_of(body);
        if (words.empty()) continue;  // blank or comment only
        const std::string& first = words[0];

        const std::string where = "line " + std::to_string(line_number) + ": ";
        auto fail = [&](const std::string& why) {
            error = where + why;
            return false;
        };
        if (first == "text") {
            std::string utf8, why;
            // Taken from line, not body, because body is cut at the first '#' even inside the
            // quotes. Since line is trimmed and its first word is text, the argument starts at
            // index 4.
            if (!parse_quoted(line.substr(4), utf8, why)) return fail(why + ": " + quoted_item(line));
            ScriptItem item;
            item.line = line_number;
            item.kind = ScriptItem::Text;
            // The item stores code page 437 bytes, one for each character, which lets playback
            // send them as single keys.
            if (!utf8_to_cp437(utf8, item.text)) {
                return fail("text has a character with no code page 437 form: " + quoted_item(line));
            }
            items.push_back(item);
            continue;
        }

        if (std::string why; !parse_item(words, body, line_number, items, why)) return fail(why);
    }
    return true;
}

void play_script_items(const std::vector<ScriptItem>& script, std::size_t& next,
                       const ScriptInput& input) {
    while (next < script.size()) {
        // The index moves on before the item is played, so an item whose callback throws is not
        // played again.
        const ScriptItem& item = script[next++];
        switch (item.kind) {
            case ScriptItem::Key:
                input.key(item.text);
                return;
            case ScriptItem::Text:
                // The whole string goes in during one call, as separate one-character keys. An
                // empty string sends nothing and still uses up the call, like a wait.
                for (char c : item.text) input.key(std::string(1, c));
                return;
            case ScriptItem::Mouse:
                input.mouse(item.x, item.y, item.buttons);
                return;
            case ScriptItem::Wait:
                return;
            case ScriptItem::Snap:
                input.snap(item.text);
                // A snap does not use up the call: the loop goes on to the item after it, so snap
                // followed by Enter does both at once.
                break;
        }
    }
}

bool parse_clock(const std::string& text, ClockReading& clock) {
    // YYYY-MM-DDTHH:MM:SS, every field its full width.
    static const char shape[] = "dddd-dd-ddTdd:dd:dd";
    // The size of shape includes its closing zero, hence the minus one: the text must be exactly
    // 19 characters.
    if (text.size() != sizeof shape - 1) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // Where shape has a d, a digit must stand; elsewhere the character must match exactly.
        // After this loop std::stoi sees only digits, so it cannot throw and no field is negative.
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
    }
    auto field = [&](std::size_t at, std::size_t width) {
        return std::stoi(text.substr(at, width));
    };
    ClockReading c{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
    static const int month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February passes with 29 days here and the leap-year test below settles it. The month is
    // checked before it serves as an index.
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > month_days[c.month - 1]) {
        return false;
    }
    // 2000 is a leap year because 400 divides it; 1900 is not, so 1900-02-29 is refused.
    const bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
    if (c.month == 2 && c.day == 29 && !leap) return false;
    if (c.hour > 23 || c.minute > 59 || c.second > 59) return false;
    // The caller's clock changes only once every check has passed.
    clock = c;
    return true;
}
