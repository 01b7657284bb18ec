// Keyboard codes, the mouse and waiting. All input is read without blocking
// and turned into one int16 command code.
#pragma once

#include <cstdint>
#include <string>

// Extended keys are 256 + the PC scan code.
constexpr int kKeyEnter = 13, kKeyEsc = 27, kKeyBackspace = 8, kKeyTab = 9;
constexpr int kKeyShiftTab = 271;
constexpr int kKeyF1 = 315, kKeyF2 = 316, kKeyF3 = 317, kKeyF4 = 318, kKeyF5 = 319,
              kKeyF6 = 320, kKeyF7 = 321, kKeyF8 = 322, kKeyF9 = 323, kKeyF10 = 324;
constexpr int kKeyHome = 327, kKeyUp = 328, kKeyPgUp = 329, kKeyLeft = 331,
              kKeyRight = 333, kKeyEnd = 335, kKeyDown = 336, kKeyPgDn = 337,
              kKeyIns = 338, kKeyDel = 339;

std::int16_t key_code(const std::string& key_text);
std::string read_key_text();       // non-blocking: "", one char, or "\0" + scan
std::int16_t read_key_code();      // non-blocking, 0 when no key
std::int16_t wait_key();           // waits, converts, then drops typed-ahead keys
void wait_any_key();               // waits for a key and consumes it
void flush_keyboard();
// Shows the pointer, waits for a key (consumed) or a button, then for every
// button to be let go, and hides the pointer again.
void wait_key_or_click();

extern bool mouse_present;
extern bool pointer_shown;
extern int mouse_buttons;          // bit 0 left, bit 1 right
extern int mouse_x, mouse_y;

void mouse_reset();
void mouse_show();
void mouse_hide();
void mouse_read();
void mouse_set_position(int x, int y);
void mouse_set_x_range(int min, int max);
void mouse_set_y_range(int min, int max);
