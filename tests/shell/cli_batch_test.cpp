// kelvoran batch: each record's chart is the one `kelvoran chart --json`
// gives, whatever the number of threads, and bad records are reported and
// passed over.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cli_run.h"
#include "support/headless.h"

namespace {

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before a later run_cli opens it. Binary mode keeps each "\n" a single byte on every platform,
// which the tests of line numbers and of equal bytes build on. A failed open is not reported here.
void put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// The JSON text without the blanks between its tokens, so that the indented
// object of `chart --json` and the one-line object of `batch` compare.
std::string without_blanks(const std::string& json) {
    std::string out;
    // `escaped` holds only for the one character after a backslash inside a string, so the quote
    // in "a\" b" does not end the string and the blank after it is kept.
    bool in_string = false, escaped = false;
    for (char c : json) {
        if (in_string) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        // Spaces and newlines are the only characters dropped. A tab or carriage return between
        // tokens would stay and show up as a difference.
        if (c == ' ' || c == '\n') continue;
        if (c == '"') in_string = true;
        out += c;
    }
    return out;
}

// The fields stay text, so that the CSV file and the command line hand the program the same
// characters to parse.
struct Birth {
    const char* name;
    const char* date;
    const char* time;
    const char* zone;  // "" when the city gives it
    const char* lat;
    const char* lon;
    const char* city;
};

// Both hemispheres, summer time, a far-north place and one found by its city.
// (The bank's readers take D.MM exactly, the chart's options through a
// float: for some texts, such as 0.05 or 33S52, the two differ by one float
// step, which a derived chart can show in a cusp's last digit.)
const Birth kBirths[] = {
    {"Ann", "1961-03-09", "14.30", "-1.00", "41N54", "12E29", ""},
    {"Bob", "1990-07-01", "3.15", "5.00", "40N43", "74W00", ""},
    {"Cid", "1947-11-30", "0.07", "-10.00", "33S51", "151E12", ""},
    {"Dee", "2004-06-21", "12.00", "-2.00", "69N39", "18E57", ""},
    {"Eve", "1980-05-05", "10.00", "", "", "", "Paris"},
};

// Fields are joined without quoting, so no value in kBirths may hold a comma. Their order must
// follow the header, and the closing comma leaves `state` empty. Records keep the order of
// kBirths, because the test matches output line k with kBirths[k].
std::string csv_of_births() {
    std::string text = "name,date,time,zone,latitude,longitude,city,state\n";
    for (const Birth& b : kBirths)
        text += std::string(b.name) + "," + b.date + "," + b.time + "," + b.zone + "," + b.lat +
                "," + b.lon + "," + b.city + ",\n";
    return text;
}

std::vector<std::string> chart_arguments(const Birth& b) {
    std::vector<std::string> args = {"chart",  "--json", "--name", b.name,
                                     "--date", b.date,   "--time", b.time};
    // A record with a city passes only --city. Its zone, latitude and longitude are empty strings
    // in the table and would otherwise go out as options with empty values.
    if (*b.city) {
        args.insert(args.end(), {"--city", b.city});
    } else {
        args.insert(args.end(), {"--zone", b.zone, "--lat", b.lat, "--lon", b.lon});
    }
    return args;
}

// The options are appended unchanged to both the batch command and each single chart command, so
// they must be ones that both accept.
struct DerivedCase {
    const char* name;
    std::vector<std::string> options;
};

// The names become parts of the GoogleTest test names, so they must be unique and hold only
// letters, digits and underscores. "radix" adds no option, and the two transit cases differ in
// whether a place and zone of their own are given.
const DerivedCase kDerivedCases[] = {
    {"radix", {}},
    {"koch_lahiri", {"--houses", "koch", "--zodiac", "lahiri"}},
    {"solar_return", {"--solar-return", "2020"}},
    {"transit_elsewhere",
     {"--transit", "2024-05-01", "12.00", "--at-lat", "51N30", "--at-lon", "0W07", "--at-zone",
      "0.00"}},
    {"transit", {"--transit", "2024-08-01", "9.30"}},
    {"progressed", {"--progressed", "30"}},
    {"directed", {"--directed", "25"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then show the case's name.
void PrintTo(const DerivedCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchEqualsChart : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(BatchEqualsChart, RecordByRecord) {
    TempDir dir;
    put("births.csv", csv_of_births());
    // Three threads share five records, so records may finish out of order while the output must
    // still follow the input.
    std::vector<std::string> batch = {"batch", "--in", "births.csv", "--threads", "3"};
    batch.insert(batch.end(), GetParam().options.begin(), GetParam().options.end());
    const CliRun run = run_cli(batch);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    // This has to stop the test on a mismatch, because the loop uses the line's index on kBirths.
    ASSERT_EQ(lines.size(), std::size(kBirths));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::string> chart = chart_arguments(kBirths[k]);
        chart.insert(chart.end(), GetParam().options.begin(), GetParam().options.end());
        const CliRun one = run_cli(chart);
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(without_blanks(lines[k]), without_blanks(one.out)) << kBirths[k].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, BatchEqualsChart, ::testing::ValuesIn(kDerivedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Many varied records: every hour, latitudes from pole to pole, centuries apart.
std::string varied_records(int count, bool jsonl) {
    std::string text = jsonl ? "" : "name,date,time,zone,latitude,longitude\n";
    // The fixed seed restarts the sequence at each call. The draws are made before the output
    // format is looked at, so the CSV and JSONL texts hold the same records.
    unsigned state = 12345;
    auto next = [&](unsigned range) {
        // Unsigned arithmetic wraps without undefined behaviour. The lowest bit of this generator
        // merely alternates, so the low eight bits are shifted away before the remainder is taken;
        // next(2) would otherwise give 0, 1, 0, 1.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % range;
    };
    for (int k = 0; k < count; ++k) {
        // Years run from 1800 to 2099, months are 01, 02, 11 or 12, and days 10 to 27, so each
        // date exists, in February too, and needs no zero padding.
        const std::string date = std::to_string(1800 + next(300)) + "-" + (next(2) ? "0" : "1") +
                                 std::to_string(next(2) ? 1 : 2) + "-" +
                                 std::to_string(10 + next(18));
        // Minutes start at 10 so that they have two digits without padding.
        const std::string time = std::to_string(next(24)) + "." + std::to_string(10 + next(50));
        // The cast comes before the subtraction, since an unsigned 0 - 12 would wrap to a huge
        // number. Zones run from -12.00 to 12.00.
        const std::string zone = std::to_string(static_cast<int>(next(25)) - 12) + ".00";
        // The degrees end at 88 and the added 30 minutes make 88N30 the extreme, so no latitude
        // passes the pole.
        const std::string lat = std::to_string(next(89)) + (next(2) ? "N" : "S") + "30";
        const std::string lon = std::to_string(next(179)) + (next(2) ? "W" : "E") + "15";
        const std::string name = "P" + std::to_string(k);
        if (jsonl)
            text += "{\"name\": \"" + name + "\", \"date\": \"" + date + "\", \"time\": \"" + time +
                    "\", \"zone\": \"" + zone + "\", \"latitude\": \"" + lat +
                    "\", \"longitude\": \"" + lon + "\"}\n";
        else
            text += name + "," + date + "," + time + "," + zone + "," + lat + "," + lon + "\n";
    }
    return text;
}

TEST(Batch, EightThreadsGiveTheSameBytesAsOne) {
    TempDir dir;
    put("many.csv", varied_records(3000, false));
    put("many.jsonl", varied_records(3000, true));
    for (const char* input : {"many.csv", "many.jsonl"}) {
        for (const char* output : {"jsonl", "csv"}) {
            const CliRun one =
                run_cli({"batch", "--in", input, "--output", output, "--threads", "1"});
            const CliRun eight =
                run_cli({"batch", "--in", input, "--output", output, "--threads", "8"});
            ASSERT_EQ(one.status, 0) << one.err;
            EXPECT_EQ(eight.status, 0);
            // CSV output has a header line above its 3000 records; JSONL output has none.
            EXPECT_EQ(lines_of(one.out).size(), std::string(output) == "csv" ? 3001u : 3000u);
            // Comparing inside EXPECT_TRUE keeps a failure from printing both outputs of thousands
            // of lines.
            EXPECT_TRUE(one.out == eight.out) << input << " to " << output;
        }
    }
    // The precise engine's library calls take turns under its lock.
    const std::vector<std::string> precise = {"batch",   "--in",     "many.csv", "--engine",
                                              "precise", "--zodiac", "lahiri",   "--threads"};
    // The shared arguments end with "--threads", so the number pushed next becomes its value.
    std::vector<std::string> one_thread = precise, eight_threads = precise;
    one_thread.push_back("1");
    eight_threads.push_back("8");
    const CliRun one = run_cli(one_thread);
    // The skip comes after the checks of the default engine, so those have run in any build.
    if (one.status == 2) GTEST_SKIP() << "built without the precise engine";
    const CliRun eight = run_cli(eight_threads);
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(lines_of(one.out).size(), 3000u);
    EXPECT_TRUE(one.out == eight.out) << "precise, Lahiri";
}

TEST(Batch, ReportsEachBadLineAndGoesOn) {
    TempDir dir;
    put("some.csv",
        "name,date,time,zone,latitude,longitude,city,state\n"
        "Ann,1961-03-09,14.30,-1.00,41N54,12E29,,\n"
        "Bad,1990-13-01,3.15,5.00,40N43,74W00,,\n"
        "Bob,1990-07-01,3.15,5.00,40N43,74W00,,\n"
        "Far,1990-07-01,3.15,,,,Nowhere Town,\n"
        "Cat,1975-12-24,23.59,0.00,51N29,0W00,,\n");
    put("some.jsonl",
        "{\"name\": \"Ann\", \"date\": \"1961-03-09\", \"time\": \"14.30\", \"zone\": \"-1.00\", "
        "\"latitude\": \"41N54\", \"longitude\": \"12E29\"}\n"
        "{\"name\": \"Half\", \"date\": \n"
        "\n"
        "{\"name\": \"Bob\", \"date\": \"1990-07-01\", \"time\": \"3.15\", \"zone\": \"5.00\", "
        "\"latitude\": \"40N43\", \"longitude\": \"74W00\"}\n"
        "{\"name\": \"Far\", \"date\": \"1990-07-01\", \"time\": \"3.15\", \"city\": \"Nowhere "
        "Town\"}\n");
    struct Expected {
        const char* file;
        // Input line numbers, counted from 1 and in file order, with one entry for each `true` in
        // is_error.
        std::vector<int> bad_lines;
        std::vector<bool> is_error;  // per output line
    };
    for (const Expected& e : {Expected{"some.csv", {3, 5}, {false, true, false, true, false}},
                              Expected{"some.jsonl", {2, 5}, {false, true, false, true}}}) {
        const CliRun run = run_cli({"batch", "--in", e.file});
        // One bad record is enough for status 1, even though the good records are still written.
        EXPECT_EQ(run.status, 1) << e.file;
        const std::vector<std::string> lines = lines_of(run.out);
        ASSERT_EQ(lines.size(), e.is_error.size()) << e.file << "\n" << run.out;
        std::size_t bad = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const bool error = lines[k].find("\"error\"") != std::string::npos;
            EXPECT_EQ(error, e.is_error[k]) << e.file << " line " << k << ": " << lines[k];
            // A line must be either a chart, with "bodies", or an error, without it.
            EXPECT_EQ(lines[k].find("\"bodies\"") == std::string::npos, e.is_error[k]);
            if (error) {
                ASSERT_LT(bad, e.bad_lines.size());
                const std::string where =
                    std::string(e.file) + ":" + std::to_string(e.bad_lines[bad]) + ": ";
                EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
                // rfind with position 0 can match only at the very start, so the error object has
                // to open with its line number, such as {"line": 3.
                EXPECT_EQ(lines[k].rfind("{\"line\": " + std::to_string(e.bad_lines[bad]), 0), 0u)
                    << lines[k];
                ++bad;
            }
        }
        // The loop catches surplus errors; this catches missing ones.
        EXPECT_EQ(bad, e.bad_lines.size());
    }
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BatchUsage, IsRefusedWithStatusTwo) {
    TempDir dir;
    // The input is a good file, so the refusal can come only from the added options.
    put("births.csv", csv_of_births());
    std::vector<std::string> args = {"batch", "--in", "births.csv"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CliRun run = run_cli(args);
    EXPECT_EQ(run.status, 2);
    // Empty output shows that the arguments are refused before any record is written.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("kelvoran batch: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BatchUsage,
                         ::testing::ValuesIn(std::vector<UsageCase>{
                             {"no_threads", {"--threads", "0"}},
                             {"threads_not_a_number", {"--threads", "many"}},
                             {"unknown_output", {"--output", "xml"}},
                             {"unknown_format", {"--format", "xls"}},
                             {"place_without_return", {"--at-lat", "51N30"}},
                             {"two_derived_charts", {"--progressed", "3", "--directed", "4"}},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, SaysWhatItCannotRead) {
    TempDir dir;
    const CliRun run = run_cli({"batch", "--in", "missing.csv"});
    // An unreadable file gives status 1, not the 2 of refused arguments.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("kelvoran batch: cannot read missing.csv"), std::string::npos);
}

}  // namespace
