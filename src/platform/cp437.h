// Text inside the program is code page 437; the outside world speaks UTF-8.
// Only the platform layer converts between them.
#pragma once

#include <string>

// Bytes below 128 stay as they are; the upper half becomes its Unicode form.
std::string cp437_to_utf8(const std::string& text);

// Converts what it can into `out`; false when a character has no code page
// 437 form or the input is not valid UTF-8 (those characters are dropped).
bool utf8_to_cp437(const std::string& text, std::string& out);
