// The small modal dialogs: message and input box, text box, stop question,
// not-available notice, help viewer and the file-error reporter. Each saves
// the pixels under it and puts them back when it closes.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "screen/keys.h"  // wait_key_or_click

// The error's fixed text followed by ", hit any key".
std::string error_text(int code);
// Shows error_text(code) in a message box and waits for a key or click.
void report_file_error(int code);
// The same for a file whose name the user must know, with the way out:
// "NAME: reason; advice, hit any key".
void report_file_error(int code, const std::string& name, const std::string& advice);
// The code of the last report_file_error, 0 before any (tests observe it).
extern int last_reported_file_error;
// Opens a file; on failure reports the error once and returns false.
bool open_file(File& file, const std::string& name, FileMode mode, int record_length = 0);

// kMessageBox: information box (returns ""); kInputBox: an input box with a
// field of field_length characters (returns the text, or the ending key alone).
constexpr int kMessageBox = 0;
constexpr int kInputBox = 1;
std::string show_message(const std::string& text, int mode, int field_length);
void show_text_box(const std::vector<std::string>& lines);
// A question answered by one key, in the frame of an input box without its
// field: waits until one of `keys` (key codes) is pressed and returns it;
// any other key does nothing.
int ask_key(const std::string& text, const std::vector<int>& keys);
bool ask_stop();
// " NOT AVAILABLE FOR <KIND> OPTION " (engine/exchange.h: not_available()
// says it for the chart on screen).
void not_available_for(const std::string& kind);
// The topics of the help file (tools/help.txt), by their titles.
enum HelpTopic : int {
    kNoHelp = 0,
    kHelpNewPerson = 1,
    kHelpPlace = 2,
    kHelpName = 3,
    kHelpDateAndHour = 4,
    kHelpCoordinates = 5,
    kHelpDataBanks = 6,
    kHelpCityBank = 7,
    kHelpStoredPersons = 8,
    kHelpWorldMapMouse = 9,
    kHelpWorldMapKeys = 10,
    kHelpCityForm = 11,
    kHelpSaveScreen = 12,
    kHelpZoneInForce = 13,
};
void show_help(int topic);
void show_about_box();
