// What the command-line commands share: option parsing, the D.MM and date
// forms, the chart's moment and place, and the text and JSON helpers.
#pragma once

#include <charconv>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "persons/record.h"
#include "screen/format.h"

// A bad argument: the message names it; the command prints nothing else and
// exits with status 2.
struct UsageError {
    std::string message;
};

struct CivilDate {
    int month = 0, day = 0, year = 0;
};

// The options of one command: name -> value ("" for flags).
using OptionValues = std::map<std::string, std::string>;

// Reads argv[2..] as "--name value", "--name=value" or "--flag"; an option
// of with_two_values takes the next two arguments, kept as "first second".
// Every command also takes "--engine classic|precise", which sets
// position_engine (classic when it is not given), "--houses SYSTEM" and
// "--zodiac ZODIAC", which set house_system and chart_zodiac (Placidus and
// tropical when they are not given).
OptionValues parse_options(int argc, char** argv, const std::vector<std::string>& with_value,
                           const std::vector<std::string>& flags,
                           const std::vector<std::string>& with_two_values = {});
// Sets position_engine from "classic" or "precise"; false with the reason
// when the name is unknown or the precise engine is not built in.
bool choose_engine(const std::string& name, std::string& problem);
// Set house_system from "placidus", "koch", "regiomontanus", "campanus",
// "equal", "whole-sign" or "porphyry", and chart_zodiac from "tropical",
// "lahiri" or "fagan-bradley"; false with the reason for any other name.
bool choose_house_system(const std::string& name, std::string& problem);
bool choose_zodiac(const std::string& name, std::string& problem);
// The years in which the classic theory holds (see docs/accuracy.md).
inline constexpr int kClassicFirstYear = 1800;
inline constexpr int kClassicLastYear = 2100;
// One warning line on err when the classic engine is asked for years
// outside those; the output itself is not changed.
void warn_classic_years(std::ostream& err, const std::string& command, int first_year,
                        int last_year);
// One warning line on err when the last precise computation had to keep
// classic values for some bodies.
void warn_incomplete_precise(std::ostream& err, const std::string& command);
const std::string& required(const OptionValues& values, const std::string& name);
bool all_digits(const std::string& s);
// YYYY-MM-DD, a real day of the calendar in use.
CivilDate parse_date(const std::string& option, const std::string& text);
// A number in D.MM (or H.MM) form, returned in decimal degrees (hours).
// `letters` are the hemisphere letters allowed in place of the point, the
// positive one first ("NS", "WE"), or empty.
float parse_dmm(const std::string& option, const std::string& text, const std::string& letters);
float parse_in_range(const std::string& option, const std::string& text, const std::string& letters,
                     float low, float high, bool high_included, const char* range_text);

// The options that give a chart's moment and place, and the record they make:
// --date --time --name, and --lat --lon --zone or --city NAME[,STATE] (the
// city bank's place, with the zone tzdata had in force then; --zone wins).
extern const std::vector<std::string> kChartMomentOptions;
PersonRecord chart_record_from_options(const OptionValues& o);

// The options that name a derived chart instead of the radix:
//   --solar-return YEAR, --progressed AGE, --directed AGE, and the place of a
//   return or transit --at-lat D.MM --at-lon D.MM --at-zone H.MM (default the birth place);
// and the one taking two values: --transit YYYY-MM-DD H.MM.
extern const std::vector<std::string> kDerivedChartOptions;
extern const std::vector<std::string> kDerivedChartTwoValueOptions;
// The natal chart of the moment options into ActiveRecord and ActivePositions
// and, when the options name a derived chart, that chart into its slot, by
// the routines the screens use; chart_kind names the chart. Throws UsageError.
void compute_chart_from_options(const OptionValues& o);
// The same for a natal record given (city_zone_note says how its zone was found).
void compute_chart_of_record(const OptionValues& o, const PersonRecord& natal);
// What a command that shows a chart does first: reads argv with the moment,
// place and derived-chart options besides its own, then computes the chart
// they name as above. Throws UsageError.
OptionValues chart_from_arguments(int argc, char** argv,
                                  const std::vector<std::string>& own_with_value,
                                  const std::vector<std::string>& own_flags);

