// The data-bank directory browser: every *.dat of the current directory in a
// grid of 8 columns by 21 rows, a page of 168 names, with a bar that wraps.
#pragma once

#include <string>
#include <vector>

constexpr int kBankGridColumns = 8, kBankGridRows = 21;
constexpr int kBanksPerPage = kBankGridColumns * kBankGridRows;

// A bank name is a file of the current directory, never a path: typed
// names are made of these characters only.
bool bank_name_character(char c);

// The ordinary, visible files matching the pattern, as the directory spells
// them, sorted by their upper-cased names.
std::vector<std::string> list_files(const std::string& pattern);

// A framed one-line notice centred on a text row.
void show_notice(int row, const std::string& text);

// title "To save" or "To load". The chosen bank's name as listed, a typed
// name + ".dat" (save mode only), or "" after Esc.
std::string choose_data_bank(const std::string& title);
