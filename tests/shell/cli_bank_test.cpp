// kelvoran bank: list, export and import, the round trips through each
// format, and real-world AAF lines worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/calendar.h"
#include "persons/data_bank.h"
#include "persons/record.h"
#include "platform/files.h"
#include "shell/cli_run.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Binary mode keeps line ends and code page bytes as given. The unnamed stream closes at the end
// of the statement, so the file is complete before the next command reads it. Names are bare, so a
// test must create its TempDir first.
void put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not an error. Tests that expect no records
// rely on this when no bank was written.
std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bank's bytes as a plain file reader sees them.
std::vector<PersonRecord> records_of(const std::string& bank) {
    const std::string bytes = contents(bank);
    // A bank is a plain run of 112-byte records without a header. The division rounds down, so a
    // bank of 224 bytes gives two records and an incomplete tail would be left out.
    std::vector<PersonRecord> out(bytes.size() / 112);
    // The bytes go straight into the structure, so this holds only while the layout of
    // PersonRecord in memory equals the record in the file.
    for (std::size_t k = 0; k < out.size(); ++k) std::memcpy(&out[k], bytes.data() + 112 * k, 112);
    return out;
}

// This is the sort key of write_bank: all 30 bytes of the name, with only a to z raised to
// capitals. Accented letters of the code page stay as they are, and std::string compares bytes as
// unsigned, so they sort after the plain letters.
std::string upper_name(const PersonRecord& p) {
    std::string s(p.Name, 30);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

void write_bank(const std::string& name, std::vector<PersonRecord> records) {
    // The sort must be stable. Names that differ only in case have equal keys and must keep their
    // given order, or the byte comparison with an imported bank would fail.
    std::stable_sort(
        records.begin(), records.end(),
        [](const PersonRecord& a, const PersonRecord& b) { return upper_name(a) < upper_name(b); });
    std::string bytes;
    for (const PersonRecord& p : records) {
        std::uint8_t image[kBankRecordLength];
        // The program's own encoder makes the record bytes, while records_of reads them back
        // without the program's decoder.
        encode_person_record(p, image);
        bytes.append(reinterpret_cast<const char*>(image), sizeof image);
    }
    put(name, bytes);
}

// The division is done in double and rounded to float once. 185400 seconds, for example, give
// 51.5.
float seconds_value(long seconds) {
    return static_cast<float>(seconds / 3600.0);
}

// Text of the code page's printable characters (32..255), `length` of them,
// never starting or ending with a space nor being "*" alone.
std::string printable_text(std::mt19937& random, int length, int first_character) {
    // A negative first_character means that the first one is random too. length must be at least
    // 1, since front and back need a character to look at.
    std::string s;
    for (int k = 0; k < length; ++k) {
        int c = k == 0 && first_character >= 0
                    ? first_character
                    : std::uniform_int_distribution<int>(32, 255)(random);
        // Codes above 127 go in as single code page bytes, not as UTF-8.
        s += static_cast<char>(c);
    }
    // Fields are filled up with spaces, so a space at the end of a text could not be told from the
    // filling. A text of one space becomes "A" here and then passes the next check unchanged.
    if (s.front() == ' ') s.front() = 'A';
    if (s.back() == ' ') s.back() = 'z';
    // In AAF a lone star stands for a missing value, as in the cases below where a person has no
    // given name, so it could not come back as text.
    if (s == "*") s = "Star";
    return s;
}

// 10,000 persons: both hemispheres, zones East and West with seconds, dates
// from the year 1 to 9999 (before 1582 and after 2000), names together
// holding every printable character. With whole_seconds the angles, zones and
// hours are whole seconds, as the forms and the city bank give them;
// otherwise any float in range.
std::vector<PersonRecord> varied_records(bool whole_seconds) {
    // Fixed seeds give the same persons on each run, so a failure that names a record number can
    // be looked up again. The two modes use different seeds and thus different persons.
    std::mt19937 random(whole_seconds ? 28 : 82);
    std::vector<PersonRecord> out;
    // The arguments are month, day, year.
    const double first_day = julian_day(1, 1, 1), last_day = julian_day(12, 31, 9999);
    for (int k = 0; k < 10000; ++k) {
        PersonRecord p = BlankRecord;
        set_text_field(p.City, "");  // space-filled, as every saved record is
        set_text_field(p.State, "");
        // The first 224 names begin with the codes 32 to 255 in turn (32 + 223 = 255), which
        // guarantees that each one occurs. Later names start at random.
        const int first = k < 224 ? 32 + k : -1;
        // A leading space would be replaced by printable_text, so the first record starts with
        // code 33 instead; spaces still turn up inside names. The shortest name has two
        // characters.
        set_text_field(p.Name,
                       printable_text(random, std::uniform_int_distribution<int>(2, 30)(random),
                                      first == 32 ? 33 : first));
        // Records 0, 7, 14 and so on keep an empty city, and those at multiples of 5 an empty
        // state. At multiples of 35 both are empty, so each combination goes through the formats.
        if (k % 7 != 0)
            set_text_field(
                p.City,
                printable_text(random, std::uniform_int_distribution<int>(1, 30)(random), -1));
        if (k % 5 != 0)
            set_text_field(
                p.State,
                printable_text(random, std::uniform_int_distribution<int>(1, 30)(random), -1));
        auto sign = [&] { return std::uniform_int_distribution<int>(0, 1)(random) ? 1.0f : -1.0f; };
        if (whole_seconds) {
            p.Latitude =
                sign() * seconds_value(std::uniform_int_distribution<long>(0, 90 * 3600)(random));
            p.Longitude =
                sign() * seconds_value(std::uniform_int_distribution<long>(0, 180 * 3600)(random));
            p.TimeZone =
                sign() * seconds_value(std::uniform_int_distribution<long>(0, 14 * 3600)(random));
            // Both ends of an integer distribution can be drawn. The last value is 86399 seconds,
            // 23:59:59, so that 24:00 does not arise.
            p.Hour = seconds_value(std::uniform_int_distribution<long>(0, 24 * 3600 - 1)(random));
        } else {
            p.Latitude = std::uniform_real_distribution<float>(-90, 90)(random);
            p.Longitude = std::uniform_real_distribution<float>(-180, 180)(random);
            p.TimeZone = std::uniform_real_distribution<float>(-14, 14)(random);
            // 23.999 hours are 86396.4 seconds. Rounded to a whole second in AAF this is still
            // below 24:00:00, so the rounding cannot move a person to the next day.
            p.Hour = std::uniform_real_distribution<float>(0, 23.999f)(random);
        }
        // Julian days change at noon, so a calendar date begins at a half: 1 January 2000 at 0h is
        // 2451544.5. Rounding down and adding 0.5 puts each draw on such a midnight.
        const double day =
            std::floor(std::uniform_real_distribution<double>(first_day, last_day)(random)) + 0.5;
        calendar_date(day, p.Month, p.Day, p.Year);
        out.push_back(p);
    }
    return out;
}

struct FormatCase {
    const char* format;
    const char* file;
};
// GoogleTest finds this by the type of its argument and uses it to print the parameter, in place
// of the raw bytes of the structure.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.format;
}

