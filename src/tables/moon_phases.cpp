// Moon phases and eclipses: the mean lunation of the year's first new moon,
// stepped by quarter or half lunations, with periodic corrections.
#include "tables/moon_phases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/precise.h"
#include "persons/record.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tables/ephemeris.h"

namespace {

double revolutions_fraction(double x) { return x - std::floor(x); }

// Degrees of the elements after q lunations, in radians.
struct Arguments {
    float M, M_prime, F;
};
Arguments arguments_after(const PhaseElements& e, float q) {
    const double Mq = e.M + 29.10535608 * q;
    const double Mpq = e.M_prime + 385.81691806 * q;
    const double Fq = e.F + 390.67050646 * q;
    return {degrees_to_radians(static_cast<float>(Mq)), degrees_to_radians(static_cast<float>(Mpq)),
            degrees_to_radians(static_cast<float>(Fq))};
}

void quarter_corrections(float T, float M, float Mp, float F, int type, float& fraction) {
    const double m = M, mp = Mp, f = F;
    double c = (0.1721 - 0.0004 * T) * std::sin(m) + 0.0021 * std::sin(2 * m) -
               0.6280 * std::sin(mp) + 0.0089 * std::sin(2 * mp) - 0.0004 * std::sin(3 * mp) +
               0.0079 * std::sin(2 * f) - 0.0119 * std::sin(m + mp) - 0.0047 * std::sin(m - mp) +
               0.0003 * std::sin(2 * f + m) - 0.0004 * std::sin(2 * f - m) -
               0.0006000001 * std::sin(2 * f + mp) + 0.0021 * std::sin(2 * f - mp) +
               0.0003 * std::sin(2 * mp + m) + 0.0004 * std::sin(m - 2 * mp) -
               0.0003 * std::sin(2 * m - mp);
    fraction = static_cast<float>(fraction + c);
    const double w = 0.0028 - 0.0004 * std::cos(m) + 0.0003 * std::cos(mp);
    fraction = static_cast<float>(type == kFirstQuarter ? fraction + w : fraction - w);
}

std::string right_aligned(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%*d", width, value);
    return buffer;
}

std::string date_columns(const LocalMoment& m) {
    return right_aligned(m.month, 2) + " " + right_aligned(m.day, 2) + " " +
           right_aligned(m.year, 4);
}

// The city of the active record, or "Local Time" when it has none.
std::string place_text() {
    const std::string city = field_text(ActiveRecord.City);
    return city.empty() ? "Local Time" : city.substr(0, 26);
}

// The lunation count of the new moon that opens a year's lists.
float first_lunation(int year) {
    return std::floor(static_cast<float>((year - 1900) * 12.3685));
}

bool precise_engine() { return position_engine == PositionEngine::kPrecise; }

// The list of `year` shows `steps` quarter (or half) lunations from its own
// first new moon; a step at or past the next year's first new moon is
// computed from that year's elements, as that year's list computes it, so
// that every phase and eclipse has one moment whichever list shows it.
struct Home {
    PhaseElements elements;
    int step;
};
struct YearBases {
    PhaseElements own, next;
    int lunations;   // from the year's first new moon to the next year's
};
YearBases year_bases(int year) {
    return {phase_elements(year), phase_elements(year + 1),
            static_cast<int>(first_lunation(year + 1) - first_lunation(year))};
}
Home home_of(const YearBases& b, int step, int steps_per_lunation) {
    const int next_start = b.lunations * steps_per_lunation;
    if (step >= next_start) return {b.next, step - next_start};
    return {b.own, step};
}

// The i-th phase (quarter lunations) from the first new moon of `e`.
PhaseEntry mean_phase(const PhaseElements& e, int i) {
    const float q = static_cast<float>(i) / 4;
    const int type = i % 4;
    double J = e.day + 7.0 * i;
    float f = static_cast<float>(e.fraction + 0.382647 * i);
    const Arguments a = arguments_after(e, q);
    if (type == kNewMoon || type == kFullMoon)
        new_full_corrections(e.T, a.M, a.M_prime, a.F, f);
    else
        quarter_corrections(e.T, a.M, a.M_prime, a.F, type, f);
    // The half day turns the Julian day's fraction into the civil day's.
    // Whole days are taken with floor: a correction can bring the first
    // phase below the day it started from, and truncation would then
    // leave a negative hour.
    f = f + 0.5f;
    const float whole = std::floor(f);
    J += whole;
    f -= whole;
    PhaseEntry entry;
    entry.julian_day = std::trunc(J) - 0.5;
    entry.universal_hour = f * 24;
    entry.type = static_cast<std::int16_t>(type);
    return entry;
}

// The i-th syzygy (half lunations) from the first new moon of `e`, as the
// eclipse walk lists it, and whether it passes the shadow test.
struct Syzygy {
    EclipseEntry entry;
    bool listed = false;
};
Syzygy mean_syzygy(const PhaseElements& e, int i) {
    Syzygy s;
    const float q = static_cast<float>(i) / 2;
    double J = e.day + 14.0 * i;
    float f = static_cast<float>(e.fraction + 0.765294 * i);
    const Arguments a = arguments_after(e, q);
    new_full_corrections(e.T, a.M, a.M_prime, a.F, f);
    const float whole = std::floor(f);
    J += whole;
    f -= whole;
    s.entry.moment = J + f;
    f += 0.00034722223f;   // half a minute: the minutes shown are rounded
    s.listed = eclipse_test(a.M, a.M_prime, a.F);
    f += 0.5f;
    if (f >= 1) {
        f -= 1;
        J += 1;
    }
    s.entry.julian_day = J - 0.5;
    s.entry.universal_hour = f * 24;
    s.entry.solar = i % 2 == 0;
    return s;
}

// ---- The phase list window --------------------------------------------------

constexpr int kListLeft = 412, kListRight = 639, kListBottom = 464;
constexpr int kPageRows = 27;
constexpr int kFirstMarkY = 32, kLastMarkY = 448;

struct ListState {
    int top = 1;   // entry on the first line
    int row = 1;   // marked line, 1..27
    int y = kFirstMarkY;
};

void draw_page(const MoonPhaseList& list, int top, float zone) {
    for (int j = 1; j <= kPageRows; ++j) {
        const int index = top + j - 1;
        const std::string line =
            index >= 1 && index <= list.count ? phase_line(list.entry[index], zone) : std::string(26, ' ');
        print_at(line, 2 * j + 4, 54, kCyan);
    }
}

void draw_mark(int y, int colour) { draw_box(kListLeft, y, kListRight, y + 16, colour); }

}  // namespace

