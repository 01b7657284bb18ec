// Data banks: files of stored persons, 112-byte records kept in ascending
// order of the upper-cased name. A save or a deletion writes the new bank
// aside and renames it over the old one, so a failure at any step leaves the
// old bank whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persons/record.h"
#include "platform/files.h"

constexpr int kBankRecordLength = 112;

// The stored image of a record: little-endian, IEEE single floats, whatever
// the machine.
void encode_person_record(const PersonRecord& record, std::uint8_t (&bytes)[kBankRecordLength]);
PersonRecord decode_person_record(const std::uint8_t (&bytes)[kBankRecordLength]);

// Whole records only: a partial tail is never a record.
long bank_record_count(const File& bank);
bool read_bank_record(File& bank, long record, PersonRecord& person);

// Where a person with this name goes: the record of an equal name (so the
// later of two equal names stands first), else after every smaller one.
long bank_insert_position(File& bank, long count, const PersonRecord& person);
// The first record whose upper-cased name is not less than `prefix`, or 1
// when there is none.
long bank_prefix_position(File& bank, long count, const std::string& prefix);

// The file work of a save and a deletion, without the screen: the error code
// of the first failure (0 on success). The bank is untouched on failure.
// Each takes the bank's lock (platform/files.h) and works on the bank as it
// is on disk then, so two sessions saving at once both keep their person.
// A deletion given the record `seen` (as it was read from position `record`)
// removes that record wherever it stands now, and nothing when it is gone.
int insert_into_bank(const std::string& bank_name, const PersonRecord& person);
int remove_from_bank(const std::string& bank_name, long record, const PersonRecord* seen = nullptr);
// Deletes the bank file if it is still empty.
int delete_empty_bank(const std::string& bank_name);

// Every whole record of the bank, in order: the error code of a failure to
// open or read it (53 when there is no such bank).
int read_whole_bank(const std::string& bank_name, std::vector<PersonRecord>& records);
// Adds many persons at once: the bank as it stands (none when it does not
// exist) and `added` in their order, less each added one equal to a person
// before it (same name, place and moment, to the second), sorted once and
// put in place by one rename; the later of equal names stands first, added
// ones keep their order. `skipped` tells, for each of `added`, whether it was
// a duplicate. With dry_run, or when nothing is new, nothing is written.
// Returns the error code of the first failure (0 on success); the bank is
// then untouched.
int merge_into_bank(const std::string& bank_name, const std::vector<PersonRecord>& added,
                    bool dry_run, std::vector<bool>& skipped);
