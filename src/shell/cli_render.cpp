// kelvoran render: the chart screen drawn without a window, written as a picture.
#include <ostream>
#include <string>
#include <vector>

#include "charts/alto_azimuth.h"
#include "charts/derived.h"
#include "charts/wheel.h"
#include "engine/exchange.h"
#include "engine/houses.h"
#include "export/save_screen.h"
#include "persons/frames.h"
#include "persons/options.h"
#include "persons/record.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/screen.h"
#include "shell/cli_args.h"
#include "shell/program.h"

namespace {

// Only A to Z are changed, independent of the locale; other bytes, such as those of accented
// letters, pass through.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The error's text without the ", hit any key" the message box adds.
std::string reason_of(int code) {
    // The suffix is removed only when it stands at the very end. If no text remains, the code's
    // number is reported, so the message is never left blank.
    std::string text = error_text(code);
    const std::string suffix = ", hit any key";
    if (text.size() >= suffix.size() &&
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        text.erase(text.size() - suffix.size());
    return text.empty() ? "error " + std::to_string(code) : text;
}

// The picture's format by the name's ending.
PictureFormat format_of(const std::string& path) {
    // Comparing the last four characters in lower case accepts "CHART.PNG". A path of four
    // characters or fewer, such as a bare ".png", yields an empty extension and is refused.
    const std::string extension = lower(path.size() > 4 ? path.substr(path.size() - 4) : "");
    if (extension == ".png") return PictureFormat::Png;
    if (extension == ".bmp") return PictureFormat::Bitmap;
    if (extension == ".gif") return PictureFormat::Gif;
    throw UsageError{"--out needs a file name ending in .png, .bmp or .gif, not '" + path + "'"};
}

int scale_of(const OptionValues& o, PictureFormat format) {
    if (!o.count("--scale")) return 1;
    const std::string& text = o.at("--scale");
    // The digit and length tests stand before std::stoi, so it sees at most two digits and cannot
    // overflow: "100" is refused by its length, "17" by its value.
    if (!all_digits(text) || text.size() > 2 || std::stoi(text) < 1 || std::stoi(text) > 16)
        throw UsageError{"--scale needs a whole number 1..16, not '" + text + "'"};
    const int scale = std::stoi(text);
    // An explicit scale of 1 is still accepted for BMP and GIF, because it enlarges nothing.
    if (format != PictureFormat::Png && scale != 1)
        throw UsageError{"--scale enlarges PNG pictures only"};
    return scale;
}

// 1 the European wheel, 2 the Western wheel, 3 the sky, as the chart commands number them.
int style_of(const OptionValues& o) {
    // Reads chart_kind, so it must run after chart_from_arguments has settled which chart is
    // wanted. Without --style the choice is European, which suits each kind of chart.
    const std::string style = o.count("--style") ? o.at("--style") : "european";
    const int number = style == "european" ? 1 : style == "western" ? 2 : style == "sky" ? 3 : 0;
    if (number == 0) throw UsageError{"--style needs european, western or sky, not '" + style + "'"};
    // Progressed and directed charts are drawn by routines that take an age and no style, so
    // another style is refused here instead of being ignored.
    const bool aged = chart_kind == ChartKind::kProgressed || chart_kind == ChartKind::kDirections;
    if (aged && number != 1)
        throw UsageError{std::string(chart_kind == ChartKind::kProgressed ? "--progressed" : "--directed") +
                         " has the European wheel only"};
    return number;
}

// The screen as the program shows it after the chart's command.
void draw_chart_screen(int style, const OptionValues& o) {
    // The chart's positions have to be computed by now: this sets up the graphics mode and text
    // grid, then the status bar, the chart and the menu strip. The graphics mode and grid come
    // first because the rest draws on them.
    const ChartKind kind = chart_kind;
    set_graphics_mode();
    set_text_grid(80, 60);
    draw_status_bar();
    if (kind == ChartKind::kSolarReturn) {
        draw_solar_return_chart(style);
    } else if (kind == ChartKind::kTransit) {
        draw_transit_chart(style);
    } else if (kind == ChartKind::kProgressed) {
        // The age is read again from the option's text, so the option must be present whenever
        // chart_kind says progressed; the same holds for --directed below.
        draw_progressed_chart(std::stoi(o.at("--progressed")));
    } else if (kind == ChartKind::kDirections) {
        draw_directed_chart(std::stoi(o.at("--directed")));
    } else if (style == 2) {
        // What remains is the natal chart, where style 1 falls through to the last branch.
        radix_chart_western();
    } else if (style == 3) {
        radix_chart_alto_azimuth();
    } else {
        radix_chart_european();
    }
    draw_menu_strip();
}

// Returns 0 on success, otherwise an error code that reason_of can put into words. Only the PNG
// writer takes the scale, which scale_of has already held to 1 for the others.
int write_picture(const std::string& path, PictureFormat format, int scale) {
    if (format == PictureFormat::Png) return save_screen_png(path, scale);
    if (format == PictureFormat::Bitmap) return save_screen_bmp(path);
    // The area is given by its corner pixels, so the last column and row are one less than the
    // width and height.
    return save_screen_gif(path, kScreenWidth, kScreenHeight, 0, 0, kScreenWidth - 1,
                           kScreenHeight - 1, 16, 2);
}

}  // namespace

// Resets the shared chart state, reads the chart from the arguments, checks the options of the
// picture, then draws and saves. A UsageError is not caught here and goes up to the caller.
int run_render(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // A fresh start: no derived chart from before, the default orbs.
    clear_slots();
    // These globals outlive a call, so they are reset before the arguments are read; anything the
    // arguments set is then kept.
    TwoRingFlag = 0;
    RadixAspectsOrbit = 10;
    DirectionAspectsOrbit = 2;
    ProgressAspectsOrbit = 2;
    const OptionValues o = chart_from_arguments(argc, argv, {"--style", "--out", "--scale"}, {});

    const std::string path = required(o, "--out");
    // Format, scale and style are all checked before the drawing starts, so a bad option ends the
    // command with no picture written. The scale check needs the format first.
    const PictureFormat format = format_of(path);
    const int scale = scale_of(o, format);
    const int style = style_of(o);
    warn_about_chart(err, "render");
    draw_chart_screen(style, o);
    if (const int code = write_picture(path, format, scale); code != 0) {
        // A missing directory is named in preference to the writer's own code, as it tells the
        // user what to correct.
        const std::string missing = missing_directory(path);
        err << "kelvoran render: cannot write " << path << ": "
            << (missing.empty() ? reason_of(code) : "the directory " + missing + " does not exist")
            << "\n";
        return 1;
    }
    out.flush();
    return 0;
}
