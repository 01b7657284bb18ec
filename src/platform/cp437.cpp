// Code page 437 <-> UTF-8 for typed text, script text and messages on stderr.
#include "platform/cp437.h"

#include <cstdint>

namespace {

// Unicode code points of bytes 128..255.
const std::uint16_t upper_half[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// Look-alikes people type for the same glyphs (Greek beta and mu, ohm sign).
struct Alias {
    std::uint32_t code_point;
    unsigned char byte;
};
// These are looked up only after upper_half has no match, and only on the way in. A typed U+03B2
// becomes byte 0xE1, but that byte goes out again as U+00DF, so such a character does not survive
// a round trip.
const Alias aliases[] = {{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}};

// Appends one code point in one, two or three bytes. There is no four-byte branch, so cp must stay
// below 0x10000. The callers keep to that, as they pass only single bytes and values from the two
// 16-bit tables.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The top five bits go into the lead byte and the low six into the second: 0x00E9 gives
        // 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Four bits, then six, then six: 0x2592 gives 0xE2 0x96 0x92.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The byte for a code point, or -1.
int byte_for(std::uint32_t cp) {
    // The first 128 codes are the same on both sides, control codes included, so most text never
    // reaches the scans below.
    if (cp < 0x80) return static_cast<int>(cp);
    // The table is in byte order, not code point order, so it is scanned from the start. U+00E9 is
    // found at index 2 and gives byte 130.
    for (int i = 0; i < 128; ++i) {
        if (upper_half[i] == cp) return 128 + i;
    }
    for (const Alias& a : aliases) {
        if (a.code_point == cp) return a.byte;
    }
    return -1;
}

// The code point at text[i], moving i past it; -1 for ill-formed bytes
// (i then moves one byte on).
long next_code_point(const std::string& text, std::size_t& i) {
    // The caller must make sure that i is inside the text. The cast matters where char is signed:
    // without it a byte such as 0xE2 would be negative and pass for ASCII in the comparisons
    // below.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t cp = lead;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // Leads 0xC0 and 0xC1 are left out because they could only spell ASCII in two bytes. That is
    // why the overlong test further down needs no case for one extra byte.
    if (lead >= 0xC2 && lead < 0xE0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        // Leads from 0xF5 up would always give a value beyond 0x10FFFF, so they fall through to
        // the ill-formed case with the stray continuation bytes 0x80..0xBF.
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return -1;
    }
    // The last byte needed is at i + extra, and it must exist before the loop reads it. A text
    // that ends in 0xE2 0x96 fails here with i at 0, since 0 + 2 >= 2. The next call then rejects
    // 0x96 by itself, so one cut character counts as two ill-formed bytes.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Only the lead is skipped, because the byte that broke the sequence may start a good
            // character: 0xC3 0x41 gives -1 and then 'A'.
            ++i;
            return -1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // A value that would fit a shorter form is refused, so each character has just one spelling.
    // 0xE0 0x80 0xAF decodes to 0x2F, below 0x800, and is ill-formed.
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    // 0xD800 to 0xDFFF are the UTF-16 surrogates, which are not characters and have no valid UTF-8
    // form.
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
        ++i;
        return -1;
    }
    i += 1 + static_cast<std::size_t>(extra);
    return static_cast<long>(cp);
}

}  // namespace

std::string cp437_to_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The loop variable is unsigned so that c - 0x80 is an index from 0 to 127. Every byte has an
    // entry, so this direction cannot fail.
    for (unsigned char c : text) append_utf8(out, c < 0x80 ? c : upper_half[c - 0x80]);
    return out;
}

bool utf8_to_cp437(const std::string& text, std::string& out) {
    // The output is emptied before the input is read, so text and out must not be the same string.
    out.clear();
    bool complete = true;
    for (std::size_t i = 0; i < text.size();) {
        const long cp = next_code_point(text, i);
        // Ill-formed input and a character without a byte both end up as -1 here and are treated
        // alike.
        const int byte = cp < 0 ? -1 : byte_for(static_cast<std::uint32_t>(cp));
        if (byte < 0) {
            // The loop goes on after a loss, so out holds everything that could be converted even
            // when the result is false: "a", U+2192, "b" gives "ab" and false.
            complete = false;
            continue;
        }
        out += static_cast<char>(byte);
    }
    return complete;
}

