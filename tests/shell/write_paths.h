// Every path that replaces a user's file, each with the file it replaces
// and what the file held before, and one attempt of a path with a fault
// arranged first: the write-fault and full-disk tests share them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/save_screen_dialog.h"
#include "persons/bank_fixture.h"
#include "persons/city_bank.h"
#include "persons/city_browser.h"
#include "persons/bank_list.h"
#include "persons/data_bank.h"
#include "persons/record.h"
#include "persons/settings.h"
#include "platform/files.h"
#include "screen/dialogs.h"
#include "support/session.h"
#include "support/script_text.h"

namespace write_paths {

inline CityRecord city(const std::string& name, float latitude) {
    CityRecord c;
    std::memset(&c, ' ', sizeof c);
    std::memcpy(c.City, name.data(), name.size());
    c.Latitude = latitude;
    c.Longitude = -2;
    c.TimeZone = -1;
    return c;
}

inline std::string city_bytes(const std::vector<CityRecord>& cities) {
    return std::string(reinterpret_cast<const char*>(cities.data()), cities.size() * sizeof(CityRecord));
}

// Keys that leave any box and the browser once the change is done or refused.
inline const std::string kLeave = "wait\nEnter\nwait\nEsc\nwait\nEsc\nwait\nEsc\n";

struct WritePath {
    const char* what;
    const char* file;     // the file the path replaces
    std::string before;   // its contents first ("" when there is none)
    std::function<void()> run;
    bool on_stderr = false;  // reported on stderr rather than in a box
};

struct Outcome {
    std::string contents;            // of the path's file afterwards ("" when none)
    bool reported = false;           // the error `code` reached the user
    std::vector<std::string> files;  // the regular files left, sorted
};

inline std::vector<std::string> files_here() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The path run over its old file in an emptied working directory, with
// `fault` arranged just before; `code` is the program's error code that
// the fault should be reported with.
inline Outcome attempt(const WritePath& path, int code, const std::function<void()>& fault = {}) {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    if (!path.before.empty()) put_file(path.file, path.before);
    last_reported_file_error = 0;
    if (fault) fault();
    testing::internal::CaptureStderr();
    finishes(path.run);
    const std::string messages = testing::internal::GetCapturedStderr();
    file_clear_injected_failures();
    Outcome out;
    out.contents = file_contents(path.file);
    out.reported = path.on_stderr
                       ? messages.find("cannot write snapshot ./" + std::string(path.file) + ": " +
                                       file_error_reason(code)) != std::string::npos
                       : last_reported_file_error == code;
    out.files = files_here();
    return out;
}

// Every path; the settings paths write the active record, set here.
inline std::vector<WritePath> all() {
    using bank_test::bank_bytes;
    using bank_test::people_named;
    ActiveRecord = bank_test::person("Marie");
    set_text_field(ActiveRecord.City, "Paris");
    ActiveRecord.Latitude = 48.5f;

    const std::string bank = bank_bytes(people_named({"ADAMS", "Bob", "Zoe"}));
    const std::string cities = city_bytes({city("Amsterdam", 52), city("Berlin", 52.5f), city("Rome", 41.9f)});
    auto browse = [](const std::string& script) {
        return [script] {
            start_script(script);
            browse_city_bank();
        };
    };
    auto save_as = [](const std::string& name) {
        return [name] {
            start_script(typed(name) + "Enter\n" + kLeave);
            fill_box(0, 0, 639, 479, kGreen);
            save_screen_dialog();
        };
    };
    return {
        {"DEFAULT.DTA over an old one", "DEFAULT.DTA", "Name = Old\r\nCity = Oslo\r\n",
         [] {
             start_script(kLeave);
             write_default_file(false);
         }},
        {"DEFAULT.DTA made anew", "DEFAULT.DTA", "",
         [] {
             start_script(kLeave);
             write_default_file(false);
         }},
        {"person-bank save", "x.dat", bank,
         [] {
             start_script(kLeave);
             save_to_data_bank("x.dat");
         }},
        {"person-bank save into a new bank", "x.dat", "",
         [] {
             start_script(kLeave);
             save_to_data_bank("x.dat");
         }},
        {"person-bank delete", "x.dat", bank,
         [] {
             start_script(kLeave);
             File file;
             ASSERT_EQ(file_open(file, "x.dat", FileMode::Update, kBankRecordLength), 0);
             delete_data_bank_record(2, "x.dat", file);
             file_close(file);
         }},
        {"city-bank add", "World.Fil", cities,
         browse("F7\n" + typed("Madrid") + "Tab\n" + typed("Spain") + "Enter\n" + kLeave)},
        {"city-bank modify", "World.Fil", cities,
         browse("Down\nF8\nBackspace\nBackspace\n" + typed("ol") + "Enter\n" + kLeave)},
        {"city-bank delete", "World.Fil", cities, browse("Down\nDel\n" + typed("Y") + "Enter\n" + kLeave)},
        {"BMP picture (G)", "SHOT.BMP", "an older picture", save_as("shot.bmp")},
        {"GIF picture (G)", "SHOT.GIF", "an older picture", save_as("shot.gif")},
        {"PNG picture (G)", "SHOT.PNG", "an older picture", save_as("shot.png")},
        {"PNG picture made anew (G)", "SHOT.PNG", "", save_as("shot.png")},
        {"snapshot over an older one", "shot.png", "an older picture",
         [] {
             std::vector<ScriptItem> items;
             std::string error;
             ASSERT_TRUE(parse_script("snap shot\nwait\n", items, error));
             HeadlessOptions options;
             options.script = items;
             options.write_snapshots = true;
             headless_backend_start(options);
             platform_poll_key();
         },
         true},
    };
}

// What a failed path must leave: the old file whole (or none, as before),
// no temporary file, and the error reported.
inline void expect_failed_safely(const WritePath& path, const Outcome& out, const std::string& label) {
    EXPECT_TRUE(out.reported) << label << ": the failure is not reported";
    EXPECT_EQ(out.contents, path.before) << label << ": the old file is not whole";
    EXPECT_EQ(out.files, path.before.empty() ? std::vector<std::string>{} : std::vector<std::string>{path.file})
        << label << ": a temporary file is left, or the file is lost";
}

}  // namespace write_paths
