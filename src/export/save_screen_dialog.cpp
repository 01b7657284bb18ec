// The G command: a one-field form for the name, which also picks the format.
#include "export/save_screen_dialog.h"

#include <string>
#include <vector>

#include "export/save_screen.h"
#include "platform/backends.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

constexpr int kNoteMilliseconds = 2000;

// Where the picture went, in the status bar's colours for a moment (a key
// ends it sooner), then the bar as it was. A long path keeps its end.
void show_saved_name(const std::string& name) {
    std::string text = "Saved " + file_places_searched(name, FileMode::Output);
    constexpr std::size_t kColumns = 78;
    if (text.size() > kColumns) text = "Saved ..." + text.substr(text.size() - (kColumns - 9));
    const Image under = save_rect(0, 470, kScreenWidth - 1, kScreenHeight - 1);
    fill_box(0, 470, kScreenWidth - 1, kScreenHeight - 1, kBlue);
    draw_rom_text(5, 472, text, kYellow, 8);
    platform_present(true);
    platform_wait_ms(kNoteMilliseconds);
    put_image(0, 470, under, PutMode::Copy);
    platform_present(true);
}

}  // namespace

void save_screen_dialog() {
    // The form sits where it is put back afterwards, so the picture shows
    // the screen as it was before G.
    std::vector<std::string> values = {std::string(13, ' ')};
    if (!edit_form(200, "  Save the screen", "     F1 HELP", {"File Name "}, values, kRed, kHelpSaveScreen))
        return;
    const std::string name = picture_name_from_field(values[0]);
    if (name.empty()) return;
    int code = 0;
    std::string saved = name;
    switch (picture_format(name)) {
        case PictureFormat::Png:
            if (!png_available()) {
                show_message("This build has no PNG: name it .BMP or .GIF, hit any key", kMessageBox, 4);
                return;
            }
            code = save_screen_png(name);
            break;
        case PictureFormat::Bitmap:
            code = save_screen_bmp(name);
            saved = bmp_file_name(name);
            break;
        case PictureFormat::Gif:
            code = save_screen_gif(name, kScreenWidth, kScreenHeight, 0, 0, kScreenWidth - 1,
                                   kScreenHeight - 1, 16, 2);
            break;
        case PictureFormat::None:
            show_message("No picture: name it .BMP, .GIF or .PNG, hit any key", kMessageBox, 4);
            return;
    }
    if (code != 0) {
        report_file_error(code);
        return;
    }
    show_saved_name(saved);
}