PhaseElements phase_elements(int year) {
    PhaseElements e{};
    const float k = first_lunation(year);
    const float T = static_cast<float>((year - 1899.5) / 100);
    const double t = T;
    e.T = T;
    e.day = 29.0 * k + 2415020.0;
    float fraction = static_cast<float>(0.0001178 * t * t - 0.000000155 * t * t * t + 0.75933 +
                                        0.53058868 * k - 0.000837 * t - 0.000335 * t * t);
    const float whole = std::floor(fraction);
    e.day += whole;
    e.fraction = fraction - whole;
    e.M = static_cast<float>(revolutions_fraction(k * 0.08084821133) * 360 + 359.2242 -
                             0.0000333 * t * t - 0.00000347 * t * t * t);
    e.M_prime = static_cast<float>(revolutions_fraction(k * 0.07171366128) * 360 + 306.0253 +
                                   0.0107306 * t * t + 0.00001236 * t * t * t);
    e.F = static_cast<float>(revolutions_fraction(k * 0.08519585128) * 360 + 21.2964 -
                             0.0016528 * t * t - 0.00000239 * t * t * t);
    return e;
}

void new_full_corrections(float T, float M, float Mp, float F, float& fraction) {
    const double m = M, mp = Mp, f = F;
    const double c = (0.1734 - 0.000393 * T) * std::sin(m) + 0.0021 * std::sin(2 * m) -
                     0.4068 * std::sin(mp) + 0.0161 * std::sin(2 * mp) - 0.0004 * std::sin(3 * mp) +
                     0.0104 * std::sin(2 * f) - 0.0051 * std::sin(m + mp) -
                     0.0074 * std::sin(m - mp) + 0.0004 * std::sin(2 * f + m) -
                     0.0004 * std::sin(2 * f - m) - 0.0006000001 * std::sin(2 * f + mp) +
                     0.0010 * std::sin(2 * f - mp) + 0.0005 * std::sin(2 * mp + m);
    fraction = static_cast<float>(fraction + c);
}

