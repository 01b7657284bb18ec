// Place selection: the place menu, the coordinates form and the world map.
#pragma once

#include <string>

// The place menu: 1 typed coordinates, 2 a city of the bank, 3 the world map.
// True when a place was stored in ActiveRecord, false on Esc.
bool choose_place();

// The coordinates form on ActiveRecord; latitude, longitude and zone are
// pre-filled in D.MM form when Latitude is not 0. True when stored.
bool enter_coordinates(const std::string& title);

// A point of the world map in the record's conventions: decimal degrees,
// North-positive latitude, West-positive longitude and zone.
struct MapPick {
    bool picked = false;
    float latitude = 0, longitude = 0, time_zone = 0;
};
MapPick pick_on_world_map();
