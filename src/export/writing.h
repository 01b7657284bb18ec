// A picture file being written: a temporary file beside the target that
// replaces it only when the picture is complete. The first failure is kept;
// later writes are skipped and the commit removes the temporary file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"

struct PictureFile {
    FileLock lock;  // held from the open to the commit
    File temp;
    long offset = 0;
    int error = 0;
};

int picture_open(PictureFile& file, const std::string& name);
void picture_write(PictureFile& file, const void* bytes, std::size_t count);
// Renames the complete picture over `name`; returns the first error.
int picture_commit(PictureFile& file, const std::string& name);
