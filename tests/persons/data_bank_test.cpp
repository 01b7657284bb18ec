// Data banks: the stored record, the sorted insertion, the deletion, and
// what a failure at any step leaves behind.
#include "persons/data_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "persons/bank_fixture.h"
#include "support/session.h"
#include "support/case_names.h"

namespace {

using namespace bank_test;

// The values are chosen so that a swapped byte shows: 0x0102 has to come out as 02 01 and -2 as FE
// FF. The fields add up to 3 * 30 + 3 * 4 + 3 * 2 + 4 = 112 bytes, with no padding between them.
TEST(BankRecord, IsStoredLittleEndianAtFixedOffsets) {
    PersonRecord p = BlankRecord;
    set_text_field(p.Name, "Ann");
    set_text_field(p.City, "Oslo");
    set_text_field(p.State, "Norway");
    p.Latitude = 1.0f;       // 0x3F800000
    p.Longitude = -2.0f;     // 0xC0000000
    p.TimeZone = 0.5f;       // 0x3F000000
    p.Month = 0x0102;
    p.Day = -2;              // 0xFFFE
    p.Year = 1999;           // 0x07CF
    p.Hour = 12.25f;         // 0x41440000
    const std::string bytes = image(p);
    // Has to stop the test on failure: substr throws for an offset beyond the end, and the copy
    // into raw relies on this length.
    ASSERT_EQ(bytes.size(), 112u);
    EXPECT_EQ(bytes.substr(0, 30), "Ann" + std::string(27, ' '));
    EXPECT_EQ(bytes.substr(30, 30), "Oslo" + std::string(26, ' '));
    EXPECT_EQ(bytes.substr(60, 30), "Norway" + std::string(24, ' '));
    struct Field {
        int offset;
        std::string bytes;
    };
    // The lengths are given because the bytes contain zeros: made from the bare literal, the first
    // string would end before its first byte and be empty.
    for (const Field& f : {Field{90, std::string("\x00\x00\x80\x3F", 4)},
                           Field{94, std::string("\x00\x00\x00\xC0", 4)},
                           Field{98, std::string("\x00\x00\x00\x3F", 4)},
                           Field{102, std::string("\x02\x01", 2)},
                           Field{104, std::string("\xFE\xFF", 2)},
                           Field{106, std::string("\xCF\x07", 2)},
                           Field{108, std::string("\x00\x00\x44\x41", 4)}})
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(f.offset), f.bytes.size()), f.bytes)
            << "offset " << f.offset;
    std::uint8_t raw[kBankRecordLength];
    std::copy(bytes.begin(), bytes.end(), raw);
    // Decoding and encoding again has to give the same bytes, which tests the reading direction
    // for all fields at once.
    EXPECT_EQ(image(decode_person_record(raw)), bytes);
}

class Bank : public ::testing::Test {
protected:
    // A test that stops at a failed ASSERT skips its own clean-up, so the injected failures are
    // cleared here as well.
    void TearDown() override { file_clear_injected_failures(); }
    TempWorkdir dir;
};

struct InsertCase {
    const char* what;
    std::vector<std::string> before;
    std::string added;
    std::vector<std::string> after;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.what; }

class BankInsert : public Bank, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(BankInsert, KeepsTheBankInUpperCaseNameOrder) {
    const InsertCase& c = GetParam();
    const std::vector<PersonRecord> before = people_named(c.before);
    // With no names there is no file at all, so the insertion has to create the bank.
    if (!c.before.empty()) put_file("family.dat", bank_bytes(before));
    ASSERT_EQ(insert_into_bank("family.dat", person(c.added)), 0);
    EXPECT_EQ(names_in(read_bank("family.dat")), c.after) << c.what;
    // Nothing but the bank is left in the directory.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"family.dat"}) << c.what;
}

// Names compare in upper case over the padded field. ANNE comes before BOB, though by byte values
// a lower-case a comes after B. Ann goes before Anne because its fourth character is a space,
// which is less than E. Bob and BOB are equal, and the new record goes before the one already
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankInsert,
    ::testing::Values(
        InsertCase{"a new bank", {}, "Zoe", {"Zoe"}},
        InsertCase{"lower case sorts by its upper case", {"Bob"}, "anne", {"anne", "Bob"}},
        InsertCase{"after every smaller name", {"Ann", "Bob"}, "Carl", {"Ann", "Bob", "Carl"}},
        InsertCase{"in the middle", {"Ann", "Carl", "Dora"}, "bob", {"Ann", "bob", "Carl", "Dora"}},
        InsertCase{"trailing spaces are compared", {"Anne"}, "Ann", {"Ann", "Anne"}},
        InsertCase{"equal to an upper-case twin", {"Ann", "BOB", "Carl"}, "Bob",
                   {"Ann", "Bob", "BOB", "Carl"}}),
    CaseName{});