// The one city of the city bank that "NAME[,STATE]" (UTF-8) names, matched
// as --city matches it: its City, State, Latitude, Longitude and the bank's
// TimeZone into `record`. Throws UsageError, its message starting "where: ".
void take_city_of_bank(const std::string& where, const std::string& text, PersonRecord& record);

// How the last chart_record_from_options found its zone from --city.
struct CityZoneNote {
    bool from_city = false;
    std::string tz_name;       // "" when the city has none
    bool zone_given = false;   // --zone was given and wins
    bool tz_used = false;      // the zone is tzdata's (not the bank's or --zone)
    bool summer_time = false;
    bool local_mean_time = false;  // before the zone's first transition
    std::string problem;       // why the bank's zone was kept: a missing or damaged zone file
};
extern CityZoneNote city_zone_note;
// One warning line on err when the zone file of --city's zone was missing
// or damaged, so the zone is the bank's.
void warn_zone_problem(std::ostream& err, const std::string& command);
// "City Paris, Ile-de-France, France; zone Europe/Paris, summer time" or the
// like, for a record made from --city.
std::string city_zone_text(const PersonRecord& record);

// The shortest text that reads back as the same float (or double).
template <typename Number>
std::string shortest(Number value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Flushes; on failure says so on err and returns false.
bool written(std::ostream& out, std::ostream& err, const std::string& command);
// Degrees and minutes as the screens show them, in UTF-8.
std::string deg_min(float value);
// Padded to `width` characters (not bytes).
std::string padded(const std::string& text, std::size_t width);
std::string date_iso(int month, int day, int year);
std::string sign_abbreviation(float longitude);
// Hours and minutes as the screens show them: 13:45'.
std::string hours_text(float hours);

// The commands; each returns its exit status and throws UsageError.
int run_chart(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_ephemeris(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_analyses(int argc, char** argv, std::ostream& out, std::ostream& err);

// YYYY-MM, month 01..12 of a year from 0001: month and year (day 0).
CivilDate parse_month(const std::string& option, const std::string& text);
int run_biorhythm(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_calendar(int argc, char** argv, std::ostream& out, std::ostream& err);

// --year Y (1 to 9999), --zone H.MM (default 0) and --json | --csv of the
// phases and eclipses commands.
enum class ListFormat { kText, kCsv, kJson };
struct YearListOptions {
    int year = 0;
    float zone = 0;
    ListFormat format = ListFormat::kText;
};
YearListOptions year_list_options(int argc, char** argv);
// Date "YYYY-MM-DD" and time "HH:MM" of a moment (Julian day of 0h UT and
// the universal hour) in a zone, to the minute the screens show.
struct ZonedText {
    std::string date, time;
};
ZonedText zoned_text(double julian_day, float universal_hour, float zone);
// Which clock the times of a list are in, for its text heading:
// "times in zone 5.00 (5:00' west of Greenwich)", or universal time.
std::string zone_heading(float zone);
int run_phases(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_eclipses(int argc, char** argv, std::ostream& out, std::ostream& err);
int run_render(int argc, char** argv, std::ostream& out, std::ostream& err);
// kelvoran bank list|export|import.
int run_bank(int argc, char** argv, std::ostream& out, std::ostream& err);
// kelvoran batch: a chart for every record of a file, on every core.
int run_batch(int argc, char** argv, std::ostream& out, std::ostream& err);

// One ephemeris CSV row (date, then each body's longitude and "r" or
// nothing), appended to line with its newline; no allocation once line has
// grown to a row's length.
struct PositionSet;
void append_ephemeris_csv_row(std::string& line, const std::string& date, const PositionSet& p);
// The same row as the object of the JSON list, without separator or newline.
void append_ephemeris_json_row(std::string& line, const std::string& date, const PositionSet& p);
// The shortest text of a finite v that reads back to it (as shortest() gives),
// written at out; returns the end.
char* shortest_longitude(char* out, char* limit, float v);
