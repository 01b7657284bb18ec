/*
 * Completes imported persons who lack coordinates or a zone, using the city bank and then the
 * time-zone rules. complete_person looks up the city through bank_place, which keeps each answer
 * in a map the caller passes in, so a city shared by many persons is searched once. What the
 * person already has is kept. A person who cannot be completed is refused with a reason, while
 * doubtful but usable results add a warning to the person.
 */
#include "shell/import_places.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "persons/bank_formats.h"
#include "persons/city_zones.h"
#include "platform/cp437.h"
#include "platform/timezones.h"
#include "screen/format.h"
#include "shell/cli_args.h"

namespace {

// Failed searches are remembered as well as found ones. The reference stays valid while other
// cities are added, because std::map does not move its elements.
const BankPlace& bank_place(std::map<std::string, BankPlace>& known, const std::string& city,
                            const std::string& state) {
    // The line break keeps the two parts apart; without it "AB" with "C" and "A" with "BC" would
    // share one key.
    const std::string key = city + '\n' + state;
    if (const auto it = known.find(key); it != known.end()) return it->second;
    BankPlace answer;
    const std::string city_utf8 = cp437_to_utf8(city);
    const std::string wanted = state.empty() ? city_utf8 : city_utf8 + "," + cp437_to_utf8(state);
    // The location is put in front when the answer is reported.
    auto without_where = [](const std::string& message) {
        // The search is called with an empty location, so a message may begin with a bare ": ",
        // which is cut off here.
        return message.rfind(": ", 0) == 0 ? message.substr(2) : message;
    };
    if (city.empty()) {
        answer.problem = "no place: no coordinates and no city";
    } else {
        // The city and state as given; then a country given as a code ("GB",
        // "D", "CA (US)") by its name; then the city alone, which may still be
        // only one.
        std::vector<std::string> tries = {wanted};
        // For "Berlin" with "D" the attempts are "Berlin,D", then Berlin with the country's name,
        // then "Berlin" alone.
        if (const std::string named = aaf_country_name(state); !named.empty())
            tries.push_back(city_utf8 + "," + named);
        if (!state.empty()) tries.push_back(city_utf8);
        for (std::size_t k = 0; k < tries.size() && !answer.found; ++k) {
            try {
                take_city_of_bank("", tries[k], answer.place);
                answer.found = true;
                // The last attempt drops the state, so success there deserves a warning. With no
                // state given, the only attempt is also the last one; k > 0 keeps it from warning.
                if (k + 1 == tries.size() && k > 0)
                    answer.warning = "'" + cp437_to_utf8(state) +
                                     "' names no state of the city bank's " + city_utf8 +
                                     "; took " + cp437_to_utf8(field_text(answer.place.City)) +
                                     ", " + cp437_to_utf8(field_text(answer.place.State));
            } catch (const UsageError& e) {
                // Only the first failure is kept, since it speaks of the place as the import gave
                // it. It is read only when no attempt succeeds.
                if (k == 0) answer.problem = without_where(e.message);
            }
        }
    }
    if (answer.found)
        answer.tz_name =
            city_zone_name(field_text(answer.place.City), field_text(answer.place.State));
    return known.emplace(key, answer).first->second;
}

}  // namespace

// Returns true when the person has both place and zone, and sets reason only when returning false.
// The record may already hold the city's place and zone by then, so a refused person should not be
// used as if untouched.
bool complete_person(ImportedPerson& p, BankPlaces& known, std::string& reason,
                     CityZoneNote* note) {
    // Cleared before the early return, so a note reused from the previous person carries nothing
    // over.
    if (note) *note = CityZoneNote{};
    if (p.has_place && p.has_zone) return true;
    PersonRecord& r = p.record;
    const BankPlace& city = bank_place(known, field_text(r.City), field_text(r.State));
    if (!city.found) {
        reason = p.has_place ? "no zone, and " + city.problem : city.problem;
        return false;
    }
    if (note) {
        note->from_city = true;
        note->tz_name = city.tz_name;
        note->zone_given = p.has_zone;
    }
    if (!city.warning.empty()) p.warnings.push_back(city.warning);
    // Given coordinates are kept when only the zone is missing; the city then serves for its zone
    // alone.
    if (!p.has_place) {
        std::copy(std::begin(city.place.City), std::end(city.place.City), r.City);
        std::copy(std::begin(city.place.State), std::end(city.place.State), r.State);
        r.Latitude = city.place.Latitude;
        r.Longitude = city.place.Longitude;
    }
    if (p.has_zone) return true;
    // The bank's zone goes in first as the fallback; it stays when the city has no named zone or
    // when the zone file cannot be used.
    r.TimeZone = city.place.TimeZone;
    if (city.tz_name.empty()) return true;
    // Local mean time before the zone's first rule, as --city finds it.
    const ZoneOffset z = zone_in_force(city.tz_name, r);
    // In these two cases the clock time matches no moment or two, so no single offset can be
    // chosen and the person is refused.
    if (z.kind == LocalTime::Skipped || z.kind == LocalTime::Repeated) {
        const bool skipped = z.kind == LocalTime::Skipped;
        reason = trim_blanks(hours_text(r.Hour)) + " on " + date_iso(r.Month, r.Day, r.Year) +
                 (skipped ? " does not exist in " : " happened twice in ") + city.tz_name +
                 (skipped ? " (the clocks went forward)" : " (the clocks went back)") +
                 "; give the zone";
        return false;
    }
    if (z.kind == LocalTime::Unique || z.kind == LocalTime::BeforeRecords) {
        // The offset is already counted in hours west, the sign TimeZone uses, so it is stored
        // unchanged.
        r.TimeZone = z.hours_west;
        if (note) {
            note->tz_used = true;
            note->summer_time = z.summer_time;
            note->local_mean_time = z.kind == LocalTime::BeforeRecords;
        }
    } else if (z.kind == LocalTime::Missing || z.kind == LocalTime::Damaged)
        p.warnings.push_back("the zone file of " + city.tz_name + " is " +
                             (z.kind == LocalTime::Missing ? "missing" : "damaged") +
                             "; took the city bank's zone");
    return true;
}
