// The record list of a data bank and the commands that show it: the
// storage itself is persons/data_bank.h.
#pragma once

#include <string>

#include "platform/files.h"

// "S": inserts ActiveRecord into the bank; an empty name does nothing.
void save_to_data_bank(const std::string& bank_name);
// The record list of a bank; true when a record was copied into ActiveRecord.
bool load_from_data_bank(const std::string& bank_name);
// Removes one record and reopens `bank` (closed when that fails).
void delete_data_bank_record(long record, const std::string& bank_name, File& bank);

// The "N" answer at the new-name prompt: the browser in its load mode, then
// the record list of the bank chosen there. True when a person was loaded.
bool load_person_from_bank();
