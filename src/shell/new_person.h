// N: new birth data, typed or loaded, then its positions and chart.
#pragma once

void new_person_command();
// The Y/N prompt: true when a new ActiveRecord was accepted, false on Esc.
bool ask_new_name();
// Name, then date and hour, then place; true only when all three were given.
bool enter_name_date_place();
