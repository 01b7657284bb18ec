// kelvoran analyses: the astrological analyses of a chart as text or JSON,
// from the functions the analysis screens use.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "analyses/arabian_parts.h"
#include "analyses/dominants.h"
#include "analyses/energies.h"
#include "analyses/fortune.h"
#include "analyses/solstice.h"
#include "engine/calendar.h"
#include "engine/exchange.h"
#include "engine/position_set.h"
#include "engine/zodiac.h"
#include "persons/frames.h"
#include "persons/record.h"
#include "platform/cp437.h"
#include "screen/format.h"
#include "shell/cli_args.h"

namespace {

// The pointer refers to the entry in kArabianParts, not to a copy, so a row is valid only as long
// as that table.
struct PartRow {
    const ArabianPart* part;
    float longitude;
};

// Everything the analysis screens show for the chart kind now set.
struct Analyses {
    ChartKind kind = ChartKind::kRadix;
    // Indexed by body number from 1 to 10; the writers do not read index 0.
    std::array<float, 11> dominants{};
    // Elements are numbered 1 to 4, so index 0 is not printed.
    std::array<float, 5> elements{};
    FortunePoints fortune;
    // Bodies are at 1 to 10 and the Ascendant at 0. The total is not stored; total_of adds it up
    // when writing.
    std::array<float, 11> energies{}, classical{};
    // Set for a solar return only. Both writers test it first, because periods otherwise holds
    // just its initial values.
    bool has_periods = false;
    std::array<InfluencePeriod, 7> periods{};
    bool night = false;
    std::vector<PartRow> parts;
    // One element longer than the 11 bodies, so that the body number is the index.
    std::array<SolsticePoint, 12> solstice{};
};

// Takes no chart as argument: it reads chart_kind and the active record and positions, so the
// chart must have been computed before the call.
Analyses collect() {
    Analyses a;
    a.kind = chart_kind;
    // Lives until the function returns, so the readings below fall within its lifetime and the
    // writers run after it is gone. The set below is a reference and shows ActivePositions as they
    // stand from here on.
    ChartKindExchange exchange;
    const PositionSet& set = ActivePositions;
    a.dominants = planet_points(set);
    a.elements = element_points(set);
    // Only a transit has a second set of positions to hand over; the other kinds pass a null
    // pointer.
    a.fortune = fortune_points(set, chart_kind == ChartKind::kTransit ? &TransitPositions : nullptr);
    // The argument picks the list: false gives the values written as "all", true those written as
    // "classical".
    a.energies = planet_energy_values(false);
    a.classical = planet_energy_values(true);
    if (chart_kind == ChartKind::kSolarReturn) {
        a.has_periods = true;
        const PersonRecord& r = ActiveRecord;
        // The periods follow from the ruler of the Ascendant's sign and the record's date; the
        // hour does not enter.
        a.periods = influence_periods(ruler_of_sign(sign_of(set.Ascendant), true),
                                      julian_day(r.Month, r.Day, r.Year));
    }
    // Must be known before the loop, which computes each part with it. write_text later takes the
    // signs of the printed formula from the same value.
    a.night = is_night_chart();
    for (const ArabianPart& part : kArabianParts)
        a.parts.push_back({&part, arabian_part_longitude(part, set, a.night)});
    for (int i = 1; i <= 11; ++i)
        a.solstice[static_cast<std::size_t>(i)] = solstice_point(set.BodyLongitude[i]);
    return a;
}

// Index 0 is included, so "Tot" contains the Ascendant. The unrounded values are added, so the
// printed total can differ from the sum of the printed lines: three values of 0.004 make 0.012.
float total_of(const std::array<float, 11>& values) {
    float total = 0;
    for (float v : values) total += v;
    return total;
}

// As the energy table prints it.
std::string hundredths(float value) { return format_number("###.##", value); }

// Whole signs are dropped first, so 95.5 is shown as 5 degrees 30 minutes. The sign is not part of
// the text, and callers write it separately.
std::string position_text(float longitude) { return trim_blanks(deg_min(degree_in_sign(longitude))); }

std::string julian_day_iso(double jd) {
    std::int16_t month = 0, day = 0, year = 0;
    calendar_date(jd, month, day, year);
    return date_iso(month, day, year);
}

// The JSON is put together by hand: json_string supplies the quotes, and numbers go in bare. An
// empty name leaves its key out, while "periods" is present even when it is null.
void write_json(std::ostream& out, const Analyses& a, const std::string& name) {
    // Leaves the object open, without its closing brace, so that the caller can add "Asc" and
    // "Tot" after the bodies.
    auto by_body = [&](const auto& values, int last, auto&& text) {
        std::string s = "{";
        for (int b = 1; b <= last; ++b)
            s += (b > 1 ? ", " : "") + json_string(body_name(b)) + ": " +
                 text(values[static_cast<std::size_t>(b)]);
        return s;
    };
    auto points = [](float v) { return shortest(v); };
    // Closes its object itself, unlike by_body.
    auto energy_object = [&](const std::array<float, 11>& e) {
        return by_body(e, 10, hundredths) + ", \"Asc\": " + hundredths(e[0]) +
               ", \"Tot\": " + hundredths(total_of(e)) + "}";
    };
    out << "{\n  \"chart_kind\": " << json_string(chart_kind_text(a.kind)) << ",\n";
    if (!name.empty()) out << "  \"name\": " << json_string(name) << ",\n";
    out << "  \"dominants\": " << by_body(a.dominants, 10, points) << "},\n";
    out << "  \"elements\": {";
    for (int e = 1; e <= 4; ++e)
        out << (e > 1 ? ", " : "") << json_string(element_name(e)) << ": "
            << shortest(a.elements[static_cast<std::size_t>(e)]);
    out << "},\n";
    // The total comes with the fortune points here and is not summed by total_of.
    out << "  \"fortune\": "
        << by_body(a.fortune.points, 10, [](std::int16_t v) { return std::to_string(v); })
        << ", \"Asc\": " << a.fortune.points[0] << ", \"Tot\": " << a.fortune.total << "},\n";
    out << "  \"energies\": {\"all\": " << energy_object(a.energies)
        << ", \"classical\": " << energy_object(a.classical) << "},\n";
    out << "  \"periods\": ";
    if (!a.has_periods) {
        out << "null,\n";
    } else {
        out << "[";
        for (std::size_t i = 0; i < a.periods.size(); ++i)
            out << (i ? ", " : "") << "{\"planet\": " << json_string(body_name(a.periods[i].planet))
                << ", \"start\": " << json_string(julian_day_iso(a.periods[i].start)) << "}";
        out << "],\n";
    }
    out << "  \"arabian_parts\": {\"night\": " << (a.night ? "true" : "false") << ", \"parts\": [\n";
    // JSON allows no comma after the last element, so each row checks whether another one follows.
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        const PartRow& r = a.parts[i];
        out << "    {\"name\": " << json_string(r.part->name)
            << ", \"a\": " << json_string(body_name(r.part->a))
            << ", \"b\": " << json_string(body_name(r.part->b))
            << ", \"longitude\": " << shortest(r.longitude)
            << ", \"position\": " << json_string(position_text(r.longitude))
            << ", \"sign\": " << json_string(sign_name(sign_of(r.longitude))) << "}"
            << (i + 1 < a.parts.size() ? "," : "") << "\n";
    }
    out << "  ]},\n  \"solstice_points\": [\n";
    for (int i = 1; i <= 11; ++i) {
        const SolsticePoint& p = a.solstice[static_cast<std::size_t>(i)];
        out << "    {\"body\": " << json_string(body_name(i))
            << ", \"solstice\": " << shortest(p.solstice)
            << ", \"solstice_position\": " << json_string(position_text(p.solstice))
            << ", \"solstice_sign\": " << json_string(sign_name(sign_of(p.solstice)))
            << ", \"opposite\": " << shortest(p.opposite)
            << ", \"opposite_position\": " << json_string(position_text(p.opposite))
            << ", \"opposite_sign\": " << json_string(sign_name(sign_of(p.opposite))) << "}"
            << (i < 11 ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
}

// Columns are made with padded, which counts characters, so the degree signs do not shift them.
void write_text(std::ostream& out, const Analyses& a, const std::string& name) {
    out << "KELVORAN analyses" << (name.empty() ? "" : ": " + name) << "  (" << chart_kind_text(a.kind) << ")\n";
    out << "\n" << padded("Dominant planet", 18) << "points\n";
    for (int b = 1; b <= 10; ++b)
        out << padded(body_name(b), 18) << shortest(a.dominants[static_cast<std::size_t>(b)])
            << "\n";
    out << "\n" << padded("Dominant element", 18) << "points\n";
    for (int e = 1; e <= 4; ++e)
        out << padded(element_name(e), 18) << shortest(a.elements[static_cast<std::size_t>(e)])
            << "\n";
    out << "\nFortune index\n";
    for (int b = 1; b <= 10; ++b)
        out << padded(body_name(b), 18) << a.fortune.points[b] << "\n";
    out << padded("Asc", 18) << a.fortune.points[0] << "\n"
        << padded("Tot", 18) << a.fortune.total << "\n";
    out << "\n" << padded("Energies", 18) << padded("all", 10) << "classical\n";
    for (int b = 1; b <= 10; ++b) {
        const std::size_t i = static_cast<std::size_t>(b);
        out << padded(body_name(b), 18) << padded(hundredths(a.energies[i]), 10)
            << hundredths(a.classical[i]) << "\n";
    }
    out << padded("Asc", 18) << padded(hundredths(a.energies[0]), 10) << hundredths(a.classical[0])
        << "\n"
        << padded("Tot", 18) << padded(hundredths(total_of(a.energies)), 10)
        << hundredths(total_of(a.classical)) << "\n";
    out << "\nPlanets influence";
    if (!a.has_periods) {
        out << ": only for a solar-return chart\n";
    } else {
        out << "\n" << padded("Planet", 18) << "starting date\n";
        for (const InfluencePeriod& p : a.periods)
            out << padded(body_name(p.planet), 18) << julian_day_iso(p.start) << "\n";
    }
    out << "\nArabian parts (" << (a.night ? "Night time" : "Day time") << ")\n";
    for (const PartRow& r : a.parts) {
        // By night the two bodies trade signs: a day part reads Asc - a + b, a night part Asc + a
        // - b. This is text only; the longitude was computed in collect.
        const std::string formula = std::string(a.night ? "Asc + " : "Asc - ") +
                                    body_name(r.part->a) + (a.night ? " - " : " + ") +
                                    body_name(r.part->b);
        out << padded(r.part->name, 13) << padded(formula, 25)
            << padded(position_text(r.longitude), 8) << sign_name(sign_of(r.longitude)) << "\n";
    }
    out << "\n" << padded("Solstice points", 18) << padded("Solstice", 21) << "Opposite\n";
    for (int i = 1; i <= 11; ++i) {
        const SolsticePoint& p = a.solstice[static_cast<std::size_t>(i)];
        out << padded(body_name(i), 18)
            << padded(position_text(p.solstice) + " " + sign_name(sign_of(p.solstice)), 21)
            << position_text(p.opposite) << " " << sign_name(sign_of(p.opposite)) << "\n";
    }
}

}  // namespace

// chart_from_arguments has to run first, because the warning, collect and the name read the state
// it fills. The warning goes to err, so the JSON on out stays parseable.
int run_analyses(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const OptionValues o = chart_from_arguments(argc, argv, {}, {"--json"});
    warn_zone_problem(err, "analyses");
    const Analyses a = collect();
    // Records hold text in code page 437, while the output is UTF-8.
    const std::string name = cp437_to_utf8(field_text(ActiveRecord.Name));
    if (o.count("--json"))
        write_json(out, a, name);
    else
        write_text(out, a, name);
    // A failed write gives status 1 even though the analyses themselves succeeded.
    return written(out, err, "analyses") ? 0 : 1;
}
