// The adapter character sets built into the program and the shipped font
// file: shapes of the glyphs the program relies on, checked by structure so
// that any 8-pixel face passes and a misplaced or missing glyph does not.
#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rom_fonts.h"
#include "shipped_file.h"
#include "support/case_names.h"

namespace {

struct Face {
    const char* name;
    const std::uint8_t* glyphs;  // 256 glyphs, `height` row bytes each
    int height;
};

void PrintTo(const Face& c, std::ostream* os) { *os << c.name; }

const std::vector<std::uint8_t>& font_file() {
    static const std::vector<std::uint8_t> data = read_shipped_file("kelvoran.fnt");
    return data;
}

struct Glyph {
    const std::uint8_t* rows;
    int height;
    bool at(int x, int y) const {
        return x >= 0 && x < 8 && y >= 0 && y < height && (rows[y] & (0x80 >> x));
    }
    int row_count(int y) const {
        int n = 0;
        for (int x = 0; x < 8; ++x) n += at(x, y);
        return n;
    }
    int column_count(int x) const {
        int n = 0;
        for (int y = 0; y < height; ++y) n += at(x, y);
        return n;
    }
    // Separate runs of set pixels in a row.
    int runs(int y) const {
        int n = 0;
        for (int x = 0; x < 8; ++x) n += at(x, y) && !at(x - 1, y);
        return n;
    }
    bool empty() const { return std::all_of(rows, rows + height, [](std::uint8_t b) { return b == 0; }); }
    // Bounding box of the set pixels.
    int top() const { int y = 0; while (y < height && row_count(y) == 0) ++y; return y; }
    int bottom() const { int y = height - 1; while (y >= 0 && row_count(y) == 0) --y; return y; }
    int left() const { int x = 0; while (x < 8 && column_count(x) == 0) ++x; return x; }
    int right() const { int x = 7; while (x >= 0 && column_count(x) == 0) --x; return x; }
    std::string art() const {
        std::string s = "\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < 8; ++x) s += at(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

class FaceTest : public ::testing::TestWithParam<Face> {
protected:
    Glyph glyph(int code) const { return {GetParam().glyphs + code * GetParam().height, GetParam().height}; }
};

TEST_P(FaceTest, BlankOnlyWhereCodePage437IsBlank) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(glyph(code).empty(), blank) << "glyph " << code << glyph(code).art();
    }
}

TEST_P(FaceTest, BlockElementsFillTheirPartOfTheCell) {
    // A glyph shifted up or down, or cut at the cell's edge, shows here first.
    const Glyph full = glyph(219), lower = glyph(220), upper = glyph(223);
    const int h = GetParam().height;
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(full.rows[y], 0xFF) << "row " << y;
        EXPECT_EQ(lower.rows[y] | upper.rows[y], 0xFF) << "row " << y;
        EXPECT_EQ(lower.rows[y] & upper.rows[y], 0x00) << "row " << y;
    }
    EXPECT_EQ(upper.top(), 0);
    EXPECT_EQ(lower.bottom(), h - 1);
    EXPECT_NEAR(upper.bottom() + 1, h / 2, 1) << upper.art();
}

TEST_P(FaceTest, DegreeSignIsASmallRingInTheUpperRows) {
    const Glyph g = glyph(248);
    ASSERT_FALSE(g.empty());
    EXPECT_LT(g.bottom(), GetParam().height / 2) << g.art();
    EXPECT_LE(g.bottom() - g.top() + 1, 5) << g.art();
    EXPECT_LE(g.right() - g.left() + 1, 5) << g.art();
    // A ring encloses at least one clear pixel that the outside cannot reach.
    std::array<std::array<bool, 10>, 18> outside{};
    std::vector<std::pair<int, int>> todo{{0, 0}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || x > 9 || y < 0 || y > g.height + 1 || outside[y][x] || g.at(x - 1, y - 1)) continue;
        outside[y][x] = true;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int holes = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < 8; ++x) holes += !g.at(x, y) && !outside[y + 1][x + 1];
    EXPECT_GT(holes, 0) << g.art();
}

TEST_P(FaceTest, HorizontalRuleIsOneFullWidthBandAndNothingElse) {
    const Glyph g = glyph(196);
    const int h = GetParam().height;
    int full_rows = 0;
    for (int y = 0; y < h; ++y) {
        EXPECT_TRUE(g.rows[y] == 0x00 || g.rows[y] == 0xFF) << "row " << y << g.art();
        full_rows += g.rows[y] == 0xFF;
    }
    EXPECT_GE(full_rows, 1);
    EXPECT_LE(full_rows, 2);
    EXPECT_EQ(g.bottom() - g.top() + 1, full_rows) << "one band" << g.art();
    EXPECT_GE(g.top(), h / 4) << g.art();
    EXPECT_LT(g.bottom(), 3 * h / 4) << g.art();
}

