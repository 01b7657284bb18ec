// The data-entry screen: summary, form and help boxes on the left, a ruled
// area of 16-pixel lines on the right where lists are shown.
#pragma once

void draw_entry_screen();
