// The chart the options name: its moment and place (or a city of the bank),
// and the derived chart computed by the routines the window uses.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "persons/record.h"
#include "shell/cli_options.h"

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
// The warnings on err about the chart the options made: classic years out
// of range, precise positions incomplete, the zone problem above, houses
// that did not converge.
void warn_about_chart(std::ostream& err, const std::string& command);
// "City Paris, Ile-de-France, France; zone Europe/Paris, summer time" or the
// like, for a record made from --city.
std::string city_zone_text(const PersonRecord& record);