// The arrow's head is its widest part; its tail is a one- or two-pixel shaft.
TEST_P(FaceTest, ArrowsPointTheirWay) {
    struct Case { int code; const char* way; bool vertical; bool head_first; };
    const Case cases[] = {
        {24, "up", true, true}, {25, "down", true, false},
        {26, "right", false, false}, {27, "left", false, true},
    };
    for (const Case& c : cases) {
        const Glyph g = glyph(c.code);
        SCOPED_TRACE(std::string(c.way) + g.art());
        const int first = c.vertical ? g.top() : g.left();
        const int last = c.vertical ? g.bottom() : g.right();
        ASSERT_GE(last - first, 4);
        auto count = [&](int i) { return c.vertical ? g.row_count(i) : g.column_count(i); };
        int widest = first;
        for (int i = first; i <= last; ++i)
            if (count(i) > count(widest)) widest = i;
        const float middle = (first + last) / 2.0f;
        if (c.head_first) {
            EXPECT_LT(widest, middle);
            EXPECT_LE(count(last), 2);
        } else {
            EXPECT_GT(widest, middle);
            EXPECT_LE(count(first), 2);
        }
        EXPECT_GE(count(widest), 3);
    }
}

// An apex at the top centre, a crossbar across the full width between apex
// and foot, and two legs at the outer edges.
void expect_letter_a(const Glyph& g, int apex_row) {
    SCOPED_TRACE(g.art());
    const int left = g.left(), right = g.right(), bottom = g.bottom();
    ASSERT_GE(right - left, 4);
    ASSERT_EQ(g.runs(apex_row), 1);
    int first = 0;
    while (!g.at(first, apex_row)) ++first;
    const int width = g.row_count(apex_row);
    EXPECT_LE(width, 3);
    EXPECT_NEAR(first + (width - 1) / 2.0f, (left + right) / 2.0f, 1.0f);
    bool crossbar = false;
    for (int y = apex_row + 2; y < bottom; ++y)
        crossbar |= g.runs(y) == 1 && g.at(left, y) && g.at(right, y) && g.row_count(y) == right - left + 1;
    EXPECT_TRUE(crossbar);
    EXPECT_EQ(g.runs(bottom), 2);
    EXPECT_TRUE(g.at(left, bottom) && g.at(right, bottom));
}

TEST_P(FaceTest, CapitalAHasApexCrossbarAndLegs) {
    expect_letter_a(glyph('A'), glyph('A').top());
}

TEST_P(FaceTest, UmlautAIsAnAWithTwoDotsAbove) {
    const Glyph g = glyph(142);
    EXPECT_EQ(g.runs(g.top()), 2) << g.art();
    // The letter begins below the dots (one or two rows high), after a clear
    // row or straight away.
    int apex = g.top();
    while (apex < g.height && (g.runs(apex) == 2 || g.row_count(apex) == 0)) ++apex;
    expect_letter_a(g, apex);
}

TEST_P(FaceTest, DoubleCornerUpAndRightLeavesByTheTopAndTheRight) {
    const Glyph g = glyph(200);
    SCOPED_TRACE(g.art());
    EXPECT_EQ(g.runs(0), 2);         // two strokes from the top edge
    EXPECT_EQ(g.right(), 7);         // two strokes to the right edge
    EXPECT_EQ(g.column_count(0), 0);
    EXPECT_EQ(g.row_count(GetParam().height - 1), 0);
    int rows_at_right_edge = 0;
    for (int y = 0; y < g.height; ++y) rows_at_right_edge += g.at(7, y);
    EXPECT_EQ(rows_at_right_edge, 2);
}

TEST_P(FaceTest, UpperHalfHoldsItsOwnGlyphs) {
    // 128..255 must not repeat the lower half (a set cut at 128 would).
    int same = 0;
    for (int code = 128; code < 256; ++code) {
        same += std::equal(glyph(code).rows, glyph(code).rows + GetParam().height, glyph(code - 128).rows);
    }
    EXPECT_LT(same, 4);
}

INSTANTIATE_TEST_SUITE_P(RomSets, FaceTest,
                         ::testing::Values(Face{"Rom8x8", rom_font_8x8, 8}, Face{"Rom8x14", rom_font_8x14, 14},
                                           Face{"Rom8x16", rom_font_8x16, 16}),
                         CaseName{});

// The file's bytes as a 256-glyph set; missing bytes stay blank, so a short
// file fails the shape tests as well as the size test.
const std::uint8_t* font_file_glyphs() {
    static std::array<std::uint8_t, 4096> glyphs{};
    std::copy_n(font_file().begin(), std::min<std::size_t>(font_file().size(), glyphs.size()), glyphs.begin());
    return glyphs.data();
}

INSTANTIATE_TEST_SUITE_P(FontFile, FaceTest, ::testing::Values(Face{"KelvoranFnt", font_file_glyphs(), 16}),
                         CaseName{});

TEST(FontFile, IsA8x16SetOf4096Bytes) {
    EXPECT_EQ(font_file().size(), 4096u);
}

TEST(FontFile, IsADifferentFaceFromTheVgaSet) {
    ASSERT_EQ(font_file().size(), 4096u);
    int differing = 0;
    for (int code = 33; code < 127; ++code) {
        differing += !std::equal(font_file().begin() + code * 16, font_file().begin() + code * 16 + 16,
                                 rom_font_8x16 + code * 16);
    }
    EXPECT_GT(differing, 60) << "of the 94 printable ASCII glyphs";
}

}  // namespace
