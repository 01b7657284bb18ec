// The paging the three browsers share, on a list of 60 entries shown 27 a page.
#include "persons/list_paging.h"

#include <gtest/gtest.h>

#include "screen/keys.h"

namespace {

// Runs one key press at a time through move_in_list and compares the reported move, the page's top
// entry and the bar's line with a table row. A second test checks the clamping of next_page_top
// and previous_page_top on a larger grid.
struct PagingCase {
    const char* what;
    ListPage from;
    int key;
    long count;
    ListPage to;
    ListMove move;
};

TEST(ListPaging, KeysMoveTheBarAndThePage) {
    // Both numbers count from 1, so the bar stands on entry top + line - 1: {34, 27} is entry 60,
    // the last one, and Down has nowhere to go. A stopped bar still reports Bar; None is for a key
    // the list does not handle.
    const PagingCase cases[] = {
        {"up within the page", {10, 5}, kKeyUp, 60, {10, 4}, ListMove::Bar},
        {"up at the top line scrolls", {10, 1}, kKeyUp, 60, {9, 1}, ListMove::Page},
        {"up at the first entry stays", {1, 1}, kKeyUp, 60, {1, 1}, ListMove::Bar},
        {"down within the page", {1, 26}, kKeyDown, 60, {1, 27}, ListMove::Bar},
        {"down at the last line scrolls", {1, 27}, kKeyDown, 60, {2, 27}, ListMove::Page},
        {"down with the last entry shown stays", {34, 27}, kKeyDown, 60, {34, 27}, ListMove::Bar},
        {"down on a short list moves the bar past its end",
         {1, 3},
         kKeyDown,
         2,
         {1, 4},
         ListMove::Bar},
        {"page down a whole page", {1, 9}, kKeyPgDn, 60, {28, 9}, ListMove::Page},
        {"page down near the end stops at the last entry",
         {40, 2},
         kKeyPgDn,
         60,
         {60, 2},
         ListMove::Page},
        {"page down on an empty list", {1, 1}, kKeyPgDn, 0, {1, 1}, ListMove::Page},
        {"page up a whole page", {40, 3}, kKeyPgUp, 60, {13, 3}, ListMove::Page},
        {"page up near the start stops at the first", {5, 3}, kKeyPgUp, 60, {1, 3}, ListMove::Page},
        {"home", {40, 12}, kKeyHome, 60, {1, 1}, ListMove::Page},
        {"another key", {40, 12}, kKeyEnd, 60, {40, 12}, ListMove::None},
    };
    for (const PagingCase& c : cases) {
        ListPage page = c.from;
        // The call changes page in place, hence the copy of the case's start.
        EXPECT_EQ(move_in_list(page, c.key, c.count, 27), c.move) << c.what;
        EXPECT_EQ(page.top, c.to.top) << c.what;
        EXPECT_EQ(page.line, c.to.line) << c.what;
    }
}

TEST(ListPaging, PageTopsOfTheGrid) {
    // The bank directory's grid: 8 columns of 21 names, 168 a page.
    EXPECT_EQ(next_page_top(1, 400, 168), 169);
    // 337 + 168 = 505 is past the end, so the top stops at entry 400.
    EXPECT_EQ(next_page_top(337, 400, 168), 400);
    EXPECT_EQ(previous_page_top(337, 168), 169);
    EXPECT_EQ(previous_page_top(169, 168), 1);
    // 100 - 168 is below 1, so the top stops at the first entry.
    EXPECT_EQ(previous_page_top(100, 168), 1);
}

}  // namespace
