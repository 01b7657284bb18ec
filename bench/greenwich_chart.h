// The chart the drawing benchmarks draw: Greenwich, 2000-01-01 at noon, its
// positions and houses computed into the active slot.
#pragma once

#include "engine/houses.h"
#include "engine/positions.h"
#include "persons/record.h"

inline void compute_greenwich_chart() {
    PersonRecord& r = ActiveRecord;
    r = BlankRecord;
    set_text_field(r.Name, "Now");
    set_text_field(r.City, "Greenwich");
    set_text_field(r.State, "England");
    r.Latitude = 51.4833f;
    r.Month = 1;
    r.Day = 1;
    r.Year = 2000;
    r.Hour = 12;
    compute_positions(r, r.Hour + r.TimeZone, 10);
    compute_houses(r, r.Hour + r.TimeZone);
}
