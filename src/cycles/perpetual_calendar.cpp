// The perpetual calendar window.
#include "cycles/perpetual_calendar.h"

#include <cstdio>
#include <string>

#include "cycles/month.h"
#include "platform/platform.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

// Shows a month grid in a window over the screen, with a running clock, until Esc or Enter closes
// it. show_calendar starts from the clock's date and on each pass repaints title, strips and day
// numbers, then polls for a key that moves the month or year. calendar_cell places the days, and
// the text positions must match the strips: a weekday is 32 pixels or 4 text columns, a week 16
// pixels or 2 text rows.
constexpr int kTitleWidth = 27;

void put_text(const std::string& text, int row, int column, int colour) {
    set_text_colour(colour);
    locate(row, column);
    print_text(text, false);
}

std::string clock_text() {
    const ClockReading now = platform_clock();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour % 100, now.minute % 100,
                  now.second % 100);
    return buffer;
}

// Six week strips cleared and cut into day cells, and the closing strip.
void draw_strips(int x, int y) {
    for (int k = 1; k <= 7; ++k) {
        const int top = y + 16 * k + 16, bottom = y + 16 * k + 32;
        if (k == 7) {
            draw_box(x, top, x + 224, bottom, kRed);
            break;
        }
        fill_box(x, top, x + 224, bottom, kBlack);
        // The boxes share one left edge and grow by 32 pixels, so their right sides become the
        // cell borders.
        for (int j = 1; j <= 7; ++j) draw_box(x, top, x + 32 * j, bottom, kRed);
    }
}

}  // namespace

bool is_calendar_day(int month, int day, int year) {
    return !(year == 1582 && month == 10 && day >= 5 && day <= 14);
}

CalendarCell calendar_cell(int month, int day, int year) {
    // 15 October 1582 follows 4 October in the next cell.
    const int skipped = year == 1582 && month == 10 && day >= 15 ? 10 : 0;
    // In October 1582 the 1st is a Monday, slot 1, so the 4th takes slot 4 and the 15th takes 1 +
    // 14 - 10 = 5, the Friday. The largest slot is 6 + 30 = 36, in week 6, so six strips are
    // enough.
    const int slot = first_weekday(month, year) + day - 1 - skipped;
    return {slot / 7 + 1, slot % 7};
}

std::string calendar_title(int month, int year) {
    const std::string title = month_name(month) + number_text(year);
    std::string line(kTitleWidth, ' ');
    // A title of 12 characters starts at 13 - 6 + 1 = 8. Padding to the full width blots out a
    // longer title from the month before.
    const int start = kTitleWidth / 2 - static_cast<int>(title.size()) / 2 + 1;
    line.replace(static_cast<std::size_t>(start - 1), title.size(), title);
    return line.substr(0, kTitleWidth);
}

void show_calendar(int column, int row) {
    // Read once, so the highlighted day does not move if midnight passes while the window is open.
    const ClockReading today = platform_clock();
    int month = today.month, year = today.year;
    const int x = 8 * column, y = 8 * row;
    const Image under = save_rect(x - 8, y - 8, x + 232, y + 176);
    fill_box(x - 8, y - 8, x + 232, y + 176, kBlack);
    draw_box(x - 8, y - 8, x + 232, y + 176, kRed);
    draw_box(x, y + 8, x + 224, y + 48, kRed);
    put_text("Sun Mon Tue Wed Thu Fri Sat", row + 4, column + 2, kCyan);
    put_text(" Use \x18\x19 PgUp/PgDwn, Esc ", row + 21, column + 3, kCyan);

    for (bool open = true; open;) {
        put_text(calendar_title(month, year), row + 1, column + 2, kCyan);
        draw_strips(x, y);
        for (int day = 1; day <= days_in_month(month, year); ++day) {
            if (!is_calendar_day(month, day, year)) continue;
            const CalendarCell cell = calendar_cell(month, day, year);
            const bool is_today = day == today.day && month == today.month && year == today.year;
            put_text(day < 10 ? " " + std::to_string(day) : std::to_string(day),
                     row + 6 + 2 * (cell.week - 1), column + 2 + 4 * cell.weekday,
                     is_today ? kWhite : kCyan);
        }
        std::string key;
        // The key text is empty while no key waits, so this loop keeps the clock running.
        while (key.empty()) {
            put_text(clock_text(), row + 18, column + 12, kCyan);
            key = read_key_text();
        }
        switch (key_code(key)) {
            case kKeyPgUp:
                if (year > kFirstYear) --year;
                break;
            case kKeyPgDn:
                if (year < kLastYear) ++year;
                break;
            case kKeyHome:
                // Near the end the jump is dropped, not shortened: 32666 moves to 32766, while
                // 32667 stays.
                if (year < kLastYear - 100) year += 100;
                break;
            case kKeyEnd:
                if (year > kFirstYear + 100) year -= 100;
                break;
            case kKeyUp:
                if (year > kFirstYear) {
                    if (--month < 1) {
                        month = 12;
                        --year;
                    }
                }
                break;
            case kKeyDown:
                if (year < kLastYear) {
                    if (++month > 12) {
                        month = 1;
                        ++year;
                    }
                }
                break;
            case kKeyEsc:
            case kKeyEnter:
                open = false;
                break;
            default:
                break;
        }
    }
    put_image(x - 8, y - 8, under, PutMode::Copy);
}

void calendar_command() {
    show_calendar(15, 25);
}
