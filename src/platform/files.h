// File services. Names are looked up case-insensitively in the current
// directory; read-only opens of shipped data fall back to the data directory.
// Every failure is an error code of the error-text table (53 file not found,
// 61 disk full, 70 permission denied, 75 path/file access error, ...).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class FileMode {
    Input,     // text lines, read only; falls back to the data directory
    ReadOnly,  // bytes or records, read only; falls back to the data directory
    Output,    // created or truncated, written from the start
    Append,    // created if missing, written at the end
    Update,    // bytes or records, read and write; created empty if missing
};

// The error codes that callers test by name.
constexpr int kFileNotFound = 53;
constexpr int kPathNotFound = 76;
constexpr int kNotEnoughData = 100;   // an empty file where data was wanted

struct File {
    std::FILE* fp = nullptr;
    std::string path;        // the path actually opened
    int record_length = 0;   // for record access
    FileMode mode = FileMode::Input;
};

int file_open(File& file, const std::string& name, FileMode mode, int record_length = 0);
// Returns the error code of the final flush (0 when all data reached the disk).
int file_close(File& file);
long file_length(const File& file);
// Number of whole records: length / record_length rounded to the nearest.
long file_record_count(const File& file);

// Byte access at an offset from 0. Reads return the number of bytes read.
std::size_t file_read_at(File& file, long offset, void* buffer, std::size_t count);
int file_write_at(File& file, long offset, const void* buffer, std::size_t count);
// Record access, records counted from 1. A read past the end returns false.
bool file_read_record(File& file, long record, void* buffer);
int file_write_record(File& file, long record, const void* buffer);
// Text lines ended by CR LF, LF or CR; any bytes (NUL included) are kept.
bool file_read_line(File& file, std::string& line);
// The same lines read a buffer at a time, for long inputs (a batch's): for
// a file that nothing else reads meanwhile.
struct LineBuffer {
    explicit LineBuffer(std::size_t size = 1 << 16) : bytes(size) {}
    std::vector<char> bytes;
    std::size_t at = 0, size = 0;
    bool after_return = false;  // the last line ended at a CR: a LF next is part of its end
};
bool file_read_line(File& file, LineBuffer& buffer, std::string& line);
int file_write_text(File& file, const std::string& text);

// The existing name in the current directory that matches `name` whatever its
// case, or `name` itself when none does.
std::string resolve_file_name(const std::string& name);
bool file_exists(const std::string& name);
int file_delete(const std::string& name);
int file_rename(const std::string& from, const std::string& to);
// Names in the current directory matching a pattern with * and ?, any case, sorted.
std::vector<std::string> file_search(const std::string& pattern);

// Called with the path after every change a file takes for good: a written
// file closed, a rename (the new name), a delete. The browser's storage is
// saved from here; elsewhere nobody listens (null).
void file_set_change_listener(void (*listener)(const std::string& path));

// The directory of the shipped read-only data (fonts, pictures, help, city bank).
void set_data_directory(const std::string& path);
const std::string& data_directory();
// The choice made at start: $KELVORAN_DATA_DIR when set (a relative one
// taken from the directory the program starts in), else
// <executable's directory>/../share/kelvoran when it exists, else the source
// tree's data directory. argv0 is used when the executable cannot be found.
void choose_data_directory(const char* argv0);

// Where a file is looked for when opened in `mode`: the current directory,
// and for reading a bare name also the shipped data ("/cwd/NAME, /data/NAME").
std::string file_places_searched(const std::string& name, FileMode mode);

// The first directory on the way to a file that does not exist ("a/b" for
// "a/b/c.png" when a exists and a/b does not), "" when all of them exist.
std::string missing_directory(const std::string& file_path);

// Maps an errno value to an error code of the table.
int error_code_from_errno(int err);
// The system's text for an error code, for messages on stderr.
std::string file_error_reason(int code);
// Whether standard error goes to a terminal (where a progress line belongs).
bool standard_error_is_terminal();

// Test seam: the next `count` writes fail with `error_code` (0 clears).
void file_inject_write_failure(int error_code, int count = 1);

// Test seam: the k-th write, close (its flush included) or rename from now on
// fails with `error_code` (0 disarms that kind). Clear resets every seam.
enum class FileStep { Write = 0, Close = 1, Rename = 2 };
void file_inject_failure(FileStep step, long k, int error_code);
void file_clear_injected_failures();

// Replacing a file whole, so a failure at any step leaves the old one intact:
// write the new contents into `temp`, then file_replace_commit closes it and
// renames it over `name`. On any failure the temporary file is removed and the
// error code returned. file_replace_open makes the temporary in the file's own
// directory under a fresh name, "<name>.XXXXXX.tmp", created exclusively and
// never through a symbolic link (so nothing planted there is written), with
// the old file's permissions and, where allowed, its group. It refuses with
// 70 an existing file that is read-only (no write permission for us, or none
// at all) and with 75 one that is not a regular file.
int file_replace_open(File& temp, const std::string& name, int record_length = 0);
int file_replace_commit(File& temp, const std::string& name);
void file_replace_abandon(File& temp);
// True when `entry` (a bare name) is a temporary that file_replace_open makes
// for `name`, whatever the case.
bool is_temporary_of(const std::string& entry, const std::string& name);

// FileLock: the advisory lock of a file that several sessions may change. A
// data bank or the city bank is changed under it: take the lock, read the
// file as it is now, write the new one by file_replace_open and
// file_replace_commit, let the lock go. Every file replaced whole
// (DEFAULT.DTA, pictures, snapshots) is written under it too, so every
// temporary of a file is made under the file's lock, and file_lock removes
// any it finds: it was left by a session that was killed while writing.
//
// It is flock on the file itself. A missing file is made empty to be locked
// and removed again at the unlock unless a change was renamed over it
// (FileLock::created tells which). A session that waited while the holder
// renamed a new file over the old one takes the lock again, on the new file.
// file_lock waits at most kFileLockSeconds for another session to let go,
// then fails with kFileInUse. A FileLock lets go at the end of its scope.
// Locks belong to an open file: one process taking the same lock twice
// waits for itself.
constexpr int kFileLockSeconds = 5;
constexpr int kFileInUse = 89;     // error code: another session holds the lock
constexpr int kFileTooLarge = 90;  // error code: larger than its use allows

struct FileLock {
    int fd = -1;
    std::string path;      // the file locked, as found
    bool created = false;  // it did not exist: the lock made it, empty
    unsigned long device = 0, inode = 0;
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();
};
int file_lock(FileLock& lock, const std::string& name);
void file_unlock(FileLock& lock);

// Text read whole or by lines has a cap fitting its use, checked before any
// of it is read. file_open_text opens `name` as FileMode::Input and fails with
// kFileTooLarge when it is longer than `cap` bytes. file_read_capped reads a
// whole file at `path` (no case lookup, no data directory) into `text`; a
// pipe or device is read up to the cap and refused past it. `reason` is the
// failure's text ("Is a directory", "larger than 64 MB").
int file_open_text(File& file, const std::string& name, long cap);
int file_read_capped(const std::string& path, long cap, std::string& text, std::string& reason);
// "64 KB", "16 MB": a cap as messages name it.
std::string size_cap_text(long bytes);
