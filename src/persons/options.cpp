// The aspect orbs, their built-in defaults and the form that sets them.
#include "persons/options.h"

#include <cmath>
#include <vector>

#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/format.h"
#include "screen/screen.h"

// load_defaults sets these three again through set_builtin_defaults, so a new default must be
// changed in both places.
std::int16_t RadixAspectsOrbit = 10;
std::int16_t DirectionAspectsOrbit = 2;
std::int16_t ProgressAspectsOrbit = 2;

std::int16_t orb_from_text(const std::string& text, std::int16_t orb) {
    double value = 0;
    // The range is tested before rounding, so 20.4 keeps the old orb instead of becoming 20; the
    // negated test refuses a NaN as well.
    if (!leading_number(text, value) || !(value >= 0 && value <= 20)) return orb;
    return static_cast<std::int16_t>(std::nearbyint(value));
}

void set_aspect_orbs() {
    std::vector<std::string> values(3, "  ");
    const bool confirmed =
        edit_form(200, "Orbit of the aspects [ 0 to 20 ]", "Use \x19\x18 then Enter when done",
                  {"Radix ", "Directions ", "Progressed "}, values, kRed, kNoHelp);
    if (!confirmed) return;
    // Each field is judged alone: a refused one keeps its orb while the others still change.
    RadixAspectsOrbit = orb_from_text(values[0], RadixAspectsOrbit);
    DirectionAspectsOrbit = orb_from_text(values[1], DirectionAspectsOrbit);
    ProgressAspectsOrbit = orb_from_text(values[2], ProgressAspectsOrbit);
}
