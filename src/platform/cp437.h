// Text inside the program is code page 437; the outside world speaks UTF-8.
// Only the platform layer converts between them.
#pragma once

#include <string>

// a..z to A..Z; every other byte (the code page's own letters too) as it is.
std::string upper_ascii(std::string text);

// Bytes below 128 stay as they are; the upper half becomes its Unicode form.
std::string cp437_to_utf8(const std::string& text);

// Converts what it can into `out`; false when a character has no code page
// 437 form or the input is not valid UTF-8 (those characters are dropped).
bool utf8_to_cp437(const std::string& text, std::string& out);

// True when the bytes are well-formed UTF-8 (plain ASCII is).
bool is_utf8(const std::string& bytes);
// Latin-1 bytes as UTF-8; 128..159, control codes in Latin-1, are read as
// the letters and signs Windows-1252 puts there, as files in the wild mean.
std::string latin1_to_utf8(const std::string& bytes);
// As utf8_to_cp437, for text from outside that must be kept: a character
// without a code page 437 form becomes its plain letters ("Ø" O, "œ" oe,
// "ł" l, the dashes and quotes their ASCII forms) or "?"; `replaced`
// counts those. Ill-formed bytes become "?" too.
std::string utf8_to_cp437_plain(const std::string& text, int& replaced);
