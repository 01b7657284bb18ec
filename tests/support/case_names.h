// Readable names for parameterised cases. Give each case struct a
// PrintTo(const Case&, std::ostream*) that says the case in a few words;
// failure messages then show those words, and CaseName turns the same words
// into the test's name:
//
//     void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }
//     INSTANTIATE_TEST_SUITE_P(Keys, Steps, ::testing::ValuesIn(steps), CaseName{});
//
// Two cases that print alike get the same name, which gtest refuses when the
// program starts: make the words tell them apart.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/files.h"

// Letters and digits kept, every other run of bytes one underscore, none at
// either end; "empty" when nothing is left.
std::string case_name(std::string_view text);

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return case_name(::testing::PrintToString(info.param));
    }
};

// The bytes on one line: each line end "; " (a script's items read as a
// list), every other control byte and every byte above 127 \xNN.
std::string printable(std::string_view bytes);

// "Write", "Close" or "Rename", for cases that make a file step fail.
const char* step_word(FileStep step);
