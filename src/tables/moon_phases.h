// Moon phases (K, Ctrl+K) and eclipses (L, Ctrl+L) from the mean lunation
// with periodic corrections.
#pragma once

#include <cstdint>
#include <string>

#include "engine/precise.h"

// Lunation elements of the new moon that opens a year's count.
struct PhaseElements {
    float M, M_prime, F;   // mean anomalies of Sun and Moon, argument of latitude (degrees)
    double day;            // whole part of the new moon's Julian day
    float fraction;        // its fraction, 0 <= fraction < 1
    float T;               // centuries from 1899.5
};
PhaseElements phase_elements(int year);
// Adds the periodic terms of a new or full moon to `fraction` (angles in radians).
void new_full_corrections(float T, float M, float M_prime, float F, float& fraction);

enum PhaseType : std::int16_t { kNewMoon = 0, kFirstQuarter = 1, kFullMoon = 2, kLastQuarter = 3 };
// "NEW     ", "QUARTER ", "FULL    ", "QUARTER ".
std::string phase_name(int type);

struct PhaseEntry {
    double julian_day = 0;     // 0h universal time of the phase's civil day (ends in .5)
    float universal_hour = 0;  // 0 <= hour < 24
    std::int16_t type = 0;
};
constexpr int kPhasesListed = 57;
struct MoonPhaseList {
    PhaseEntry entry[61];      // 1..57 used
    int count = 0;             // the last entry with a Julian day above 0
    int estimated = 0;         // precise engine: entries the library could not give (mean lunation kept)
};
// The 57 phases from the new moon before `year` (no questions asked). Each
// phase is computed from the elements of the year whose first new moon it
// follows most closely, so it has the same moment in every list that shows
// it. The precise engine takes each mean phase as the guess of a root search
// of the Moon's elongation from the Sun, to within a second.
MoonPhaseList moon_phase_list_of(int year);
// As the command: asks for the year when it is 0 (" Moon Phases: Year ? ");
// false, with the list untouched, when the user declines.
bool moon_phase_list(std::int16_t& year, MoonPhaseList& list);

// A typed year: its numeric value as leading_number reads it (0 for text
// that starts with no number, "2e3" is 2000), rounded (halves to even).
// False for Escape and for a year whose list would leave the 16-bit range.
bool typed_year(const std::string& answer, std::int16_t& year);

// Local date and clock time of a moment given as the Julian day of 0h UT
// and the universal hour, in a zone (west positive).
struct LocalMoment {
    std::int16_t month = 0, day = 0, year = 0;
    float hour = 0;
};
LocalMoment local_moment(double julian_day, float universal_hour, float zone);
// "FULL    12 22 1999 17:31'": one line of the phase list.
std::string phase_line(const PhaseEntry& entry, float zone);

struct PhaseChoice {
    bool selected = false;
    double julian_day = 0;    // 0h of the phase's day
    float universal_hour = 0;
};
// The scrolling list at the right of the screen (saved and restored):
// Home, End, Up, Down, PgUp, PgDn move; Enter picks, Esc leaves.
// K passes the year of the chart on screen, Ctrl+K 0 (asks).
PhaseChoice moon_phase_screen(int year);

// One syzygy of the eclipse walk that passes the shadow test, or with the
// precise engine one real eclipse.
struct EclipseEntry {
    double julian_day = 0;     // 0h UT of its civil day
    float universal_hour = 0;  // half a minute late, so that minutes shown round
    double moment = 0;         // Julian day of the syzygy itself (precise: of greatest eclipse)
    bool solar = false;        // at a new moon; lunar at a full moon
    // The precise engine's only; the walk knows neither.
    EclipseType type = EclipseType::kUnknown;
    float magnitude = 0;
    double greatest = 0;       // Julian day of greatest eclipse, 0 when unknown
};
struct EclipseList {
    EclipseEntry entry[28];    // 0..count-1
    int count = 0;
    bool estimated = false;    // precise engine: the library could not search, the walk's rows kept
};
// The walk over 27 syzygies from the first full moon of the year's count,
// each computed from the elements of the year whose first new moon it follows
// most closely (one moment in every list). Rows before the start of the
// Julian days are left out, as in the phase list. The precise engine lists
// the real eclipses within a week of the walk's syzygies instead, from the
// library's searches, at their greatest moment.
EclipseList eclipses_of(int year);
bool eclipse_test(float M, float M_prime, float F);
// "total", "annular", "hybrid", "partial", "penumbral"; "" when unknown.
std::string eclipse_type_word(EclipseType type);
// The letter of a row that knows its type: T, A, H, P for a total, annular,
// hybrid or partial solar eclipse, t, p, n for a total, partial or
// penumbral lunar one; ' ' otherwise.
char eclipse_letter(const EclipseEntry& entry);
// The lower frame: two heading rows, then one row an eclipse, in the zone
// of the active record; a row that knows its type shows its letter in
// place of the time's leading blank. Returns the year of the last row (`year` without rows).
int draw_eclipses_panel(int year, const EclipseList& list);
// The table in the lower frame; year 0 asks ("Eclipses: year ? "). The year
// is overwritten with the year of the last eclipse listed.
void eclipses_table(std::int16_t& year);
void eclipses_command();      // L
void eclipses_ask_command();  // Ctrl+L

// Year of the record of the chart on screen.
std::int16_t chart_year();