class RoundTrip : public ::testing::TestWithParam<FormatCase> {};

// The bank goes out through one format and comes back into a new bank, which must equal the first
// one in each byte, sort order included. A loss in the exporter or in the importer shows up here
// alike.
TEST_P(RoundTrip, GivesTheSameBankBackByteForByte) {
    TempDir dir;
    // Whole seconds are needed because AAF writes angles and times no finer than that; with other
    // values only CSV and JSON could be exact.
    write_bank("people.dat", varied_records(true));
    const CliRun exported = run_cli(
        {"bank", "export", "people.dat", "--format", GetParam().format, "--out", GetParam().file});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const CliRun imported = run_cli({"bank", "import", GetParam().file, "--into", "back.dat"});
    // With 10,000 persons the messages could be huge, so only their beginning is shown.
    ASSERT_EQ(imported.status, 0) << imported.err.substr(0, 2000);
    EXPECT_EQ(imported.out, std::string(GetParam().file) +
                                ": 10000 imported, 0 skipped as duplicate, 0 refused\n");
    EXPECT_EQ(imported.err, "");
    const std::string before = contents("people.dat"), after = contents("back.dat");
    // The sizes must be known to be equal first: this form of std::mismatch reads the second text
    // as far as the first one reaches.
    ASSERT_EQ(after.size(), before.size());
    // The offset is turned into a place in the bank. An offset of 250, for example, is byte 26 of
    // record 3, since 250 = 2 x 112 + 26.
    const std::size_t first =
        std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin();
    EXPECT_EQ(first, before.size())
        << "first difference in record " << first / 112 + 1 << " at byte " << first % 112;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(FormatCase{"aaf", "people.aaf"},
                                           FormatCase{"csv", "people.csv"},
                                           FormatCase{"json", "people.json"}),
                         CaseName{});

// These floats do not fall on whole seconds. CSV and JSON must write enough digits to give back
// the same bits, while AAF may lose the part below a second.
TEST(RoundTripOfAnyFloat, IsExactInCsvAndJsonAndWithinASecondInAaf) {
    TempDir dir;
    const std::vector<PersonRecord> original = varied_records(false);
    write_bank("people.dat", original);
    for (const char* format : {"csv", "json", "aaf"}) {
        const std::string file = std::string("people.") + format;
        ASSERT_EQ(
            run_cli({"bank", "export", "people.dat", "--format", format, "--out", file}).status, 0);
        const std::string bank = std::string("back-") + format + ".dat";
        const CliRun imported = run_cli({"bank", "import", file, "--into", bank});
        ASSERT_EQ(imported.status, 0) << format << ": " << imported.err.substr(0, 2000);
        if (std::string(format) != "aaf") {
            // The banks are compared inside EXPECT_TRUE because EXPECT_EQ would print both, more
            // than a million bytes each, on failure.
            EXPECT_TRUE(contents(bank) == contents("people.dat")) << format;
            continue;
        }
        // Records can be paired by index: both banks are sorted by the same names, and the texts
        // come through unchanged.
        const std::vector<PersonRecord> before = records_of("people.dat"), after = records_of(bank);
        ASSERT_EQ(after.size(), before.size());
        // Rounding to a whole second costs at most half a second. The wider limit leaves room for
        // the float steps on the way.
        const double second = 1.0 / 3600.0;
        for (std::size_t k = 0; k < before.size(); ++k) {
            const PersonRecord &a = before[k], &b = after[k];
            SCOPED_TRACE("record " + std::to_string(k + 1));
            // The record starts with name, city and state of 30 bytes each, 90 in all. The numbers
            // after them are compared one by one with a tolerance.
            ASSERT_EQ(std::memcmp(&a, &b, 90), 0);  // the three texts
            EXPECT_NEAR(b.Latitude, a.Latitude, second);
            EXPECT_NEAR(b.Longitude, a.Longitude, second);
            EXPECT_NEAR(b.Hour, a.Hour, second);
            EXPECT_NEAR(b.TimeZone, a.TimeZone, second);
            // The date has to be exact, so the rounding of the hour must not carry into it.
            EXPECT_EQ(b.Day, a.Day);
            EXPECT_EQ(b.Month, a.Month);
            EXPECT_EQ(b.Year, a.Year);
            // One bad record is enough to see the fault; going on could report thousands of the
            // same kind.
            if (testing::Test::HasFailure()) break;
        }
    }
}