// Each new record goes before the first one of an equal name, so the order of saving is reversed.
// The city tells the three apart.
TEST_F(Bank, TwoPersonsOfTheSameNameAreBothKeptTheLaterFirst) {
    ASSERT_EQ(insert_into_bank("x.dat", person("Smith", "First")), 0);
    ASSERT_EQ(insert_into_bank("x.dat", person("Smith", "Second")), 0);
    ASSERT_EQ(insert_into_bank("x.dat", person("Smith", "Third")), 0);
    const std::vector<PersonRecord> stored = read_bank("x.dat");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(field_text(stored[0].City), "Third");
    EXPECT_EQ(field_text(stored[1].City), "Second");
    EXPECT_EQ(field_text(stored[2].City), "First");
}

// The bytes of the new bank are those of the records shifted up in place.
TEST_F(Bank, TheNewBankHoldsExactlyTheShiftedRecords) {
    const std::vector<PersonRecord> old = {person("Ann", "A"), person("Carl", "C")};
    put_file("x.dat", bank_bytes(old));
    const PersonRecord bob = person("Bob", "B", 9);
    ASSERT_EQ(insert_into_bank("x.dat", bob), 0);
    // Bob takes bytes 112 to 223 and Carl moves from 112 to 224. Comparing whole images also
    // covers the fields besides the name.
    EXPECT_EQ(file_contents("x.dat"), bank_bytes({old[0], bob, old[1]}));
}

TEST_F(Bank, APartialTailIsNeverARecord) {
    const std::vector<PersonRecord> old = people_named({"Ann", "Carl"});
    // 111 bytes of a third record that would sort first if it were read.
    put_file("x.dat", bank_bytes(old) + image(person("Aaron")).substr(0, 111));
    File bank;
    ASSERT_EQ(file_open(bank, "x.dat", FileMode::Update, kBankRecordLength), 0);
    // 224 + 111 = 335 bytes, one short of three records, so the count rounds down to 2 and reading
    // record 3 has to return false.
    EXPECT_EQ(bank_record_count(bank), 2);
    PersonRecord read;
    EXPECT_FALSE(read_bank_record(bank, 3, read));
    // Closed first, so that the insertion replaces a file this test no longer holds open.
    file_close(bank);

    // The tail is dropped, not carried along: the new bank is 336 bytes with Zed right behind
    // Carl. A kept tail would push Zed off the 112-byte boundary where record 3 is read.
    ASSERT_EQ(insert_into_bank("x.dat", person("Zed")), 0);
    EXPECT_EQ(file_contents("x.dat"), bank_bytes({old[0], old[1], person("Zed")}));

    put_file("y.dat", bank_bytes(old) + std::string(50, 'A'));
    ASSERT_EQ(remove_from_bank("y.dat", 1), 0);
    EXPECT_EQ(file_contents("y.dat"), bank_bytes({old[1]}));
}

TEST_F(Bank, RemovingDropsOneRecordAndKeepsTheOthersInOrder) {
    const std::vector<PersonRecord> old = people_named({"Ann", "Bob", "Carl"});
    struct Case {
        long record;
        std::string left;
    };
    // Records count from 1. Number 4 is past the end, which is no error: the call returns 0 and
    // the bank stays as it was.
    for (const Case& c : {Case{1, bank_bytes({old[1], old[2]})},
                          Case{2, bank_bytes({old[0], old[2]})},
                          Case{3, bank_bytes({old[0], old[1]})},
                          Case{4, bank_bytes(old)}}) {
        put_file("x.dat", bank_bytes(old));
        ASSERT_EQ(remove_from_bank("x.dat", c.record), 0) << c.record;
        EXPECT_EQ(file_contents("x.dat"), c.left) << c.record;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"x.dat"}) << c.record;
    }
    put_file("x.dat", bank_bytes({old[0]}));
    ASSERT_EQ(remove_from_bank("x.dat", 1), 0);
    // Checked apart from the contents, since removing the last record has to leave an empty file
    // and not a missing one.
    EXPECT_TRUE(file_exists("x.dat"));
    EXPECT_EQ(file_contents("x.dat"), "");
}

