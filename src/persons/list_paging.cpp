/*
 * Turns a key into a change of the caller's page and tells the caller how much to redraw; the
 * arrows move the bar until it meets an edge, then the page.
 */
#include "persons/list_paging.h"

#include <algorithm>

#include "screen/keys.h"

long next_page_top(long top, long count, int lines) {
    // With 45 entries and 20 lines, top 41 goes to 45; the outer max turns an empty list's 0 into
    // 1.
    return std::max(1L, std::min(top + lines, count));
}

long previous_page_top(long top, int lines) {
    return std::max(1L, top - lines);
}

ListMove move_in_list(ListPage& page, int key, long count, int lines) {
    switch (key) {
        case kKeyHome:
            page = ListPage{};
            return ListMove::Page;
        case kKeyUp:
            if (page.line > 1) {
                --page.line;
                return ListMove::Bar;
            }
            if (page.top <= 1) return ListMove::Bar;
            --page.top;
            return ListMove::Page;
        case kKeyDown:
            if (page.line < lines) {
                ++page.line;
                return ListMove::Bar;
            }
            // Down stops scrolling at top 26 of those 45, where the last entry fills the bottom
            // line.
            if (page.top + lines - 1 >= count) return ListMove::Bar;
            ++page.top;
            return ListMove::Page;
        case kKeyPgDn:
            page.top = next_page_top(page.top, count, lines);
            return ListMove::Page;
        case kKeyPgUp:
            page.top = previous_page_top(page.top, lines);
            return ListMove::Page;
        default:
            return ListMove::None;
    }
}