std::string phase_name(int type) {
    switch (type) {
        case kNewMoon: return "NEW     ";
        case kFullMoon: return "FULL    ";
        case kFirstQuarter:
        case kLastQuarter: return "QUARTER ";
        default: return "        ";
    }
}

MoonPhaseList moon_phase_list_of(int year) {
    MoonPhaseList list;
    const YearBases bases = year_bases(year);
    const bool exact = precise_engine();
    for (int i = 0; i < kPhasesListed; ++i) {
        const Home home = home_of(bases, i, 4);
        PhaseEntry& entry = list.entry[i + 1];
        entry = mean_phase(home.elements, home.step);
        if (!exact || entry.julian_day <= 0) continue;
        // The mean lunation is the search's starting guess, the same in every list.
        double moment = 0;
        if (precise_elongation_moment(entry.julian_day + entry.universal_hour / 24.0,
                                      90.0 * entry.type, moment))
            split_moment(moment, entry.julian_day, entry.universal_hour);
        else
            ++list.estimated;
    }
    list.count = 0;
    for (int i = 1; i <= kPhasesListed; ++i)
        if (list.entry[i].julian_day > 0) list.count = i;
    return list;
}

bool typed_year(const std::string& answer, std::int16_t& year) {
    if (answer == "\x1b") return false;
    // The answer is read as every other form reads a number, after its
    // leading blanks.
    const std::size_t first = answer.find_first_not_of(' ');
    double value = 0;
    if (!leading_number(first == std::string::npos ? "" : answer.substr(first), value)) return false;
    const double rounded = std::nearbyint(value);
    // The lists run into the next year and start in the one before.
    if (!(rounded >= -32767 && rounded <= 32766)) return false;
    year = static_cast<std::int16_t>(rounded);
    return true;
}

bool moon_phase_list(std::int16_t& year, MoonPhaseList& list) {
    if (year == 0 && !typed_year(show_message(" Moon Phases: Year ? ", kInputBox, 5), year)) return false;
    list = moon_phase_list_of(year);
    return true;
}

LocalMoment local_moment(double julian_day, float universal_hour, float zone) {
    LocalMoment m;
    calendar_date(julian_day, m.month, m.day, m.year);
    m.hour = universal_hour - zone;
    normalise_date_hour(m.month, m.day, m.year, m.hour);
    return m;
}

std::string phase_line(const PhaseEntry& entry, float zone) {
    const LocalMoment m = local_moment(entry.julian_day, entry.universal_hour, zone);
    return phase_name(entry.type) + date_columns(m) + " " + format_deg_min(m.hour, ":");
}

