/*
 * Turns arbitrary bytes and file steps into plain ASCII text for test names and failure messages.
 */
#include "support/case_names.h"

std::string case_name(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        // Only ASCII counts: gtest takes no other byte in a name.
        const bool kept =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = true;
            continue;
        }
        // The underscore waits for the next kept character, so none lands at either end: "disk
        // full, k 3!" gives disk_full_k_3.
        if (gap && !name.empty()) name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "empty" : name;
}

std::string printable(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // Unsigned, because a negative char would index digits out of range; 0xE9 gives \xE9.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "; ";
        } else if (b < 0x20 || b >= 0x7F) {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

const char* step_word(FileStep step) {
    switch (step) {
        case FileStep::Write: return "Write";
        case FileStep::Close: return "Close";
        case FileStep::Rename: return "Rename";
    }
    // Reached only by a value outside the three cases; without a default label, compilers can warn
    // about an unhandled enumerator.
    return "unknown step";
}