// A bank named X.TMP: the copy must not be written over the bank itself.
TEST_F(Bank, ABankWithTheTemporaryNameIsNotCopiedOntoItself) {
    const std::vector<PersonRecord> old = people_named({"Ann", "Bob"});
    put_file("X.TMP", bank_bytes(old));
    // A second obvious name for the working copy is taken too, and its file has to survive both
    // the insertion and the deletion.
    put_file("x~1.tmp", "someone else's file");
    ASSERT_EQ(insert_into_bank("X.TMP", person("Carl")), 0);
    EXPECT_EQ(names_in(read_bank("X.TMP")), (std::vector<std::string>{"Ann", "Bob", "Carl"}));
    ASSERT_EQ(remove_from_bank("X.TMP", 1), 0);
    EXPECT_EQ(names_in(read_bank("X.TMP")), (std::vector<std::string>{"Bob", "Carl"}));
    EXPECT_EQ(file_contents("x~1.tmp"), "someone else's file");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"X.TMP", "x~1.tmp"}));
}

// The real file of another case is the one written; no second bank appears.
TEST_F(Bank, ANameOfAnotherCaseWritesTheRealFile) {
    put_file("smith.dat", bank_bytes(people_named({"Bob"})));
    // Where the file system tells case apart, using the name as given would start a second bank
    // holding Ann alone.
    ASSERT_EQ(insert_into_bank("SMITH.dat", person("Ann")), 0);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"smith.dat"});
    EXPECT_EQ(names_in(read_bank("smith.dat")), (std::vector<std::string>{"Ann", "Bob"}));
}

// Every write, close and rename fails in turn, the k-th of its kind for k
// = 1 .. 8 (more than any of them makes): the bank is always either the old
// one or the new one, whole, and nothing else is left.
TEST_F(Bank, AFailureAtAnyStepLeavesTheOldBankOrTheNewOne) {
    // More records than one copy block, inserted and removed in the middle.
    std::vector<std::string> names;
    // The numbers run from 1000 to 2198 in steps of 2, all of four digits, so text order equals
    // number order. P1301 falls between P1300 at index 150 and P1302 at index 151, hence the
    // insertion at 151 below.
    for (int k = 0; k < 600; ++k) names.push_back("P" + std::to_string(1000 + 2 * k));
    const std::vector<PersonRecord> old_people = people_named(names);
    const std::string old_bank = bank_bytes(old_people);
    const PersonRecord added = person("P1301");
    std::vector<PersonRecord> inserted = old_people;
    inserted.insert(inserted.begin() + 151, added);
    std::vector<PersonRecord> removed = old_people;
    // Record 300, counted from 1, is index 299.
    removed.erase(removed.begin() + 299);

    struct Operation {
        const char* what;
        std::function<int()> run;
        // An empty before stands for no file at all, not for a file of zero length.
        std::string before, after;
    };
    const Operation operations[] = {
        {"save", [&] { return insert_into_bank("x.dat", added); }, old_bank,
         bank_bytes(inserted)},
        {"delete", [&] { return remove_from_bank("x.dat", 300); }, old_bank,
         bank_bytes(removed)},
        {"first save into a new bank", [&] { return insert_into_bank("x.dat", added); }, "",
         bank_bytes({added})},
    };
    for (const Operation& op : operations) {
        for (FileStep step : {FileStep::Write, FileStep::Close, FileStep::Rename}) {
            int failures = 0, successes_in_a_row = 0;
            // k grows until the operation succeeds twice running, which means that it has fewer
            // than k such steps; 20 is only a stop. With a single rename, k = 1 fails and k = 2
            // and 3 succeed. One success alone does not end the loop, because a step may fail
            // without harm, such as closing a file that was only read.
            for (long k = 1; successes_in_a_row < 2 && k <= 20; ++k) {
                // Every round starts from the same state. The file is written before the failure
                // is set, so this writing is not what fails.
                std::remove("x.dat");
                if (!op.before.empty()) put_file("x.dat", op.before);
                file_inject_failure(step, k, 61);
                const int code = op.run();
                // Cleared before the results are read, so that the checks cannot meet the failure
                // themselves.
                file_clear_injected_failures();
                const std::string label = std::string(op.what) + ", step " +
                                          std::to_string(static_cast<int>(step)) + ", k " +
                                          std::to_string(k);
                successes_in_a_row = code == 0 ? successes_in_a_row + 1 : 0;
                if (code == 0) {
                    EXPECT_EQ(file_contents("x.dat"), op.after) << label;
                } else {
                    ++failures;
                    EXPECT_EQ(code, 61) << label;
                    EXPECT_EQ(file_contents("x.dat"), op.before) << label;
                    // Tells a missing file from an empty one: a first save that fails must not
                    // leave a bank behind.
                    EXPECT_EQ(file_exists("x.dat"), !op.before.empty()) << label;
                }
                const std::vector<std::string> left = dir.names();
                // The directory may be empty only after a failed first save. In the other rounds
                // it holds the bank and no temporary file.
                EXPECT_EQ(left, op.before.empty() && code != 0 ? std::vector<std::string>{}
                                                                : std::vector<std::string>{"x.dat"})
                    << label;
            }
            // Each kind of step happens at least once and its failure is seen.
            EXPECT_GE(failures, 1) << op.what << ", step " << static_cast<int>(step);
        }
    }
}

