// The paged menu of command buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/buttons.h"
#include "screen/screen.h"

// Slides the menu in, runs its four pages and returns the command code of the
// chosen button or typed key, 0 when left without a choice.
int run_menu();
