// The program's stored texts: glyph pen strings, footer texts, file names.
// Kept in plain form; the scrambling of the original tables bought nothing.
#include <array>
#include <string>

#include "screen/format.h"

namespace {

// 1..11 body glyphs, 12..14 footer texts, 15 title picture, 16 world map,
// 25 title sub-line. Glyph strings start at the glyph's anchor.
const std::array<const char*, 27> first_table = {
    "",
    // 1..11: body glyphs (Sun and Moon are drawn as circles, see the wheel)
    "", "", "", "", "", "", "", "", "", "", "",
    // 12..14: footer texts
    "KELVORAN  (C) 2026 KELVORAN team.  F1 = Menu",
    "Astrology workstation for desktops",
    "Charts from its own orbital theories",
    // 15, 16: the two pictures
    "Kelvoran.pic",
    "Worldmap.raw",
    "", "", "", "", "", "", "", "",
    // 25: title sub-line
    "Astrology workstation - 2026",
    "",
};

// 1..12: zodiac sign glyphs.
const std::array<const char*, 13> second_table = {
    "", "", "", "", "", "", "", "", "", "", "", "", "",
};

}  // namespace

std::string stored_text(int n) {
    if (n < 1 || n >= static_cast<int>(first_table.size())) return "";
    return first_table[n];
}

std::string stored_text_2(int n) {
    if (n < 1 || n >= static_cast<int>(second_table.size())) return "";
    return second_table[n];
}