// ---- Real-world AAF lines --------------------------------------------------

struct AafCase {
    // The text names the case in the test output through PrintTo.
    const char* what;
    const char* lines;
    // The record worked out by hand, or the reason it is refused.
    const char* name;
    int day, month, year;
    double hour, zone, latitude, longitude;  // decimal, zone and longitude West positive
    const char* city;
    const char* state;
    // Null for a line that must be imported. Otherwise it is a line number and the reason, and the
    // other expected values are not looked at.
    const char* refused;
};
void PrintTo(const AafCase& c, std::ostream* os) {
    *os << c.what;
}

// The sign belongs outside the call, because minutes and seconds are added: -m(9, 59) is -9.9833,
// while m(-9, 59) would be -8.0167.
constexpr double m(double degrees, double minutes, double seconds = 0) {
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

// East and South are negative in the expected values, so 9e59 becomes -m(9, 59) and 10s30 becomes
// -m(10, 30). AAF gives the surname first and the record holds it last. The final field of #B93:
// is the summer time: 1he00 with a 1 there is two hours East, -2.
const AafCase aaf_cases[] = {
    // 0.562824 of a day after 0h UT of 10 December 1815 is 13:30:28 UT; the
    // zone given, 28 s West, is the one the Julian day gives.
    {"Julian day and local mean time",
     "#A93:Lovelace,Ada,f,10.12.1815,13:30,London,GB\n#B93:2384318.062824,51n30,0w07,0hw00:28,0\n",
     "Ada Lovelace", 10, 12, 1815, 13.5, m(0, 0, 28), m(51, 30), m(0, 7), "London", "GB", nullptr},
    {"zone 1he00", "#A93:Einstein,Albert,m,14.3.1879g,11:30,Ulm,D\n#B93:*,48n24,9e59,1he00,0\n",
     "Albert Einstein", 14, 3, 1879, 11.5, -1, m(48, 24), -m(9, 59), "Ulm", "D", nullptr},
    // 5 h West with one hour of summer time is 4 h West.
    {"zone 5hw00 with summer time",
     "#A93:Doe,Jane,f,4.7.1960,9:15,New York,NY (US)\n#B93:*,40n43,74w00,5hw00,1\n", "Jane Doe", 4,
     7, 1960, m(9, 15), 4, m(40, 43), m(74, 0), "New York", "NY (US)", nullptr},
    {"zone 0h40e: letters swapped",
     "#A93:Roe,Ann,f,1.1.1900,0:00,Here,X\n#B93:*,10s30,20e15:30,0h40e,0\n", "Ann Roe", 1, 1, 1900,
     0, -m(0, 40), -m(10, 30), -m(20, 15, 30), "Here", "X", nullptr},
    {"zone 1hE00: capital letter",
     "#A93:Poe,Bo,m,2.2.2002,23:59:59,There,Y\n#B93:*,0N01,179W59:59,1hE00,0\n", "Bo Poe", 2, 2,
     2002, m(23, 59, 59), -1, m(0, 1), m(179, 59, 59), "There", "Y", nullptr},
    {"zone 0e21:48: no h",
     "#A93:Zed,*,e,5.5.1905,12:00,Amsterdam,NL\n#B93:*,52n22,4e54,0e21:48,0\n", "Zed", 5, 5, 1905,
     12, -m(0, 21, 48), m(52, 22), -m(4, 54), "Amsterdam", "NL", nullptr},
    // 11:00 UT of 1 January 2000 is Julian day 2451544.958333; at 12:00 local
    // the zone is one hour East (to the 0.03 s of six decimals).
    {"zone * from the Julian day",
     "#A93:Day,Millennium,e,1.1.2000,12:00,Paris,F\n#B93:2451544.958333,48n52,2e20,*,*\n",
     "Millennium Day", 1, 1, 2000, 12, -1, m(48, 52), -m(2, 20), "Paris", "F", nullptr},
    // Julian 25 December 1642 is Gregorian 4 January 1643, the engine's
    // calendar then.
    {"date 25.12.1642j",
     "#A93:Newton,Isaac,m,25.12.1642j,1:38,Woolsthorpe,GB\n#B93:*,52n48,0w38,0hw02:32,0\n",
     "Isaac Newton", 4, 1, 1643, m(1, 38), m(0, 2, 32), m(52, 48), m(0, 38), "Woolsthorpe", "GB",
     nullptr},
    // Gregorian 1 October 1582 is Julian 21 September 1582, the engine's then.
    {"date 1.10.1582g", "#A93:Early,*,e,1.10.1582g,6:00,Rome,I\n#B93:*,41n54,12e29,0he50,0\n",
     "Early", 21, 9, 1582, 6, -m(0, 50), m(41, 54), -m(12, 29), "Rome", "I", nullptr},
    {"time with seconds", "#A93:Sec,Tim,m,7.8.1999,11:30:15,Oslo,N\n#B93:*,59n55,10e45,1he00,1\n",
     "Tim Sec", 7, 8, 1999, m(11, 30, 15), -2, m(59, 55), -m(10, 45), "Oslo", "N", nullptr},
    // No #B93: the place and the zone in force come from the city bank:
    // Paris was two hours East in the summer of 1990.
    {"no #B93: chunk", "#A93:Person,Paris,*,1.7.1990,12:00,Paris,Ile-de-France\n", "Paris Person",
     1, 7, 1990, 12, -2, 48.85340881347656, -2.34879994392395, "Paris", "Ile-de-France, France",
     nullptr},
    // Before France's first rule people kept their own mean time: Lyon's
    // 4.846710 degrees East are 1163 s (4.846710 x 240) ahead of Greenwich.
    // From 1891 the legal time was Paris Mean Time, 0:09:21 East.
    {"no #B93: chunk, local mean time", "#A93:Person,Lyon,*,1.7.1880,12:00,Lyon,France\n",
     "Lyon Person", 1, 7, 1880, 12, -1163.0 / 3600, 45.74845886230469, -4.846710205078125, "Lyon",
     "Auvergne-Rh\x93ne-Alpes, France", nullptr},
    {"no #B93: chunk, Paris Mean Time", "#A93:Person,Lyon,*,1.7.1900,12:00,Lyon,France\n",
     "Lyon Person", 1, 7, 1900, 12, -m(0, 9, 21), 45.74845886230469, -4.846710205078125, "Lyon",
     "Auvergne-Rh\x93ne-Alpes, France", nullptr},
    // Los Angeles is also in Chile; "CA (US)" is California, seven hours
    // West in the summer of 1990.
    {"country as a US state code", "#A93:Doe,John,m,1.7.1990,12:00,Los Angeles,CA (US)\n",
     "John Doe", 1, 7, 1990, 12, 7, 34.05223083496094, 118.24368286132812, "Los Angeles",
     "California, United States", nullptr},
    {"wrapped #COM: and unknown chunks",
     "#A93:Wrap,Will,m,3.3.1933,3:33,Bern,CH\n#COM:a comment long enough to be\n wrapped, "
     "13:30,London,GB\n"
     "#ZNAM:CET\n#SRC:AA\n#B93:*,46n57,7e26,1he00,0\n",
     "Will Wrap", 3, 3, 1933, m(3, 33), -1, m(46, 57), -m(7, 26), "Bern", "CH", nullptr},
    {"wrapped #A93:",
     "#A93:Lovelace,Ada,f,10.12.1815,\n   13:30,London,GB\n#B93:*,51n30,0w07,0hw00:28,0\n",
     "Ada Lovelace", 10, 12, 1815, 13.5, m(0, 0, 28), m(51, 30), m(0, 7), "London", "GB", nullptr},
    {"bad date", "#A93:Bad,Date,m,31.2.1990,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n", nullptr, 0,
     0, 0, 0, 0, 0, 0, nullptr, nullptr, "2: the date '31.2.1990' is not a day of the calendar"},
    {"bad time", "#A93:Bad,Time,m,1.2.1990,24:10,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n", nullptr, 0,
     0, 0, 0, 0, 0, 0, nullptr, nullptr, "2: the time '24:10' is not a time h:mm or h:mm:ss"},
    {"place not in the bank", "#A93:Lost,Soul,m,1.2.1990,12:00,Atlantis,Ocean\n", nullptr, 0, 0, 0,
     0, 0, 0, 0, nullptr, nullptr, "2: no city 'Atlantis,Ocean' in the city bank"},
    {"bad zone", "#A93:Bad,Zone,m,1.2.1990,12:00,Oslo,N\n#B93:*,59n55,10e45,1hx00,0\n", nullptr, 0,
     0, 0, 0, 0, 0, 0, nullptr, nullptr, "2: the zone '1hx00' is not a zone like 1he00"},
};

class AafLines : public ::testing::TestWithParam<AafCase> {};

TEST_P(AafLines, ImportToTheRecordWorkedOutByHand) {
    const AafCase& c = GetParam();
    TempDir dir;
    put("in.aaf", std::string("#: a file of one person\n\n") + c.lines);
    const CliRun r = run_cli({"bank", "import", "in.aaf", "--into", "out.dat"});
    // This is read before the status is checked, which is harmless for a refused case: without a
    // bank the list is just empty.
    const std::vector<PersonRecord> got = records_of("out.dat");
    if (c.refused) {
        EXPECT_EQ(r.status, 1);
        // The number in front of the reason is raised by one to fit the file, and strchr supplies
        // the rest from the colon on. "2: the date..." is thus expected as "in.aaf:3: the
        // date...".
        EXPECT_TRUE(has(r.err, std::string("in.aaf:") + std::to_string(std::atoi(c.refused) + 1) +
                                   (std::strchr(c.refused, ':'))))
            << r.err;
        EXPECT_EQ(r.out, "in.aaf: 0 imported, 0 skipped as duplicate, 1 refused\n");
        EXPECT_TRUE(got.empty());
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(got.size(), 1u);
    const PersonRecord& p = got[0];
    EXPECT_EQ(field_text(p.Name), c.name);
    EXPECT_EQ(field_text(p.City), c.city);
    EXPECT_EQ(field_text(p.State), c.state);
    EXPECT_EQ(p.Day, c.day);
    EXPECT_EQ(p.Month, c.month);
    EXPECT_EQ(p.Year, c.year);
    EXPECT_FLOAT_EQ(p.Hour, static_cast<float>(c.hour));
    // A zone worked out from the Julian day is only as fine as its six decimals. One millionth of
    // a day is 0.0864 seconds, so rounding can be off by 0.0432 seconds, just inside the 0.05
    // allowed here.
    EXPECT_NEAR(p.TimeZone, c.zone, 0.05 / 3600);
    EXPECT_FLOAT_EQ(p.Latitude, static_cast<float>(c.latitude));
    EXPECT_FLOAT_EQ(p.Longitude, static_cast<float>(c.longitude));
}

INSTANTIATE_TEST_SUITE_P(RealWorld, AafLines, ::testing::ValuesIn(aaf_cases), CaseName{});

// ---- The import's other promises -------------------------------------------

TEST(BankImport, TakesLatin1AndUtf8AndShowsWhatItCannotAsPlainLetters) {
    TempDir dir;
    // Latin-1: "Zürich" and "Genève"; UTF-8: "Łódź" (Ł, ź are not in code page 437).
    put("latin.aaf",
        "#A93:M\xFCller,J\xFCrg,m,1.1.1950,12:00,Z\xFCrich,CH\n#B93:*,47n22,8e33,1he00,0\n");
    // The letter d is written as \x64 because a hexadecimal escape takes in the hex digits that
    // follow it: \xB3d would be read as one number. The expected texts below split the string
    // before "dz" for the same reason.
    put("utf8.aaf",
        "#A93:Kowalski,Jan,m,1.1.1950,12:00,\xC5\x81\xC3\xB3\x64\xC5\xBA,PL\n#B93:*,51n46,19e27,"
        "1he00,0\n");
    const CliRun latin = run_cli({"bank", "import", "latin.aaf", "--into", "a.dat"});
    ASSERT_EQ(latin.status, 0) << latin.err;
    // No warning is due, since the code page has the letter. The byte FC cannot occur in UTF-8, so
    // the bytes alone show that this file is not in that encoding.
    EXPECT_EQ(latin.err, "");
    const CliRun utf8 = run_cli({"bank", "import", "utf8.aaf", "--into", "b.dat"});
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    // The warning quotes the place in UTF-8 as it was read and as it was written. Only the two
    // letters without a code are replaced; the ó between them stays.
    EXPECT_TRUE(has(utf8.err,
                    "utf8.aaf:1: warning: the place '\xC5\x81\xC3\xB3\x64\xC5\xBA' has characters "
                    "the program cannot show; written 'L\xC3\xB3"
                    "dz'"))
        << utf8.err;
    EXPECT_EQ(field_text(records_of("a.dat")[0].Name), "J\x81rg M\x81ller");  // code page 437 ü
    EXPECT_EQ(field_text(records_of("a.dat")[0].City), "Z\x81rich");
    EXPECT_EQ(field_text(records_of("b.dat")[0].City),
              "L\xA2"
              "dz");  // ó is 162
}

TEST(BankImport, CutsLongNamesAndSaysSo) {
    TempDir dir;
    put("long.csv",
        "name,date,time,zone,latitude,longitude\r\n"
        "Maximilian Alexander von Habsburg-Lothringen,1900-01-01,12.00,0,0,0\r\n");
    const CliRun r = run_cli({"bank", "import", "long.csv", "--into", "x.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.err,
                    "long.csv:2: warning: the name is longer than 30 characters; cut to "
                    "'Maximilian Alexander von Habsb'"))
        << r.err;
    EXPECT_EQ(field_text(records_of("x.dat")[0].Name), "Maximilian Alexander von Habsb");
}

TEST(BankImport, SkipsDuplicatesAndCountsRefusalsInTheExitStatus) {
    TempDir dir;
    const std::string one = "#A93:Ash,Al,m,1.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n";
    const std::string other = "#A93:Birch,Bo,m,2.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n";
    put("a.aaf", one);
    ASSERT_EQ(run_cli({"bank", "import", "a.aaf", "--into", "x.dat"}).status, 0);
    // Two kinds of duplicate are mixed here: the first person is in the bank already, and the
    // second appears twice in the file itself.
    put("b.aaf", one + other + other + "#A93:Bad,Date,m,30.2.1950,12:00,Oslo,N\n");
    const CliRun r = run_cli({"bank", "import", "b.aaf", "--into", "x.dat"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "b.aaf: 1 imported, 2 skipped as duplicate, 1 refused\n");
    EXPECT_TRUE(has(r.err, "b.aaf:7: the date '30.2.1950' is not a day of the calendar")) << r.err;
    const std::vector<PersonRecord> got = records_of("x.dat");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(field_text(got[0].Name), "Al Ash");
    EXPECT_EQ(field_text(got[1].Name), "Bo Birch");
    put("c.aaf", one + other);
    const CliRun again = run_cli({"bank", "import", "c.aaf", "--into", "x.dat"});
    // Skipped duplicates do not count as failures, so a repeated import ends with status 0.
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "c.aaf: 0 imported, 2 skipped as duplicate, 0 refused\n");
}

TEST(BankImport, DryRunReportsTheSameAndWritesNothing) {
    TempDir dir;
    put("a.aaf",
        "#A93:Ash,Al,m,1.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n#A93:X,*,*,1.1.1950,*,Y,"
        "Z\n");
    const CliRun dry = run_cli({"bank", "import", "a.aaf", "--into", "x.dat", "--dry-run"});
    // The dry run reports a refusal in its status just as the real import does. The refused person
    // has no time and no #B93: line.
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(
        dry.out,
        "a.aaf: 1 imported, 0 skipped as duplicate, 1 refused\ndry run: x.dat is not changed\n");
    // This has to come before the real import. The file list shows that neither a bank nor a
    // helper file was left in the directory.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.aaf"});
    const CliRun real = run_cli({"bank", "import", "a.aaf", "--into", "x.dat"});
    EXPECT_EQ(real.out, "a.aaf: 1 imported, 0 skipped as duplicate, 1 refused\n");
    EXPECT_EQ(real.err, dry.err);
    EXPECT_EQ(records_of("x.dat").size(), 1u);
}

TEST(BankImport, PutsNewPersonsBeforeEqualNamesAlreadyThereAndKeepsTheFileOrder) {
    TempDir dir;
    put("a.csv", "name,date,time,zone,latitude,longitude\nann,2000-01-01,1.00,0,0,0\n");
    ASSERT_EQ(run_cli({"bank", "import", "a.csv", "--into", "x.dat"}).status, 0);
    // The times differ, so persons whose names are equal but for capitals are not taken for
    // duplicates.
    put("b.csv",
        "name,date,time,zone,latitude,longitude\nANN,2000-01-01,2.00,0,0,0\n"
        "Ann,2000-01-01,3.00,0,0,0\nAbe,2000-01-01,4.00,0,0,0\n");
    ASSERT_EQ(run_cli({"bank", "import", "b.csv", "--into", "x.dat"}).status, 0);
    std::string order;
    for (const PersonRecord& p : records_of("x.dat")) order += field_text(p.Name) + " ";
    // Names are compared without regard to case. ANN and Ann keep their order in the file and
    // stand before the ann that was there, and Abe sorts ahead of all three.
    EXPECT_EQ(order, "Abe ANN Ann ann ");
}

struct TextCase {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // on stderr
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

// Each file holds one record that must be refused, and the message must give the file, the line
// and the reason.
class RefusedRecords : public ::testing::TestWithParam<TextCase> {};

TEST_P(RefusedRecords, SayWhereAndWhy) {
    TempDir dir;
    put(GetParam().file, GetParam().text);
    const CliRun r = run_cli({"bank", "import", GetParam().file, "--into", "x.dat"});
    // A refused record gives status 1; status 2 is kept for wrong arguments, as BankUsage checks.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, GetParam().expected)) << r.err;
}

const TextCase refused_cases[] = {
    {"CSV bad date", "a.csv", "name,date,time\nA,1990-02-30,12.00\n",
     "a.csv:2: the date '1990-02-30' is not a day"},
    {"CSV bad time", "a.csv", "name,date,time,zone,latitude,longitude\nA,1990-02-03,12.60,0,0,0\n",
     "a.csv:2: the time '12.60' is not a time"},
    {"CSV latitude alone", "a.csv",
     "name,date,time,zone,latitude,longitude\nA,1990-02-03,12.00,0,10,\n",
     "a.csv:2: a latitude without a longitude"},
    {"CSV open quote", "a.csv", "name,date,time\n\"A,1990-02-03,12.00\n",
     "a.csv:2: a quoted field is not closed"},
    {"CSV no place", "a.csv", "name,date,time,zone\nA,1990-02-03,12.00,0\n", "a.csv:2: no place"},
    {"JSON broken", "a.json", "[\n {\"name\": \"A\",\n  \"date\" \"x\"}]\n", "a.json:3: not JSON"},
    {"JSON bad zone", "a.json",
     "[\n{\"name\": \"A\", \"date\": \"1990-01-01\", \"time\": \"1.00\", \"zone\": \"15.00\"}]",
     "a.json:2: the zone '15.00' is not a zone"},
    {"AAF short chunk", "a.aaf", "#A93:A,B,m,1.1.1990\n",
     "a.aaf:1: the #A93: chunk has 4 fields, not 7"},
    {"AAF skipped hour", "a.aaf", "#A93:Spring,Forward,m,25.3.1990,2:30,Paris,Ile-de-France\n",
     "a.aaf:1: 2:30' on 1990-03-25 does not exist in Europe/Paris"},
};

INSTANTIATE_TEST_SUITE_P(Formats, RefusedRecords, ::testing::ValuesIn(refused_cases), CaseName{});

TEST(BankImport, CsvAndJsonWithoutPlaceOrZoneTakeThemFromTheCityBank) {
    TempDir dir;
    // There are no columns for zone and coordinates, so place and date together must supply them.
    // The JSON file below does the same with a summer date.
    put("a.csv", "name,city,state,date,time\nAnn,Paris,Ile-de-France,1990-01-14,12.00\n");
    put("a.json",
        "[{\"name\": \"Bob\", \"city\": \"Paris\", \"state\": \"Ile\", \"date\": \"1990-07-14\", "
        "\"time\": \"12.00\"}]");
    ASSERT_EQ(run_cli({"bank", "import", "a.csv", "--into", "x.dat"}).status, 0);
    const CliRun json = run_cli({"bank", "import", "a.json", "--into", "x.dat"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<PersonRecord> got = records_of("x.dat");
    ASSERT_EQ(got.size(), 2u);
    // The records come back in name order, so the first is the January person from the CSV file
    // and the second the July person from JSON.
    EXPECT_EQ(static_cast<float>(got[0].TimeZone), -1.0f);  // winter
    EXPECT_EQ(static_cast<float>(got[1].TimeZone), -2.0f);  // summer
    EXPECT_FLOAT_EQ(got[1].Latitude, 48.85340881347656f);
    // The file said only "Ile". The beginning of the region was enough to find the city, and the
    // bank's full text was stored in its place.
    EXPECT_EQ(field_text(got[1].State), "Ile-de-France, France");
}

TEST(BankImport, TakesCsvColumnsByTheHeaderOrInTheExportersOrder) {
    TempDir dir;
    // The columns are in a different order, one heading is in capitals, and the unknown column
    // notes is passed over.
    put("a.csv",
        "notes,longitude,LATITUDE,date,time,zone,name\nany,0.30,51.30,2000-01-01,12.00,0,Ann\n");
    // Without a header the fields are taken as name, date, time, zone, latitude, longitude, city
    // and state.
    put("b.csv", "Bob,2000-01-01,12.15,-1.00,51.30,-0.30,London,GB\n");
    ASSERT_EQ(run_cli({"bank", "import", "a.csv", "--into", "x.dat"}).status, 0);
    const CliRun b = run_cli({"bank", "import", "b.csv", "--into", "x.dat"});
    ASSERT_EQ(b.status, 0) << b.err;
    const std::vector<PersonRecord> got = records_of("x.dat");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(field_text(got[0].Name), "Ann");
    // The digits after the point are minutes, not decimals: 51.30 is 51 degrees 30 minutes, 51.5,
    // and in the same way the time 12.15 becomes 12.25 hours.
    EXPECT_FLOAT_EQ(got[0].Latitude, 51.5f);
    EXPECT_FLOAT_EQ(got[0].Longitude, 0.5f);
    EXPECT_EQ(field_text(got[1].Name), "Bob");
    EXPECT_FLOAT_EQ(got[1].Hour, 12.25f);
    EXPECT_FLOAT_EQ(got[1].TimeZone, -1.0f);
    // -0.30 gives -0.5: the minus sign must survive although the degrees before the point are
    // zero.
    EXPECT_FLOAT_EQ(got[1].Longitude, -0.5f);
    EXPECT_EQ(field_text(got[1].State), "GB");
}

TEST(BankExport, WritesTheCanonicalForms) {
    TempDir dir;
    PersonRecord ada = BlankRecord;
    set_text_field(ada.Name, "Ada Lovelace");
    // The comma is there on purpose: AAF separates its fields by commas, and CSV has to put the
    // field in quotes.
    set_text_field(ada.City, "London, City of");
    set_text_field(ada.State, "GB");
    ada.Latitude = seconds_value(51 * 3600 + 30 * 60);
    ada.Longitude = seconds_value(7 * 60);
    // 28 seconds are 0.4667 of a minute. Written as hours and minutes this gives the 0.0046666668
    // expected from CSV and JSON, where the extra digits keep the exact float.
    ada.TimeZone = seconds_value(28);
    ada.Month = 12;
    ada.Day = 10;
    ada.Year = 1815;
    ada.Hour = 13.5f;
    write_bank("x.dat", {ada});
    const CliRun aaf = run_cli({"bank", "export", "x.dat", "--format", "aaf"});
    ASSERT_EQ(aaf.status, 0) << aaf.err;
    // The comma of the city is the fullwidth one; the Julian day is the worked
    // example's (13:30:28 UT).
    EXPECT_TRUE(has(aaf.out,
                    "\n#A93:Lovelace,Ada,*,10.12.1815,13:30,London\xEF\xBC\x8C City of,GB\n"
                    "#B93:2384318.062824,51n30,0w07,0hw00:28,0\n"))
        << aaf.out;
    const CliRun csv = run_cli({"bank", "export", "x.dat", "--format", "csv"});
    // The whole output is compared, so the header, the order of the columns and the CRLF line ends
    // are fixed by this test.
    EXPECT_EQ(csv.out,
              "name,date,time,zone,latitude,longitude,city,state\r\n"
              "Ada Lovelace,1815-12-10,13.30,0.0046666668,51.30,0.07,\"London, City of\",GB\r\n");
    const CliRun json = run_cli({"bank", "list", "x.dat", "--json"});
    EXPECT_EQ(json.out,
              "[\n  {\"name\": \"Ada Lovelace\", \"date\": \"1815-12-10\", \"time\": \"13.30\", "
              "\"zone\": \"0.0046666668\", \"latitude\": \"51.30\", \"longitude\": \"0.07\", "
              "\"city\": \"London, City of\", \"state\": \"GB\"}\n]\n");
    const CliRun list = run_cli({"bank", "list", "x.dat"});
    // The list is meant for reading and rounds to minutes: the zone of 28 seconds shows as 0.00.
    EXPECT_TRUE(has(list.out,
                    "Ada Lovelace                   1815-12-10  13.30  0.00   51N30'    000W07'   "
                    "London, City of, GB\n"))
        << list.out;
}

struct UsageCase {
    std::vector<std::string> args;
    const char* message;
};
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.message;
}

class BankUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BankUsage, IsRefusedWithStatusTwo) {
    TempDir dir;
    // The command word is added here, so that the table holds only what follows it.
    std::vector<std::string> args = {"bank"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CliRun r = run_cli(args);
    // The directory is empty, so none of the files named in the table exist. Getting status 2 and
    // the message about the arguments shows that these are checked before a file is missed.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, GetParam().message)) << r.err;
    EXPECT_EQ(r.out, "");
}

// The first row is the command without further words. The others each leave out or misspell one
// thing, so that only one message can be due.
const UsageCase usage_cases[] = {
    {{}, "missing the action"},
    {{"sort", "x.dat"}, "'sort' is not an action"},
    {{"list"}, "list: missing BANK"},
    {{"export", "x.dat"}, "missing --format"},
    {{"export", "x.dat", "--format", "xml"}, "'xml' is not a format"},
    {{"import", "a.aaf"}, "missing --into"},
    {{"import", "a.aaf", "--into", "x.dat", "--force"},
     "unknown option '--force' (see kelvoran bank --help)"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, BankUsage, ::testing::ValuesIn(usage_cases), CaseName{});

TEST(BankCommand, SaysWhatItCannotReadOrWrite) {
    TempDir dir;
    const CliRun list = run_cli({"bank", "list", "none.dat"});
    EXPECT_EQ(list.status, 1);
    EXPECT_TRUE(has(list.err, "kelvoran bank: cannot read none.dat")) << list.err;
    // The file to import is the one reported. A bank that does not exist yet is no error, as the
    // other imports into a new x.dat show.
    const CliRun import = run_cli({"bank", "import", "none.aaf", "--into", "x.dat"});
    EXPECT_EQ(import.status, 1);
    EXPECT_TRUE(has(import.err, "kelvoran bank: cannot read none.aaf")) << import.err;
    // Help that was asked for is a success and goes to the standard output, unlike the usage
    // errors above.
    const CliRun help = run_cli({"bank", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.out, "kelvoran bank import FILE --into BANK")) << help.out;
}

TEST(BankCommand, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    put("a.aaf", "#A93:Ash,Al,m,1.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n");
    put("b.aaf", "#A93:Birch,Bo,m,2.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n");
    ASSERT_EQ(run_cli({"bank", "import", "a.aaf", "--into", "x.dat"}).status, 0);
    ASSERT_EQ(run_cli({"bank", "export", "x.dat", "--format", "csv", "--out", "x.csv"}).status, 0);
    // These are the contents that must still be there after a failed write.
    const std::string old_bank = contents("x.dat"), old_csv = contents("x.csv");
    // The list is taken while both files exist and no command is running, so a temporary file left
    // behind later would show as an extra name.
    const std::vector<std::string> files = dir.names();
    // What the two commands make when nothing fails.
    ASSERT_EQ(run_cli({"bank", "import", "b.aaf", "--into", "x.dat"}).status, 0);
    const std::string new_bank = contents("x.dat");
    // The old bank is put back so that the export below starts from the same persons as the
    // exports in the loop.
    put("x.dat", old_bank);
    // The format is changed to AAF so that the new contents differ from the old CSV ones. The
    // ending of the file name plays no part, as --format decides.
    ASSERT_EQ(run_cli({"bank", "export", "x.dat", "--format", "aaf", "--out", "x.csv"}).status, 0);
    const std::string new_csv = contents("x.csv");

    struct Command {
        std::vector<std::string> args;
        const char* file;
        // These refer to the four strings above, which must therefore outlive the table.
        const std::string &before, &after;
    };
    const Command commands[] = {
        {{"bank", "import", "b.aaf", "--into", "x.dat"}, "x.dat", old_bank, new_bank},
        {{"bank", "export", "x.dat", "--format", "aaf", "--out", "x.csv"},
         "x.csv",
         old_csv,
         new_csv},
    };
    const int kDiskFull = 61;
    for (const Command& c : commands) {
        for (FileStep step : {FileStep::Write, FileStep::Close, FileStep::Rename}) {
            // This counts the runs in which the injected fault was really met.
            int failed = 0;
            // Each write, close and rename of the command in turn.
            for (long k = 1; k <= 4; ++k) {
                SCOPED_TRACE(std::string(c.file) + " step " +
                             std::to_string(static_cast<int>(step)) + " number " +
                             std::to_string(k));
                // Both files are reset in each round, because a round without a failure has put
                // the new contents in place.
                put("x.dat", old_bank);
                put("x.csv", old_csv);
                // The k-th step of this kind will fail with the given error number. The same
                // number is turned into text below to check the reason in the message.
                file_inject_failure(step, k, kDiskFull);
                const CliRun r = run_cli(c.args);
                // The fault is cleared straight after the command, before any check, so that one
                // not yet used up cannot strike in a later round.
                file_clear_injected_failures();
                EXPECT_EQ(dir.names(), files);  // no temporary file left
                // Status 0 means that the command takes fewer than k steps of this kind. The file
                // must then hold the complete new contents; nothing in between is accepted.
                if (r.status == 0) {
                    EXPECT_EQ(contents(c.file), c.after);
                    continue;
                }
                ++failed;
                EXPECT_EQ(r.status, 1);
                EXPECT_TRUE(has(r.err, std::string("kelvoran bank: cannot write ") + c.file + ": " +
                                           file_error_reason(kDiskFull)))
                    << r.err;
                EXPECT_EQ(contents(c.file), c.before);
            }
            // Without this check the test would also pass if the faults never reached the command,
            // since each round would then count as a success.
            EXPECT_GT(failed, 0) << c.file << ": no fault of step " << static_cast<int>(step)
                                 << " hit it";
        }
    }
}

}  // namespace

// Another session saves while the import runs: the import waits for the
// bank's lock and reads the bank as that session left it, so both persons
// stay.
TEST(BankImport, WaitsForAnotherSessionsSaveAndKeepsItsPerson) {
    TempDir dir;
    put("a.aaf", "#A93:Ash,Al,m,1.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n");
    put("b.aaf", "#A93:Birch,Bo,m,2.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n");
    put("c.aaf", "#A93:Cedar,Cy,m,3.1.1950,12:00,Oslo,N\n#B93:*,59n55,10e45,1he00,0\n");
    ASSERT_EQ(run_cli({"bank", "import", "a.aaf", "--into", "x.dat"}).status, 0);
    ASSERT_EQ(run_cli({"bank", "import", "c.aaf", "--into", "c.dat"}).status, 0);
    // Two banks can simply be joined, because records have a fixed length and there is no header.
    // The result is in order, as Al comes before Cy.
    const std::string saved = contents("x.dat") + contents("c.dat");  // Ash, then Cedar

    // The pipe tells this process when the other one holds the lock. Without it the import might
    // start first and the test would prove nothing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other session: holds the lock, then renames its new bank in.
        FileLock lock;
        if (file_lock(lock, "x.dat") != 0) _exit(1);
        // The byte is sent only after the lock has been taken, and the read in the parent waits
        // for it.
        if (write(ready[1], "x", 1) != 1) _exit(1);
        // The pause of 0.4 seconds gives the import time to reach the lock while the bank still
        // lacks the second person.
        usleep(400000);
        // The stream is a temporary and closes at the end of the statement, so the new file is
        // complete before it is renamed over the bank.
        std::ofstream("x.new", std::ios::binary) << saved;
        // _exit leaves without running destructors. A normal return would go on with the parent's
        // tests and clean up the directory that the parent is still using. The exit code carries
        // the result of the rename.
        _exit(std::rename("x.new", "x.dat") == 0 ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const CliRun r = run_cli({"bank", "import", "b.aaf", "--into", "x.dat"});
    int status = 0;
    // The child is collected and the pipe closed before the next assertions, which could otherwise
    // leave the test early.
    waitpid(other, &status, 0);
    close(ready[0]);
    close(ready[1]);
    // If the child could not lock the bank or rename the file, the import had nothing to wait for,
    // so its result would mean nothing.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const PersonRecord& p : records_of("x.dat")) names.push_back(field_text(p.Name));
    // An import that had read the bank before waiting would have lost Cedar, and one that wrote
    // before the other session's rename would have lost Birch.
    EXPECT_EQ(names, (std::vector<std::string>{"Al Ash", "Bo Birch", "Cy Cedar"}));
}