namespace {

// Plain forms of the letters and signs code page 437 lacks, by code point.
struct Plain {
    // A replacement may be several characters long, as U+00BE becomes "3/4", so the converted text
    // can hold more characters than the input. The replacements are all ASCII and need no further
    // conversion.
    std::uint32_t code_point;
    const char* text;
};
// Consulted only when byte_for finds nothing, so an entry here cannot take the place of a
// character the code page has. Keep one entry per code point: the search runs to the end, and a
// later duplicate would win.
const Plain plain_forms[] = {
    {0x00A4, "$"},
    {0x00A6, "|"},
    {0x00A7, "S"},
    {0x00A8, "\""},
    {0x00A9, "(C)"},
    {0x00AD, "-"},
    {0x00AE, "(R)"},
    {0x00AF, "-"},
    {0x00B3, "3"},
    {0x00B4, "'"},
    {0x00B6, "P"},
    {0x00B8, ","},
    {0x00B9, "1"},
    {0x00BE, "3/4"},
    {0x00C0, "A"},
    {0x00C1, "A"},
    {0x00C2, "A"},
    {0x00C3, "A"},
    {0x00C8, "E"},
    {0x00CA, "E"},
    {0x00CB, "E"},
    {0x00CC, "I"},
    {0x00CD, "I"},
    {0x00CE, "I"},
    {0x00CF, "I"},
    {0x00D0, "D"},
    {0x00D2, "O"},
    {0x00D3, "O"},
    {0x00D4, "O"},
    {0x00D5, "O"},
    {0x00D7, "x"},
    {0x00D8, "O"},
    {0x00D9, "U"},
    {0x00DA, "U"},
    {0x00DB, "U"},
    {0x00DD, "Y"},
    {0x00DE, "Th"},
    {0x00E3, "a"},
    {0x00F0, "d"},
    {0x00F5, "o"},
    {0x00F8, "o"},
    {0x00FD, "y"},
    {0x00FE, "th"},
    {0x0100, "A"},
    {0x0101, "a"},
    {0x0102, "A"},
    {0x0103, "a"},
    {0x0104, "A"},
    {0x0105, "a"},
    {0x0106, "C"},
    {0x0107, "c"},
    {0x0108, "C"},
    {0x0109, "c"},
    {0x010A, "C"},
    {0x010B, "c"},
    {0x010C, "C"},
    {0x010D, "c"},
    {0x010E, "D"},
    {0x010F, "d"},
    {0x0110, "D"},
    {0x0111, "d"},
    {0x0112, "E"},
    {0x0113, "e"},
    {0x0114, "E"},
    {0x0115, "e"},
    {0x0116, "E"},
    {0x0117, "e"},
    {0x0118, "E"},
    {0x0119, "e"},
    {0x011A, "E"},
    {0x011B, "e"},
    {0x011C, "G"},
    {0x011D, "g"},
    {0x011E, "G"},
    {0x011F, "g"},
    {0x0120, "G"},
    {0x0121, "g"},
    {0x0122, "G"},
    {0x0123, "g"},
    {0x0124, "H"},
    {0x0125, "h"},
    {0x0126, "H"},
    {0x0127, "h"},
    {0x0128, "I"},
    {0x0129, "i"},
    {0x012A, "I"},
    {0x012B, "i"},
    {0x012C, "I"},
    {0x012D, "i"},
    {0x012E, "I"},
    {0x012F, "i"},
    {0x0130, "I"},
    {0x0131, "i"},
    {0x0132, "IJ"},
    {0x0133, "ij"},
    {0x0134, "J"},
    {0x0135, "j"},
    {0x0136, "K"},
    {0x0137, "k"},
    {0x0138, "k"},
    {0x0139, "L"},
    {0x013A, "l"},
    {0x013B, "L"},
    {0x013C, "l"},
    {0x013D, "L"},
    {0x013E, "l"},
    {0x013F, "L"},
    {0x0140, "l"},
    {0x0141, "L"},
    {0x0142, "l"},
    {0x0143, "N"},
    {0x0144, "n"},
    {0x0145, "N"},
    {0x0146, "n"},
    {0x0147, "N"},
    {0x0148, "n"},
    {0x014A, "N"},
    {0x014B, "n"},
    {0x014C, "O"},
    {0x014D, "o"},
    {0x014E, "O"},
    {0x014F, "o"},
    {0x0150, "O"},
    {0x0151, "o"},
    {0x0152, "OE"},
    {0x0153, "oe"},
    {0x0154, "R"},
    {0x0155, "r"},
    {0x0156, "R"},
    {0x0157, "r"},
    {0x0158, "R"},
    {0x0159, "r"},
    {0x015A, "S"},
    {0x015B, "s"},
    {0x015C, "S"},
    {0x015D, "s"},
    {0x015E, "S"},
    {0x015F, "s"},
    {0x0160, "S"},
    {0x0161, "s"},
    {0x0162, "T"},
    {0x0163, "t"},
    {0x0164, "T"},
    {0x0165, "t"},
    {0x0166, "T"},
    {0x0167, "t"},
    {0x0168, "U"},
    {0x0169, "u"},
    {0x016A, "U"},
    {0x016B, "u"},
    {0x016C, "U"},
    {0x016D, "u"},
    {0x016E, "U"},
    {0x016F, "u"},
    {0x0170, "U"},
    {0x0171, "u"},
    {0x0172, "U"},
    {0x0173, "u"},
    {0x0174, "W"},
    {0x0175, "w"},
    {0x0176, "Y"},
    {0x0177, "y"},
    {0x0178, "Y"},
    {0x0179, "Z"},
    {0x017A, "z"},
    {0x017B, "Z"},
    {0x017C, "z"},
    {0x017D, "Z"},
    {0x017E, "z"},
    {0x017F, "s"},
    {0x01A0, "O"},
    {0x01A1, "o"},
    {0x01AF, "U"},
    {0x01B0, "u"},
    {0x01C4, "DZ"},
    {0x01C5, "Dz"},
    {0x01C6, "dz"},
    {0x01C7, "LJ"},
    {0x01C8, "Lj"},
    {0x01C9, "lj"},
    {0x01CA, "NJ"},
    {0x01CB, "Nj"},
    {0x01CC, "nj"},
    {0x01CD, "A"},
    {0x01CE, "a"},
    {0x01CF, "I"},
    {0x01D0, "i"},
    {0x01D1, "O"},
    {0x01D2, "o"},
    {0x01D3, "U"},
    {0x01D4, "u"},
    {0x01D5, "U"},
    {0x01D6, "u"},
    {0x01D7, "U"},
    {0x01D8, "u"},
    {0x01D9, "U"},
    {0x01DA, "u"},
    {0x01DB, "U"},
    {0x01DC, "u"},
    {0x01DE, "A"},
    {0x01DF, "a"},
    {0x01E0, "A"},
    {0x01E1, "a"},
    {0x01E6, "G"},
    {0x01E7, "g"},
    {0x01E8, "K"},
    {0x01E9, "k"},
    {0x01EA, "O"},
    {0x01EB, "o"},
    {0x01EC, "O"},
    {0x01ED, "o"},
    {0x01F0, "j"},
    {0x01F1, "DZ"},
    {0x01F2, "Dz"},
    {0x01F3, "dz"},
    {0x01F4, "G"},
    {0x01F5, "g"},
    {0x01F8, "N"},
    {0x01F9, "n"},
    {0x01FA, "A"},
    {0x01FB, "a"},
    {0x0200, "A"},
    {0x0201, "a"},
    {0x0202, "A"},
    {0x0203, "a"},
    {0x0204, "E"},
    {0x0205, "e"},
    {0x0206, "E"},
    {0x0207, "e"},
    {0x0208, "I"},
    {0x0209, "i"},
    {0x020A, "I"},
    {0x020B, "i"},
    {0x020C, "O"},
    {0x020D, "o"},
    {0x020E, "O"},
    {0x020F, "o"},
    {0x0210, "R"},
    {0x0211, "r"},
    {0x0212, "R"},
    {0x0213, "r"},
    {0x0214, "U"},
    {0x0215, "u"},
    {0x0216, "U"},
    {0x0217, "u"},
    {0x0218, "S"},
    {0x0219, "s"},
    {0x021A, "T"},
    {0x021B, "t"},
    {0x021E, "H"},
    {0x021F, "h"},
    {0x0226, "A"},
    {0x0227, "a"},
    {0x0228, "E"},
    {0x0229, "e"},
    {0x022A, "O"},
    {0x022B, "o"},
    {0x022C, "O"},
    {0x022D, "o"},
    {0x022E, "O"},
    {0x022F, "o"},
    {0x0230, "O"},
    {0x0231, "o"},
    {0x0232, "Y"},
    {0x0233, "y"},
    {0x02BB, "'"},
    {0x02BC, "'"},
    {0x02C6, "^"},
    {0x02DC, "~"},
    {0x2000, " "},
    {0x2001, " "},
    {0x2002, " "},
    {0x2003, " "},
    {0x2004, " "},
    {0x2005, " "},
    {0x2006, " "},
    {0x2007, " "},
    {0x2008, " "},
    {0x2009, " "},
    {0x200A, " "},
    {0x2010, "-"},
    {0x2011, "-"},
    {0x2012, "-"},
    {0x2013, "-"},
    {0x2014, "-"},
    {0x2015, "-"},
    {0x2018, "'"},
    {0x2019, "'"},
    {0x201A, "'"},
    {0x201B, "'"},
    {0x201C, "\""},
    {0x201D, "\""},
    {0x201E, "\""},
    {0x2020, "+"},
    {0x2021, "+"},
    {0x2022, "*"},
    {0x2024, "."},
    {0x2025, ".."},
    {0x2026, "..."},
    {0x202F, " "},
    {0x2030, "%"},
    {0x2032, "'"},
    {0x2033, "\""},
    {0x2039, "<"},
    {0x203A, ">"},
    {0x203C, "!!"},
    {0x2047, "??"},
    {0x2048, "?!"},
    {0x2049, "!?"},
    {0x2070, "0"},
    {0x2071, "i"},
    {0x2074, "4"},
    {0x2075, "5"},
    {0x2076, "6"},
    {0x2077, "7"},
    {0x2078, "8"},
    {0x2079, "9"},
    {0x207A, "+"},
    {0x207C, "="},
    {0x207D, "("},
    {0x207E, ")"},
    {0x2080, "0"},
    {0x2081, "1"},
    {0x2082, "2"},
    {0x2083, "3"},
    {0x2084, "4"},
    {0x2085, "5"},
    {0x2086, "6"},
    {0x2087, "7"},
    {0x2088, "8"},
    {0x2089, "9"},
    {0x208A, "+"},
    {0x208C, "="},
    {0x208D, "("},
    {0x208E, ")"},
    {0x2090, "a"},
    {0x2091, "e"},
    {0x2092, "o"},
    {0x2093, "x"},
    {0x2095, "h"},
    {0x2096, "k"},
    {0x2097, "l"},
    {0x2098, "m"},
    {0x2099, "n"},
    {0x209A, "p"},
    {0x209B, "s"},
    {0x209C, "t"},
    {0x20A8, "Rs"},
    {0x20AC, "EUR"},
    {0x2100, "a/c"},
    {0x2101, "a/s"},
    {0x2102, "C"},
    {0x2105, "c/o"},
    {0x2106, "c/u"},
    {0x210A, "g"},
    {0x210B, "H"},
    {0x210C, "H"},
    {0x210D, "H"},
    {0x210E, "h"},
    {0x2110, "I"},
    {0x2111, "I"},
    {0x2112, "L"},
    {0x2113, "l"},
    {0x2115, "N"},
    {0x2116, "No"},
    {0x2119, "P"},
    {0x211A, "Q"},
    {0x211B, "R"},
    {0x211C, "R"},
    {0x211D, "R"},
    {0x2120, "SM"},
    {0x2121, "TEL"},
    {0x2122, "TM"},
    {0x2124, "Z"},
    {0x2128, "Z"},
    {0x212A, "K"},
    {0x212B, "A"},
    {0x212C, "B"},
    {0x212D, "C"},
    {0x212F, "e"},
    {0xFF0C, ","},
};

// Windows-1252's characters at 128..159 (0 where it has none).
const std::uint16_t windows_1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

// An empty string counts as UTF-8. Since the whole text has to decode, one stray byte anywhere
// makes the answer false.
bool is_utf8(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain ASCII, nearly all of a data file, is taken a byte at a time.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            // This is a shortcut only; next_code_point would give the same answer for these bytes.
            ++i;
            continue;
        }
        if (next_code_point(bytes, i) < 0) return false;
    }
    return true;
}