struct PrefixCase {
    std::string prefix;
    long record;
};

// The stored names are compared in upper case with their padding. CARLA is greater than CARL
// followed by a space, so no name is left and the search returns record 1, as for Z. BOBB passes
// Bob for the same reason and finds bobby, while BOB with a space still matches Bob.
TEST_F(Bank, TheLetterSearchFindsTheFirstNameNotLessThanThePrefix) {
    put_file("x.dat", bank_bytes(people_named({"ADAMS", "Anne", "Bob", "bobby", "Carl"})));
    File bank;
    ASSERT_EQ(file_open(bank, "x.dat", FileMode::Update, kBankRecordLength), 0);
    for (const PrefixCase& c : {PrefixCase{"", 1}, PrefixCase{"A", 1}, PrefixCase{"AN", 2},
                                PrefixCase{"AZ", 3}, PrefixCase{"B", 3}, PrefixCase{"BOB", 3},
                                PrefixCase{"BOB ", 3}, PrefixCase{"BOBB", 4},
                                PrefixCase{"C", 5}, PrefixCase{"CARLA", 1}, PrefixCase{"Z", 1}})
        EXPECT_EQ(bank_prefix_position(bank, bank_record_count(bank), c.prefix), c.record)
            << "\"" << c.prefix << "\"";
    file_close(bank);
}

// Built directly, then saved into: the order holds at the size users reach.
TEST_F(Bank, TenThousandPersonsStaySorted) {
    std::vector<std::string> names;
    // A fixed seed gives the same names in every run, so a failure can be repeated.
    unsigned seed = 12345;
    auto next_name = [&] {
        std::string name;
        for (int k = 0; k < 6; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The unsigned product wraps modulo 2^32, and the low bits of such a generator repeat
            // after short periods, so the letter comes from bit 16 upwards.
            const char letter = static_cast<char>('A' + (seed >> 16) % 26);
            // Capital and small letters alternate, so sorting by plain byte values would give
            // another order than sorting by upper case.
            name += k % 2 ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        return name;
    };
    for (int k = 0; k < 9990; ++k) names.push_back(next_name());
    auto upper_key = [](const PersonRecord& p) {
        // The name field is padded with spaces and has no terminating zero, so its length is
        // given. The cast below matters because toupper is undefined for negative values.
        std::string key(p.Name, 30);
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return key;
    };
    std::vector<PersonRecord> people = people_named(names);
    // An insertion looks for its place in a sorted bank, so the starting file has to be in order
    // already.
    std::stable_sort(people.begin(), people.end(),
                     [&](const PersonRecord& a, const PersonRecord& b) {
                         return upper_key(a) < upper_key(b);
                     });
    put_file("big.dat", bank_bytes(people));
    // 9990 + 10 gives the 10000 checked below. The names continue the same sequence, so they fall
    // all over the bank and not just at its end.
    for (int k = 0; k < 10; ++k) ASSERT_EQ(insert_into_bank("big.dat", person(next_name())), 0);
    const std::vector<PersonRecord> stored = read_bank("big.dat");
    ASSERT_EQ(stored.size(), 10000u);
    // Equal neighbours pass as sorted, so two persons who happen to get the same name do no harm.
    EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end(),
                               [&](const PersonRecord& a, const PersonRecord& b) {
                                   return upper_key(a) < upper_key(b);
                               }));
}

}  // namespace