PhaseChoice moon_phase_screen(int year) {
    PhaseChoice choice;
    ChartKindExchange exchange;
    std::int16_t asked = static_cast<std::int16_t>(year);
    MoonPhaseList list;
    if (!moon_phase_list(asked, list)) return choice;
    const int n = list.count;
    const float zone = ActiveRecord.TimeZone;

    const Image saved = save_rect(kListLeft, 0, kListRight, kListBottom);
    fill_box(kListLeft, 0, kListRight, kListBottom, kBlack);
    for (int y = 0; y <= kListBottom; y += 16) draw_box(kListLeft, 0, kListRight, y, kBlue);
    draw_rom_text(437, 5, "MOON PHASES" + number_text(asked), kCyan, 8);
    draw_rom_text(420, 21, place_text(), kCyan, 8);

    ListState s;
    draw_page(list, s.top, zone);
    draw_mark(s.y, kCyan);
    for (bool leave = false; !leave;) {
        mouse_show();
        const int key = wait_key();
        mouse_hide();
        const ListState before = s;
        switch (key) {
            case kKeyHome:
                s = ListState{};
                break;
            case kKeyEnd:
                // Fewer entries than a page: the page still starts at the first.
                s.top = std::max(n - kPageRows + 1, 1);
                s.row = kPageRows;
                s.y = kLastMarkY;
                break;
            case kKeyUp:
                s.y = std::max(s.y - 16, kFirstMarkY);
                if (--s.row < 1) {
                    s.row = 1;
                    if (s.top > 1) --s.top;
                }
                break;
            case kKeyDown:
                s.y = std::min(s.y + 16, kLastMarkY);
                if (++s.row > kPageRows) {
                    s.row = kPageRows;
                    if (s.top + kPageRows - 1 < n) ++s.top;
                }
                break;
            case kKeyPgDn:
                s.top = std::max(std::min(s.top + kPageRows, n), 1);
                break;
            case kKeyPgUp:
                s.top = std::max(s.top - kPageRows, 1);
                break;
            case kKeyEnter: {
                const int marked = s.top + s.row - 1;
                if (marked >= 1 && marked <= n) {
                    choice.selected = true;
                    choice.julian_day = list.entry[marked].julian_day;
                    choice.universal_hour = list.entry[marked].universal_hour;
                }
                leave = true;
                break;
            }
            case kKeyEsc:
                leave = true;
                break;
            default:
                break;
        }
        if (leave) break;
        if (s.top != before.top) draw_page(list, s.top, zone);
        if (s.y != before.y) draw_mark(before.y, kBlue);
        draw_mark(s.y, kCyan);
    }
    put_image(kListLeft, 0, saved, PutMode::Copy);
    return choice;
}

std::int16_t chart_year() {
    ChartKindExchange exchange;
    return ActiveRecord.Year;
}

// ---- Eclipses ------------------------------------------------------------------

bool eclipse_test(float M, float Mp, float F) {
    const double m = M, mp = Mp, f = F;
    if (std::fabs(std::sin(f)) > 0.36) return false;
    const float S = static_cast<float>(5.19595 - 0.0048 * std::cos(m) + 0.0020 * std::cos(2 * m) -
                                       0.3283 * std::cos(mp) - 0.0060 * std::cos(m + mp) +
                                       0.0041 * std::cos(m - mp));
    const float C = static_cast<float>(0.2070 * std::sin(m) + 0.0024 * std::sin(2 * m) -
                                       0.0390 * std::sin(mp) + 0.0115 * std::sin(2 * mp) -
                                       0.0073 * std::sin(m + mp) - 0.0067 * std::sin(m - mp) +
                                       0.0117 * std::sin(2 * f));
    const float gamma = static_cast<float>(std::fabs(S * std::sin(f) + C * std::cos(f)));
    const float u = static_cast<float>(0.0059 + 0.0046 * std::cos(m) - 0.0182 * std::cos(mp) +
                                       0.0004 * std::cos(2 * mp) - 0.0005 * std::cos(m + mp));
    const float magnitude = static_cast<float>((1.5572 + u - gamma) / 0.5450);
    return magnitude >= 0;
}

