/*
 * Builds a uniquely named directory, then switches two process-wide settings, the current
 * directory and the data directory, to it and its empty subdirectory; the destructor puts both
 * back before deleting the tree.
 */
#include "scratch_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/files.h"

#ifndef KELVORAN_TEST_OUTPUT_DIR
#define KELVORAN_TEST_OUTPUT_DIR "/tmp"
#endif

ScratchDir::ScratchDir() {
    std::filesystem::create_directories(KELVORAN_TEST_OUTPUT_DIR);
    std::string pattern = std::string(KELVORAN_TEST_OUTPUT_DIR) + "/screen-XXXXXX";
    // mkdtemp replaces the X's inside the string's own buffer, so from here on the pattern is the
    // real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::create_directory(path_ + "/no-data");
    previous_cwd_ = std::filesystem::current_path().string();
    previous_data_dir_ = data_directory();
    set_data_directory(path_ + "/no-data");
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::filesystem::current_path(previous_cwd_);
    set_data_directory(previous_data_dir_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot create " + name);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes and can fail itself, so it runs even after a short write,
    // which also frees the handle.
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + name);
}
