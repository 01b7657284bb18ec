// The pen-drawing language: short command strings (U D L R E F G H M B N A TA
// S C X) that draw the glyphs from the pen's last point.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "screen/raster.h"
#include "screen/screen.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

std::map<int, std::string> pen_macros;

void skip_blanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == ';' || s[i] == '\t')) ++i;
}

// A number after a pen command: optional "=", sign, digits and a fraction.
// Nothing at all gives the default; a sign or "=" without digits gives 0.
float read_pen_number(const std::string& s, std::size_t& i, float fallback) {
    skip_blanks(s, i);
    bool seen = false;
    if (i < s.size() && s[i] == '=') {
        ++i;
        seen = true;
        skip_blanks(s, i);
    }
    float sign = 1.0f;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        sign = s[i] == '-' ? -1.0f : 1.0f;
        ++i;
        seen = true;
    }
    const std::size_t digits_start = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
    if (i == digits_start) return seen ? 0.0f : fallback;
    const float value = std::strtof(s.substr(digits_start, i - digits_start).c_str(), nullptr);
    return sign * value;
}

struct PenPrefix {
    bool blank = false;       // B: move without drawing
    bool come_back = false;   // N: draw, then return to the start point
};

void pen_go_to(float nx, float ny, PenPrefix& prefix) {
    if (!prefix.blank) {
        raster_line(round_coordinate(pen.x), round_coordinate(pen.y), round_coordinate(nx),
                    round_coordinate(ny), colour_number(pen.colour), 0xFFFF);
    }
    if (!prefix.come_back) {
        pen.x = nx;
        pen.y = ny;
    }
    prefix = PenPrefix{};
}

// A relative move in units: scaled by S and turned counterclockwise on the
// screen by the pen angle (up turned by 90 degrees becomes left).
void pen_move_by(float ux, float uy, PenPrefix& prefix) {
    const float unit = pen.scale / 4.0f;
    const float px = ux * unit, py = uy * unit;
    float turn = std::fmod(pen.angle, 360.0f);
    if (turn < 0) turn += 360.0f;
    float cos_a, sin_a;
    if (turn == 0.0f) { cos_a = 1; sin_a = 0; }
    else if (turn == 90.0f) { cos_a = 0; sin_a = 1; }
    else if (turn == 180.0f) { cos_a = -1; sin_a = 0; }
    else if (turn == 270.0f) { cos_a = 0; sin_a = -1; }
    else {
        const float radians = turn * (kTwoPi / 360.0f);
        cos_a = std::cos(radians);
        sin_a = std::sin(radians);
    }
    const float rx = px * cos_a + py * sin_a;
    const float ry = py * cos_a - px * sin_a;
    pen_go_to(pen.x + rx, pen.y + ry, prefix);
}

constexpr int kMaxMacroDepth = 16;   // a macro that runs itself stops here

void run_pen_string(const std::string& s, int depth) {
    PenPrefix prefix;
    std::size_t i = 0;
    while (i < s.size()) {
        const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
        switch (command) {
        case 'U': case 'D': case 'L': case 'R': case 'E': case 'F': case 'G': case 'H': {
            const float n = read_pen_number(s, i, 1.0f);
            float ux = 0, uy = 0;
            if (command == 'U' || command == 'E' || command == 'H') uy = -n;
            if (command == 'D' || command == 'F' || command == 'G') uy = n;
            if (command == 'L' || command == 'G' || command == 'H') ux = -n;
            if (command == 'R' || command == 'E' || command == 'F') ux = n;
            pen_move_by(ux, uy, prefix);
            break;
        }
        case 'M': {
            skip_blanks(s, i);
            // A sign written straight after M makes the move relative; after
            // "=" the number is a value and the point absolute.
            const bool relative = i < s.size() && (s[i] == '+' || s[i] == '-');
            const float mx = read_pen_number(s, i, 0.0f);
            skip_blanks(s, i);
            if (i < s.size() && s[i] == ',') ++i;
            const float my = read_pen_number(s, i, 0.0f);
            if (relative) pen_move_by(mx, my, prefix);
            else pen_go_to(mx, my, prefix);
            break;
        }
        case 'B': prefix.blank = true; break;
        case 'N': prefix.come_back = true; break;
        case 'A': pen.angle = 90.0f * read_pen_number(s, i, 0.0f); break;
        case 'T':
            if (i < s.size() && std::toupper(static_cast<unsigned char>(s[i])) == 'A') {
                ++i;
                pen.angle = read_pen_number(s, i, 0.0f);
            }
            break;
        case 'S': pen.scale = read_pen_number(s, i, 0.0f); break;
        case 'C': pen.colour = static_cast<int>(read_pen_number(s, i, 0.0f)); break;
        case 'X': {
            const int number = static_cast<int>(read_pen_number(s, i, 0.0f));
            const auto found = pen_macros.find(number);
            if (found != pen_macros.end() && depth < kMaxMacroDepth) {
                const std::string macro = found->second;   // may be replaced while running
                run_pen_string(macro, depth + 1);
            }
            break;
        }
        default: break;   // blanks, ';' and anything unknown
        }
    }
}

}  // namespace

void draw_pen_string(const std::string& commands) { run_pen_string(commands, 0); }

void register_pen_macro(int number, const std::string& commands) { pen_macros[number] = commands; }
