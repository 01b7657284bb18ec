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
    // 1..11: body glyphs. The wheel draws Sun and Moon as circles; these
    // strings serve the tables, the aspectarium and the sky chart.
    "C14BR6M-0.3,-1.9M-0.8,-1.6M-1.4,-1.4M-1.6,-0.8M-1.9,-0.3M-1.9,+0.3M-1.6,+0.8M-1.4,+1.4M-0.8,+1.6M-0.3,+1.9M+0.3,+1.9M+0.8,+1.6M+1.4,+1.4M+1.6,+0.8M+1.9,+0.3M+1.9,-0.3M+1.6,-0.8M+1.4,-1.4M+0.8,-1.6M+0.3,-1.9BM-6,-1D2BH1R2",  // Sun
    "C15BM+2,-6M-1.6,+0.2M-1.4,+0.6M-1.2,+1M-1,+1.2M-0.6,+1.4M-0.2,+1.6M+0.2,+1.6M+0.6,+1.4M+1,+1.2M+1.2,+1M+1.4,+0.6M+1.6,+0.2BM+1,-12M-0.9,+0.3M-0.9,+0.8M-0.6,+1.4M-0.5,+1.6M-0.1,+1.9M+0.1,+1.9M+0.5,+1.6M+0.6,+1.4M+0.9,+0.8M+0.9,+0.3",  // Moon
    "C11BM-3,-6M+0.2,+0.8M+0.7,+0.6M+1,+0.4M+1.1,+0.2M+1.1,-0.2M+1,-0.4M+0.7,-0.6M+0.2,-0.8BD5M-0.4,-1.5M-1.1,-1.1M-1.5,-0.4M-1.5,+0.4M-1.1,+1.1M-0.4,+1.5M+0.4,+1.5M+1.1,+1.1M+1.5,+0.4M+1.5,-0.4M+1.1,-1.1M+0.4,-1.5BG3D5BH2R4",  // Mercury
    "C10BM+4,-2M-0.3,-1.5M-0.9,-1.3M-1.3,-0.9M-1.5,-0.3M-1.5,+0.3M-1.3,+0.9M-0.9,+1.3M-0.3,+1.5M+0.3,+1.5M+0.9,+1.3M+1.3,+0.9M+1.5,+0.3M+1.5,-0.3M+1.3,-0.9M+0.9,-1.3M+0.3,-1.5BG4D5BM-3,-2R6",  // Venus
    "C12BF2M-0.3,-1.5M-0.9,-1.3M-1.3,-0.9M-1.5,-0.3M-1.5,+0.3M-1.3,+0.9M-0.9,+1.3M-0.3,+1.5M+0.3,+1.5M+0.9,+1.3M+1.3,+0.9M+1.5,+0.3M+1.5,-0.3M+1.3,-0.9M+0.9,-1.3M+0.3,-1.5BM-1,-3E5BL4R4D4",  // Mars
    "C13BM-5,-4E1M+2,-1F1D2M-1,+2G3R9BM-2,-8D12",  // Jupiter
    "C7BM-3,-6D11BM-2,-9R4BM-2,+4E1M+2,-1R2F1D2G2D2F1R1",  // Saturn
    "C9BM-5,-6D7BM+10,-7D7BM-10,-3R10BM-5,-4D8BM+2,+1D2G1L2H1U2E1R2F1",  // Uranus
    "C3BH5D2M+1,+2M+2,+1R4M+2,-1M+1,-2U2BM-5,-1D12BH3R6BM-9,-7E1F1BM+3,-1E1F1BM+3,+1E1F1",  // Neptune
    "C5BM-4,-6D12R8BM-8,-12R5M+2,+1M+1,+2M-1,+2M-2,+1L5",  // Pluto
    "C6BM-4,+2U3M+0.2,-1.2M+0.6,-1.2M+0.8,-0.8M+1.2,-0.6M+1.2,-0.2M+1.2,+0.2M+1.2,+0.6M+0.8,+0.8M+0.6,+1.2M+0.2,+1.2D3BM-6,+1D2G1L2H1U2E1R2F1BR8D2G1L2H1U2E1R2F1",  // lunar node
    // 12..14: footer texts
    "KELVORAN  (C) 2026 KELVORAN team.  F1 = Menu",
    // Footer text 2: clear of footer text 1 on its left and of the "Precise"
    // note on its right.
    " Astrology for desktops",
    "Charts from its own orbital theories",
    // 15, 16: the two pictures
    "Kelvoran.pic",
    "Worldmap.raw",
    "", "", "", "", "", "", "", "",
    // 25: title sub-line
    "Astrology Chart Workstation 2026",
    "",
};

// 1..12: zodiac sign glyphs.
const std::array<const char*, 13> second_table = {
    "",
    "C12BD6M-1,-6M-1,-3M-1,-2L2G1D2BM+6,+8M+1,-6M+1,-3M+1,-2R2F1D2",  // Aries
    "C10BM+4,+2M-0.3,-1.5M-0.9,-1.3M-1.3,-0.9M-1.5,-0.3M-1.5,+0.3M-1.3,+0.9M-0.9,+1.3M-0.3,+1.5M+0.3,+1.5M+0.9,+1.3M+1.3,+0.9M+1.5,+0.3M+1.5,-0.3M+1.3,-0.9M+0.9,-1.3M+0.3,-1.5BM-9,-8M+0.2,+1.2M+0.8,+1.2M+1.1,+0.8M+1.4,+0.6M+1.5,+0.2M+1.5,-0.2M+1.4,-0.6M+1.1,-0.8M+0.8,-1.2M+0.2,-1.2",  // Taurus
    "C14BM-2,-4D8BM+4,-8D8BM-7,-10M+2,+1R6M+2,-1BM-10,+12M+2,-1R6M+2,+1",  // Gemini
    "C11BM-1,-3D2G1L2H1U2E1R2F1BM-2,-1M+3,-1R3M+2,+1F1BM-1,+4D2G1L2H1U2E1R2F1BM-2,+3M-3,+1L3M-2,-1H1",  // Cancer
    "C12BM-2,+1D2G1L2H1U2E1R2F1BD1U4M+1,-3M+2,-1R2F1D2M-2,+4M-1,+2D2F1R2E1",  // Leo
    "C10BM-6,-5F1D9BU8M+1,-2R1M+1,+2D8BU8M+1,-2R1M+1,+2D6M+1,+2F1BM-2,-5E2R2D2M-2,+3M-3,+2",  // Virgo
    "C14BM-6,+2R4M-1,-2U2M+1,-2M+2,-1M+2,+1M+1,+2D2M-1,+2R4BM-12,+3R12",  // Libra
    "C11BM-6,-5F1D9BU8M+1,-2R1M+1,+2D8BU8M+1,-2R1M+1,+2D6M+1,+2R1E3BL2R2D2",  // Scorpius
    "C12BG5E10BL5R5D5BM-8,-1F4",  // Sagittarius
    "C10BM-6,-4E1M+2,+9M+3,-9D8M+1,+2F1BM-2,-4E2R2F1D2M-1,+2M-2,+1L2",  // Capricorn
    "C14BM-6,-1E2F2E2F2E2F2BM-12,+4E2F2E2F2E2F2",  // Aquarius
    "C11BM-5,-6F2M+1,+2D4M-1,+2G2BM+10,-12G2M-1,+2D4M+1,+2F2BM-10,-6R10",  // Pisces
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