namespace {

constexpr int kSyzygiesWalked = 27;

// The real eclipses at the syzygies of the walk: those whose greatest
// moment lies within a week of one of them.
bool precise_eclipses_of(const YearBases& bases, EclipseList& list) {
    const Home first_home = home_of(bases, 1, 2);
    const Home last_home = home_of(bases, kSyzygiesWalked, 2);
    const double first = mean_syzygy(first_home.elements, first_home.step).entry.moment;
    const double last = mean_syzygy(last_home.elements, last_home.step).entry.moment;
    // Before the Julian count no row has a date.
    if (first - 7 <= 0) return false;
    PreciseEclipses found;
    if (!precise_eclipses(first - 7, last + 7, found)) return false;
    list = EclipseList{};
    for (int k = 0; k < found.count && list.count < static_cast<int>(std::size(list.entry)); ++k) {
        const PreciseEclipse& e = found.eclipse[k];
        EclipseEntry& entry = list.entry[list.count++];
        entry.moment = e.greatest;
        entry.greatest = e.greatest;
        entry.solar = e.solar;
        entry.type = e.type;
        entry.magnitude = e.magnitude;
        // Half a minute late, as the walk's rows, so that the minutes shown round.
        split_moment(e.greatest + 0.5 / 1440.0, entry.julian_day, entry.universal_hour);
    }
    return true;
}

}  // namespace

EclipseList eclipses_of(int year) {
    EclipseList list;
    const YearBases bases = year_bases(year);
    for (int i = 1; i <= kSyzygiesWalked; ++i) {
        const Home home = home_of(bases, i, 2);
        const Syzygy s = mean_syzygy(home.elements, home.step);
        if (!s.listed) continue;
        // As in the phase list, only days of the Julian count have a date.
        if (s.entry.julian_day <= 0) continue;
        list.entry[list.count++] = s.entry;
    }
    if (precise_engine() && !precise_eclipses_of(bases, list))
        list.estimated = true;
    return list;
}

std::string eclipse_type_word(EclipseType type) {
    switch (type) {
        case EclipseType::kTotal: return "total";
        case EclipseType::kAnnular: return "annular";
        case EclipseType::kHybrid: return "hybrid";
        case EclipseType::kPartial: return "partial";
        case EclipseType::kPenumbral: return "penumbral";
        case EclipseType::kUnknown: break;
    }
    return "";
}

char eclipse_letter(const EclipseEntry& entry) {
    const std::string word = eclipse_type_word(entry.type);
    if (word.empty()) return ' ';
    const char letter = word == "penumbral" ? 'n' : word[0];
    return entry.solar ? static_cast<char>(letter - 'a' + 'A') : letter;
}

int draw_eclipses_panel(int year, const EclipseList& list) {
    clear_data_panel(260);
    draw_font_text(9, 261, "Eclipses in" + number_text(year), kCyan, kBlack);
    draw_box(5, 260, 155, 276, kBlue);
    draw_font_text(9, 277, place_text(), kCyan, kBlack);
    draw_box(5, 276, 155, 292, kBlue);
    const float zone = ActiveRecord.TimeZone;
    int y = 284;
    for (int k = 0; k < list.count; ++k) {
        const LocalMoment m = local_moment(list.entry[k].julian_day, list.entry[k].universal_hour, zone);
        y += 16;
        std::string time = format_deg_min(m.hour, ":");
        // The precise engine's rows name the eclipse in the time's leading blank.
        const char letter = eclipse_letter(list.entry[k]);
        if (letter != ' ' && !time.empty() && time[0] == ' ') time[0] = letter;
        draw_font_text(2, y - 6, date_columns(m), kCyan, kBlack);
        draw_font_text(93, y - 6, time, kCyan, kBlack);
        draw_box(5, y - 8, 90, y + 8, kBlue);
        draw_box(5, y - 8, 155, y + 8, kBlue);
        year = m.year;
    }
    return year;
}

void eclipses_table(std::int16_t& year) {
    if (year == 0 && !typed_year(show_message("Eclipses: year ? ", kInputBox, 5), year)) return;
    ChartKindExchange exchange;
    year = static_cast<std::int16_t>(draw_eclipses_panel(year, eclipses_of(year)));
}

void eclipses_command() {
    std::int16_t year = chart_year();
    eclipses_table(year);
}

void eclipses_ask_command() {
    std::int16_t year = 0;
    eclipses_table(year);
}
