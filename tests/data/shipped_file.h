// Reading the files shipped in the source tree's data directory.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::string shipped_path(const std::string& name) {
    return std::string(KELVORAN_SOURCE_DATA_DIR) + "/" + name;
}

// The whole file; an empty vector (and a test failure) when it cannot be read.
inline std::vector<std::uint8_t> read_shipped_file(const std::string& name) {
    std::ifstream in(shipped_path(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << shipped_path(name);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's comparison of names: bytes upper-cased, a-z only.
inline std::uint8_t upper_ascii(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
