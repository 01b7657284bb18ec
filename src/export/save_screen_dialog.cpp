// The G command: a one-field form for the name, which also picks the format.
#include "export/save_screen_dialog.h"

#include <string>
#include <vector>

#include "export/save_screen.h"
#include "platform/platform.h"
#include "screen/dialogs.h"
#include "screen/editors.h"
#include "screen/screen.h"

void save_screen_dialog() {
    // The form sits where it is put back afterwards, so the picture shows
    // the screen as it was before G.
    std::vector<std::string> values = {std::string(13, ' ')};
    if (!edit_form(200, "  Save the screen", "     F1 HELP", {"File Name "}, values, kRed, 12))
        return;
    const std::string name = picture_name_from_field(values[0]);
    if (name.empty()) return;
    int code = 0;
    switch (picture_format(name)) {
        case PictureFormat::Png:
            code = save_screen_png(name);
            break;
        case PictureFormat::Bitmap:
            code = save_screen_bmp(name);
            break;
        case PictureFormat::Gif:
            code = save_screen_gif(name, kScreenWidth, kScreenHeight, 0, 0, kScreenWidth - 1,
                                   kScreenHeight - 1, 16, 2);
            break;
        case PictureFormat::None:
            return;
    }
    if (code != 0) report_file_error(code);
}
