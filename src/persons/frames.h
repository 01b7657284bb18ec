// The two data frames at the left of the main screen, the display form of
// the record's numbers, and the clearing of the five slots.
#pragma once

#include "screen/format.h"

#include <string>

#include "screen/screen.h"

// Upper panel: person data and positions; lower panel: houses and analyses.
constexpr Rect UpperDataFrame{3, 50, 156, 258};
constexpr Rect LowerDataFrame{3, 260, 156, 468};


// A latitude or longitude with the hemisphere letter in place of the point:
// " 51N29'", "05S30'", "000W00'", "002E20'". Zero counts as positive.
std::string format_angle_letter(float value, const std::string& positive_letter,
                                const std::string& negative_letter);

// X: exchanges the pixels of the two panels.
void swap_data_frames();
// Del: blanks both panels and the strip between them.
void clear_data_frames();
// First step of new birth data: zero longitudes of the active, transit and
// solar-return sets, sidereal time 0, BlankRecord into all five slots.
void clear_slots();
