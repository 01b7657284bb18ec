// The shipped world map decoded: its layout, its frame and its geography.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shipped_file.h"

namespace {

// The map's legend (tools/README.md): the colour numbers of the standard palette.
constexpr int Sea = 1;
constexpr int Land = 2;
constexpr int Grid = 9;     // meridians and parallels every 30 degrees
constexpr int Tropics = 3;  // equator and tropics

constexpr int BytesPerRow = 320;
constexpr int MapRight = 638;
constexpr int MapBottom = 450;

class WorldMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { map = read_shipped_file("Worldmap.raw"); }
    static std::vector<std::uint8_t> map;

    static int pixel(int x, int y) {
        const std::uint8_t b = map[y * BytesPerRow + x / 2];
        return x % 2 == 0 ? b >> 4 : b & 15;
    }
    // The surface at a point: the colour of the pixel whose square holds it,
    // looking past a graticule dot to the pixels around it (which must agree).
    static int surface(float lat, float lon) {
        const int x = static_cast<int>(std::floor((lon + 180.0f) / 360.0f * MapRight));
        const int y = static_cast<int>(std::floor((90.0f - lat) / 180.0f * MapBottom));
        const int here = pixel(x, y);
        if (here != Grid && here != Tropics) return here;
        std::set<int> around;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = pixel(x + dx, y + dy);
                if (c != Grid && c != Tropics) around.insert(c);
            }
        return around.size() == 1 ? *around.begin() : -1;
    }
};

std::vector<std::uint8_t> WorldMap::map;

TEST_F(WorldMap, Is640By480PixelsOfFourBits) {
    EXPECT_EQ(map.size(), 153600u);
}

TEST_F(WorldMap, RowsBelowTheMapAreTransparentAndNoMapByteIs) {
    ASSERT_EQ(map.size(), 153600u);
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::size_t row = i / BytesPerRow;
        if (row > MapBottom) {
            ASSERT_EQ(map[i], 0) << "row " << row;
        } else {
            ASSERT_NE(map[i], 0) << "row " << row << " byte " << i % BytesPerRow;
        }
    }
}

TEST_F(WorldMap, UsesOnlyTheColoursOfItsLegend) {
    ASSERT_EQ(map.size(), 153600u);
    for (int y = 0; y <= MapBottom; ++y)
        for (int x = 0; x < 640; ++x) {
            const int c = pixel(x, y);
            ASSERT_TRUE(c == Sea || c == Land || c == Grid || c == Tropics) << x << "," << y << ": " << c;
        }
}

struct Place { const char* name; float lat; float lon; int expected; };

TEST_F(WorldMap, PlacesLieOnLandOrSea) {
    ASSERT_EQ(map.size(), 153600u);
    const Place places[] = {
        {"London", 51.5f, -0.13f, Land},
        {"Tokyo", 35.69f, 139.69f, Land},
        {"Sao Paulo", -23.55f, -46.63f, Land},
        {"Cairo", 30.04f, 31.24f, Land},
        {"Denver", 39.74f, -104.98f, Land},
        {"Sydney, inland", -33.8f, 150.9f, Land},
        {"0 N 0 E, Gulf of Guinea", 0.0f, 0.0f, Sea},
        {"North Pacific", 30.0f, -150.0f, Sea},
        {"South Pacific", -30.0f, -120.0f, Sea},
        {"Mid Atlantic", 30.0f, -40.0f, Sea},
        {"Indian Ocean", -20.0f, 75.0f, Sea},
        {"Caspian Sea", 42.0f, 51.0f, Sea},
        // Siberia's tip east of 180 degrees is drawn at the map's left edge.
        {"Chukotka, 172 W", 66.0f, -172.0f, Land},
        {"Chukotka, 178 E", 66.0f, 178.0f, Land},
        {"Alaska", 64.0f, -150.0f, Land},
        // Antarctica's outline runs round the pole: its inside is land.
        {"Antarctica, 0 E", -85.0f, 0.0f, Land},
        {"Antarctica, 100 W", -85.0f, -100.0f, Land},
        {"Antarctica, 179 E", -89.0f, 179.0f, Land},
        {"Arctic Ocean", 88.0f, 0.0f, Sea},
    };
    for (const Place& p : places) {
        EXPECT_EQ(surface(p.lat, p.lon), p.expected) << p.name;
    }
}

TEST_F(WorldMap, BottomRowIsTheLandAroundThePole) {
    ASSERT_EQ(map.size(), 153600u);
    for (int x = 0; x < 640; ++x) {
        const int c = pixel(x, MapBottom);
        EXPECT_TRUE(c == Land || c == Grid) << "x " << x << ": " << c;
    }
}

TEST_F(WorldMap, GraticuleMarksTheEquatorAndTheMeridianOfGreenwich) {
    ASSERT_EQ(map.size(), 153600u);
    // The equator at y = 225 and 0 degrees at x = 319, as the frame puts them.
    int equator = 0, greenwich = 0;
    for (int x = 0; x <= MapRight; ++x) equator += pixel(x, 225) == Tropics;
    for (int y = 0; y <= MapBottom; ++y) greenwich += pixel(319, y) == Grid;
    EXPECT_GT(equator, MapRight / 3);
    EXPECT_GT(greenwich, MapBottom / 4);
    // and no line beside them
    int beside = 0;
    for (int x = 0; x <= MapRight; ++x) beside += pixel(x, 224) == Tropics || pixel(x, 226) == Tropics;
    EXPECT_EQ(beside, 0);
}

}  // namespace