std::string latin1_to_utf8(const std::string& bytes) {
    std::string out;
    // Leaves room for some characters growing to two or three bytes. It is an estimate, and the
    // string still grows if it is too small.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char c : bytes) {
        std::uint32_t cp = c;
        // The five bytes with no Windows-1252 character keep their own number, so 0x81 becomes
        // U+0081, while 0x80 becomes U+20AC. No byte is refused. Text that already is UTF-8 would
        // therefore be encoded a second time, so is_utf8 has to be asked first.
        if (c >= 0x80 && c < 0xA0 && windows_1252[c - 0x80] != 0) cp = windows_1252[c - 0x80];
        append_utf8(out, cp);
    }
    return out;
}

std::string utf8_to_cp437_plain(const std::string& text, int& replaced) {
    std::string out;
    out.reserve(text.size());
    // The count starts afresh on each call; a caller that wants a total over several texts has to
    // add them up.
    replaced = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const long cp = next_code_point(text, i);
        // The code page's own form comes first. In "Łódź" the ó keeps its byte 0xA2, while Ł and ź
        // go on to the plain forms, which gives L and z and a count of 2.
        const int byte = cp < 0 ? -1 : byte_for(static_cast<std::uint32_t>(cp));
        if (byte >= 0) {
            out += static_cast<char>(byte);
            continue;
        }
        // Counts input characters, not the letters put in their place: U+0153 adds two letters but
        // only 1 here.
        ++replaced;
        const char* plain = "?";
        // An ill-formed byte has cp at -1, which matches no entry, so it keeps the "?". So does a
        // separate accent: "e" followed by U+0301 comes out as "e?", since nothing here joins the
        // two.
        for (const Plain& p : plain_forms)
            if (static_cast<long>(p.code_point) == cp) plain = p.text;
        out += plain;
    }
    return out;
}

std::string upper_ascii(std::string text) {
    // Comparing with plain ranges avoids the locale. UTF-8 text passes through intact too, because
    // all bytes of its longer characters are 0x80 or above; the file name matching relies on that.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
