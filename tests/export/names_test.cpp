// Which format a typed name asks for, and how the typed field becomes a name.
#include <gtest/gtest.h>

#include <string>

#include "export/save_screen.h"

namespace {

TEST(PictureNames, TheTypedFieldIsTrimmedUpperCasedAndCutAtACarriageReturn) {
    struct Case {
        std::string field, name;
    };
    // The NUL case gives its length, 11 (seven letters, two blanks, two NULs), because a plain
    // literal would end at the first NUL. In "x.gif \r  " the blank before the return must go too,
    // so trimming has to cover what the cut leaves.
    const Case cases[] = {
        {"  chart.bmp  ", "CHART.BMP"},
        {"map\rrest.gif", "MAP"},
        {std::string("pic.gif  \0\0", 11), "PIC.GIF"},
        {"x.gif \r  ", "X.GIF"},
        {"             ", ""},
        {"\r", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture_name_from_field(c.field), c.name) << c.field;
}

TEST(PictureNames, TheNamePicksTheFormat) {
    struct Case {
        const char* name;
        PictureFormat format;
    };
    // The rows fix an order: a .png ending wins over BMP ("bmp.png"), and BMP anywhere wins over
    // GIF ("BMP.GIF"). PNG counts only as an ending with a name before it, so "PNG" and ".PNG"
    // give None.
    const Case cases[] = {
        {"CHART.BMP", PictureFormat::Bitmap},  {"MYBMP", PictureFormat::Bitmap},
        {"GIFBMP.X", PictureFormat::Bitmap},   {"BMP.GIF", PictureFormat::Bitmap},
        {"SKY.GIF", PictureFormat::Gif},       {"GIF", PictureFormat::Gif},
        {"CHART.PNG", PictureFormat::Png},     {"bmp.png", PictureFormat::Png},
        {"chart.png.bmp", PictureFormat::Bitmap}, {"PNG", PictureFormat::None},
        {"NOTES.TXT", PictureFormat::None},    {"B M P", PictureFormat::None},
        {".PNG", PictureFormat::None},
    };
    for (const Case& c : cases) EXPECT_EQ(picture_format(c.name), c.format) << c.name;
}

}  // namespace
