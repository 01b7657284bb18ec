// A fresh directory for tests that touch files: made under the build's test
// output directory, entered for the test's lifetime, removed afterwards. The
// shipped-data fallback is pointed at an empty directory meanwhile, so a
// missing file really is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_, previous_cwd_, previous_data_dir_;
};

void write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
