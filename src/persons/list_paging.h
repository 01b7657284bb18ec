// The paging the browsers share: a list of `count` entries (1-based) shown
// `lines` to a page from entry `top`, with a bar on one line of the page.
#pragma once

struct ListPage {
    long top = 1;  // the entry on the page's first line
    int line = 1;  // the bar's line, 1..lines
};

// What a key did to the page.
enum class ListMove {
    None,  // not a paging key
    Bar,   // the bar moved within the page
    Page,  // the page is to be shown again
};

// Home, Up, Down, PgUp and PgDn. Up and Down move the bar, and the page by
// one entry at its edges; PgUp and PgDn move the page, never before the
// first entry nor past the last; Home goes to the first. The page is shown
// again after any of them but a bar move.
ListMove move_in_list(ListPage& page, int key, long count, int lines);

// The first entry of the next page, or the last entry when there is less
// than a page to go; 1 for an empty list.
long next_page_top(long top, long count, int lines);
// The first entry of the page before, or the first entry.
long previous_page_top(long top, int lines);
