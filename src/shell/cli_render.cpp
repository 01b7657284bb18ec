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

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The error's text without the ", hit any key" the message box adds.
std::string reason_of(int code) {
    std::string text = error_text(code);
    const std::string suffix = ", hit any key";
    if (text.size() >= suffix.size() &&
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        text.erase(text.size() - suffix.size());
    return text.empty() ? "error " + std::to_string(code) : text;
}

}  // namespace

int run_render(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // A fresh start: no derived chart from before, the default orbs.
    clear_slots();
    TwoRingFlag = 0;
    RadixAspectsOrbit = 10;
    DirectionAspectsOrbit = 2;
    ProgressAspectsOrbit = 2;
    const OptionValues o = chart_from_arguments(argc, argv, {"--style", "--out", "--scale"}, {});

    const std::string path = required(o, "--out");
    const std::string extension = lower(path.size() > 4 ? path.substr(path.size() - 4) : "");
    PictureFormat format = PictureFormat::None;
    if (extension == ".png") format = PictureFormat::Png;
    if (extension == ".bmp") format = PictureFormat::Bitmap;
    if (extension == ".gif") format = PictureFormat::Gif;
    if (format == PictureFormat::None)
        throw UsageError{"--out needs a file name ending in .png, .bmp or .gif, not '" + path + "'"};

    int scale = 1;
    if (o.count("--scale")) {
        const std::string& text = o.at("--scale");
        if (!all_digits(text) || text.size() > 2 || std::stoi(text) < 1 || std::stoi(text) > 16)
            throw UsageError{"--scale needs a whole number 1..16, not '" + text + "'"};
        scale = std::stoi(text);
        if (format != PictureFormat::Png && scale != 1)
            throw UsageError{"--scale enlarges PNG pictures only"};
    }

    const std::string style = o.count("--style") ? o.at("--style") : "european";
    const int style_number = style == "european" ? 1 : style == "western" ? 2 : style == "sky" ? 3 : 0;
    if (style_number == 0)
        throw UsageError{"--style needs european, western or sky, not '" + style + "'"};
    const bool aged = chart_kind == ChartKind::kProgressed || chart_kind == ChartKind::kDirections;
    if (aged && style_number != 1)
        throw UsageError{std::string(chart_kind == ChartKind::kProgressed ? "--progressed" : "--directed") +
                         " has the European wheel only"};

    // The chart named is read in the exchange, as the screens read it.
    ChartKindExchange exchange;
    const int year = ActiveRecord.Year;
    exchange.restore();
    warn_classic_years(err, "render", year, year);
    warn_incomplete_precise(err, "render");
    warn_zone_problem(err, "render");
    if (!houses_converged)
        err << "kelvoran render: warning: the " << house_system_display_name(house_system)
            << " houses did not converge (no solution at this latitude and moment)\n";

    // The screen as the program shows it after the chart's command.
    const ChartKind kind = chart_kind;
    set_graphics_mode();
    set_text_grid(80, 60);
    draw_status_bar();
    if (kind == ChartKind::kSolarReturn) {
        draw_solar_return_chart(style_number);
    } else if (kind == ChartKind::kTransit) {
        draw_transit_chart(style_number);
    } else if (kind == ChartKind::kProgressed) {
        draw_progressed_chart(std::stoi(o.at("--progressed")));
    } else if (kind == ChartKind::kDirections) {
        draw_directed_chart(std::stoi(o.at("--directed")));
    } else if (style_number == 2) {
        radix_chart_western();
    } else if (style_number == 3) {
        radix_chart_alto_azimuth();
    } else {
        radix_chart_european();
    }
    draw_menu_strip();

    int code = 0;
    if (format == PictureFormat::Png) {
        code = save_screen_png(path, scale);
    } else if (format == PictureFormat::Bitmap) {
        code = save_screen_bmp(path);
    } else {
        code = save_screen_gif(path, kScreenWidth, kScreenHeight, 0, 0, kScreenWidth - 1,
                               kScreenHeight - 1, 16, 2);
    }
    if (code != 0) {
        const std::string missing = missing_directory(path);
        err << "kelvoran render: cannot write " << path << ": "
            << (missing.empty() ? reason_of(code) : "the directory " + missing + " does not exist")
            << "\n";
        return 1;
    }
    out.flush();
    return 0;
}
