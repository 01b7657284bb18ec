// Pieces of headless scripts the tests put together.
#pragma once

#include <cstddef>
#include <string>

// `text "s"` followed by one wait a character (and `extra_waits` more), so the
// type-ahead drains before the next item: a screen that drops typed-ahead
// keys afterwards loses nothing.
inline std::string typed(const std::string& s, int extra_waits = 0) {
    std::string items = "text \"" + s + "\"\n";
    for (std::size_t k = 0; k < s.size() + static_cast<std::size_t>(extra_waits); ++k)
        items += "wait\n";
    return items;
}

// One character a `text` item: for screens that read a key at a time.
inline std::string typed_one_by_one(const std::string& s) {
    std::string items;
    for (char c : s) items += std::string("text \"") + c + "\"\n";
    return items;
}

// The item `times` times, a line each.
inline std::string repeated(const std::string& item, int times) {
    std::string items;
    for (int k = 0; k < times; ++k) items += item + "\n";
    return items;
}

// Replaces a form field's text (at most `width` characters) by `s`.
inline std::string field(const std::string& s, int width = 28) {
    return repeated("Backspace", width) + typed(s);
}
