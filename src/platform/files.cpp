// File services: case-insensitive names, byte, record and line access, and
// failures as the error codes the dialogs know how to show.
#include "platform/files.h"

#include "platform/cp437.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#ifndef KELVORAN_SOURCE_DATA_DIR
// Used only when the build does not define the directory itself.
#define KELVORAN_SOURCE_DATA_DIR "data"
#endif

namespace {

// Where files opened only for reading are looked for when the working directory lacks them. Holds
// the built-in path until choose_data_directory or set_data_directory replaces it.
std::string data_dir = KELVORAN_SOURCE_DATA_DIR;
void (*change_listener)(const std::string& path) = nullptr;

void changed(const std::string& path) {
    // Called after a writable file is closed, and after a delete or a rename has succeeded.
    // Without a listener nothing happens.
    if (change_listener) change_listener(path);
}

// Simulated write failures: the next injected_count writes fail with injected_code. This pair
// works apart from the countdowns below.
int injected_code = 0;
int injected_count = 0;

// The k-th operation of a kind fails (FileStep as index); 0 = none armed.
long step_countdown[3] = {0, 0, 0};
int step_code[3] = {0, 0, 0};

// True when the armed failure of this kind is due now.
bool step_fails(FileStep step, int& code) {
    // A reference, so the decrement below is kept between calls. Armed with 3, two operations pass
    // and the third fails. The countdown then stands at 0, which disarms it, so one arming gives
    // one failure.
    long& left = step_countdown[static_cast<int>(step)];
    if (left <= 0) return false;
    if (--left > 0) return false;
    code = step_code[static_cast<int>(step)];
    return true;
}

// The first failed write of each open file, so that file_close still reports
// it even if the caller did not look at the write's own result.
std::map<const std::FILE*, int> write_errors;

// Update is the one mode that passes both this test and the next.
bool readable(FileMode mode) {
    return mode != FileMode::Output && mode != FileMode::Append;
}
bool writable(FileMode mode) {
    return mode != FileMode::Input && mode != FileMode::ReadOnly;
}

// "dir/name" -> "dir/" and "name"; a bare name has the prefix "".
void split_path(const std::string& path, std::string& prefix, std::string& base) {
    // Only the last slash counts: "a/b/C.DTA" gives "a/b/" and "C.DTA". The prefix keeps its
    // slash, so prefix + base is always the original path. A path that ends in a slash has an
    // empty base, which callers check where it matters.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        prefix.clear();
        base = path;
    } else {
        prefix = path.substr(0, slash + 1);
        base = path.substr(slash + 1);
    }
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entries of a directory ("" is the current one), unsorted.
std::vector<std::string> entries_of(const std::string& prefix) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str());
    // A directory that cannot be opened looks like an empty one, so callers see "nothing found"
    // and not an error.
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

// Sorted by the upper-case name, then by the bytes, so the order does not
// depend on the directory's.
void sort_names(std::vector<std::string>& names) {
    // The second key decides between names that differ only in case: "A.TXT" comes before "a.txt".
    // Without it, which of the two gets opened could change from run to run.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = upper_ascii(a), ub = upper_ascii(b);
        return ua != ub ? ua < ub : a < b;
    });
}

// * matches any run, ? any one character; both sides already upper case.
bool wildcard_match(const std::string& pattern, const std::string& name) {
    // star remembers the latest * and resume the place in the name where its run currently ends.
    // Only the latest star has to be retried, so no recursion is needed.
    std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing. It is tested after the plain match, so a name that
            // itself contains * can match it literally.
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            // On a mismatch the star takes one more character and the rest of the pattern starts
            // over. With "*AB" and "AAB" the first try fails at the second A, the star then takes
            // the first A, and "AB" matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

int note_write_error(File& file, int code) {
    // emplace leaves an existing entry alone, so the first failure stays on record when later
    // writes fail as well.
    write_errors.emplace(file.fp, code);
    return code;
}

// Writes at `offset`, or at the current position when offset is negative.
int write_bytes(File& file, long offset, const void* buffer, std::size_t count) {
    if (!file.fp) return 52;
    // Checked before the injected failures, so a write refused for its mode does not use one up.
    if (!writable(file.mode)) return 54;
    if (injected_count > 0) {
        --injected_count;
        return note_write_error(file, injected_code);
    }
    if (int code = 0; step_fails(FileStep::Write, code)) return note_write_error(file, code);
    // Switching between reading and writing a stream needs a seek between.
    if (std::fseek(file.fp, offset < 0 ? 0 : offset, offset < 0 ? SEEK_CUR : SEEK_SET) != 0) {
        return note_write_error(file, error_code_from_errno(errno));
    }
    // Success here may only mean that the bytes are in the stream's buffer. A full disk can show
    // up as late as the flush in file_close, so a caller has to look at that result too.
    if (count > 0 && std::fwrite(buffer, 1, count, file.fp) != count) {
        return note_write_error(file, error_code_from_errno(errno));
    }
    return 0;
}

}  // namespace

int error_code_from_errno(int err) {
    // Several system errors share a code, so the way back in file_error_reason gives the text of
    // one representative: EROFS comes out as 70 and is then described as EACCES.
    switch (err) {
        case 0:
            return 0;
        case ENOENT:
            return kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return 70;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 61;
        case EEXIST:
            return 58;
        case ENAMETOOLONG:
            return 64;
        case EINVAL:
        case EBADF:
            return 52;
        case EISDIR:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY:
            return 75;
        case ENOTDIR:
        case ELOOP:
            return kPathNotFound;
        case EIO:
            return 57;
        case EXDEV:
            return 74;
        case ENXIO:
        case ENODEV:
            return 68;
        case ENOMEM:
            return 7;
        case EMFILE:
        case ENFILE:
            return 67;  // too many files: no text of its own
        case EOPNOTSUPP:
            return 73;
        default:
            return 75;  // some failure: never reported as success
    }
}

std::string missing_directory(const std::string& file_path) {
    const std::size_t last = file_path.rfind('/');
    // A bare name or a file directly in the root has no directory that could be missing.
    if (last == std::string::npos || last == 0) return "";
    // Goes through the parent directories from the outermost in, starting at 1 to pass over a
    // leading slash. For "a/b/c.dta" it tests "a" and then "a/b", and the first missing one is the
    // answer.
    for (std::size_t slash = file_path.find('/', 1); slash != std::string::npos && slash <= last;
         slash = file_path.find('/', slash + 1)) {
        const std::string directory = file_path.substr(0, slash);
        struct stat st;
        // Only ENOENT counts. A directory that exists but may not be entered is not reported as
        // missing.
        if (::stat(directory.c_str(), &st) != 0 && errno == ENOENT) return directory;
    }
    return "";
}

std::string file_error_reason(int code) {
    struct Reason {
        int code, err;
    };
    // The errno each code stands for, so the text is the system's own.
    static const Reason reasons[] = {
        {53, ENOENT}, {70, EACCES}, {61, ENOSPC}, {58, EEXIST}, {64, ENAMETOOLONG},
        {52, EINVAL}, {76, ENOTDIR}, {57, EIO}, {74, EXDEV}, {68, ENODEV},
        {7, ENOMEM}, {67, EMFILE}, {73, EOPNOTSUPP},
    };
    // Code 75 has no row, because it gathers several different errors; it gets the general text
    // with its number.
    for (const Reason& r : reasons)
        if (r.code == code) return std::strerror(r.err);
    return "path/file access error (" + std::to_string(code) + ")";
}

std::string resolve_file_name(const std::string& name) {
    if (name.empty()) return name;
    struct stat st;
    // lstat does not follow links, so a link whose target is missing still counts as an exact
    // match.
    if (::lstat(name.c_str(), &st) == 0) return name;  // the exact name wins
    std::string prefix, base;
    split_path(name, prefix, base);
    // A path ending in a slash names no file to look for.
    if (base.empty()) return name;
    std::vector<std::string> candidates;
    // Only the last part of the path is matched without regard to case; the directories must be
    // spelled exactly.
    const std::string wanted = upper_ascii(base);
    for (const std::string& entry : entries_of(prefix)) {
        if (upper_ascii(entry) == wanted) candidates.push_back(entry);
    }
    // With no match the name comes back as given, so a file about to be created gets the caller's
    // spelling, and an open for reading fails with its usual error.
    if (candidates.empty()) return name;
    sort_names(candidates);
    return prefix + candidates.front();
}

namespace {

// Opens without blocking (a FIFO would wait for a writer for ever) and keeps
// only regular files; a file written and never read may also be a device
// (/dev/null, /dev/full). Returns an error code of the table.
int open_stream(const std::string& path, FileMode mode, bool create, std::FILE*& fp) {
    // Both tables are indexed by the number of the mode, so their rows must stay in the order of
    // the FileMode values. A new mode needs an entry in each.
    static const int flags[] = {O_RDONLY, O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC,
                                O_WRONLY | O_CREAT | O_APPEND, O_RDWR};
    static const char* const how[] = {"rb", "rb", "wb", "ab", "r+b"};
    const int index = static_cast<int>(mode);
    const int fd = ::open(path.c_str(), flags[index] | (create ? O_CREAT : 0) | O_NONBLOCK | O_CLOEXEC,
                          0666);
    if (fd < 0) return error_code_from_errno(errno);
    struct stat st;
    // Tested on the open descriptor and not on the path, so the answer holds for the very file
    // that was opened, even if the name has changed hands since.
    const bool write_only = mode == FileMode::Output || mode == FileMode::Append;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (write_only && S_ISCHR(st.st_mode)))) {
        ::close(fd);
        return 75;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fp = ::fdopen(fd, how[index]);
    if (!fp) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return error_code_from_errno(err);
    }
    return 0;
}

}  // namespace

int file_open(File& file, const std::string& name, FileMode mode, int record_length) {
    if (file.fp) return 55;
    if (name.empty()) return 64;
    if (record_length < 0) return 59;
    std::string path = resolve_file_name(name);
    std::FILE* fp = nullptr;
    int code = open_stream(path, mode, false, fp);
    // Update does not create at once: only when the plain open finds nothing is it tried again
    // with O_CREAT. The other modes never ask for this, as Output and Append carry O_CREAT in
    // their own flags.
    if (code == kFileNotFound && mode == FileMode::Update) code = open_stream(path, mode, true, fp);
    // The shipped data is a fallback for bare names opened only for reading. A name with a
    // directory means that place alone, and a writable mode never lands in the data directory by
    // this route.
    if (code == kFileNotFound && !writable(mode) && name.find('/') == std::string::npos && !data_dir.empty()) {
        const std::string shipped = resolve_file_name(data_dir + "/" + name);
        // If the shipped file cannot be opened either, code still holds the error of the first
        // attempt, and that one is reported.
        if (open_stream(shipped, mode, false, fp) == 0) {
            path = shipped;
            code = 0;
        }
    }
    if (code != 0) return code;
    // The File is filled in only after everything has succeeded, so a failed open leaves it
    // closed. The path kept is the one really opened, which may be the shipped file.
    file.fp = fp;
    file.path = path;
    file.record_length = record_length;
    file.mode = mode;
    return 0;
}

int file_close(File& file) {
    // Closing a file that is not open is no error, so cleanup code may call this freely.
    if (!file.fp) return 0;
    int code = 0;
    const auto pending = write_errors.find(file.fp);
    if (pending != write_errors.end()) {
        code = pending->second;
        // The entry has to go now: the C library may give the same address to the next stream,
        // which would then inherit this failure.
        write_errors.erase(pending);
    }
    // step_fails stands before the test of code on purpose, so this close is counted even when an
    // earlier error is already being reported. As in the steps below, the first failure is the one
    // returned.
    if (int injected = 0; step_fails(FileStep::Close, injected) && code == 0) code = injected;
    if (std::fflush(file.fp) != 0 && code == 0) code = error_code_from_errno(errno);
    // Some file systems only report a full disk when the data is forced out.
    if (writable(file.mode) && ::fsync(::fileno(file.fp)) != 0 && code == 0 && errno != EINVAL) {
        code = error_code_from_errno(errno);
    }
    if (std::fclose(file.fp) != 0 && code == 0) code = error_code_from_errno(errno);
    // fclose ends the stream even when it fails, so the pointer is dropped in either case and must
    // not be closed again.
    file.fp = nullptr;
    // The listener is told after a failed close too, since part of the data may have reached the
    // file.
    if (writable(file.mode)) changed(file.path);
    return code;
}

long file_length(const File& file) {
    if (!file.fp) return 0;
    // Bytes still in the stream's buffer are not part of the size fstat sees.
    if (writable(file.mode)) std::fflush(file.fp);
    struct stat st;
    if (::fstat(::fileno(file.fp), &st) != 0) return 0;
    return static_cast<long>(st.st_size);
}

long file_record_count(const File& file) {
    if (file.record_length <= 0) return 0;
    // Rounds to the nearest whole record. With records of 100 bytes, 250 bytes count as 3 records
    // and 249 as 2, so a cut record at the end counts once at least half of it is there.
    return (file_length(file) + file.record_length / 2) / file.record_length;
}

std::size_t file_read_at(File& file, long offset, void* buffer, std::size_t count) {
    // Failures and end of file both show as a short count; there is no error code for reads.
    if (!file.fp || !readable(file.mode) || offset < 0) return 0;
    if (std::fseek(file.fp, offset, SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, count, file.fp);
}

int file_write_at(File& file, long offset, const void* buffer, std::size_t count) {
    // Refused here because write_bytes takes a negative offset to mean the current position.
    if (offset < 0) return 5;
    return write_bytes(file, offset, buffer, count);
}

bool file_read_record(File& file, long record, void* buffer) {
    const int length = file.record_length;
    // Records are numbered from 1, so record 3 of 128 bytes starts at 256. The last test keeps the
    // multiplication below from overflowing.
    if (length <= 0 || record < 1 || record > LONG_MAX / length) return false;
    const std::size_t got =
        file_read_at(file, (record - 1) * length, buffer, static_cast<std::size_t>(length));
    // Nothing read means the record lies past the end, and the caller's buffer is then left
    // untouched.
    if (got == 0) return false;
    // A record cut short at the end of the file reads as if padded with zeros.
    std::memset(static_cast<char*>(buffer) + got, 0, static_cast<std::size_t>(length) - got);
    return true;
}

int file_write_record(File& file, long record, const void* buffer) {
    const int length = file.record_length;
    if (length <= 0) return 59;
    if (record < 1 || record > LONG_MAX / length) return 5;
    return write_bytes(file, (record - 1) * length, buffer, static_cast<std::size_t>(length));
}

bool file_read_line(File& file, std::string& line) {
    line.clear();
    if (!file.fp || !readable(file.mode)) return false;
    // A stream open for both needs a seek between a write and the read after it; this one moves
    // nowhere.
    if (file.mode == FileMode::Update) std::fseek(file.fp, 0, SEEK_CUR);
    int c = std::getc(file.fp);
    // Only an end of file before the first character gives false. A last line without a line end
    // is still returned, and an empty line is true with an empty string.
    if (c == EOF) return false;
    while (c != EOF && c != '\n' && c != '\r') {
        line += static_cast<char>(c);
        c = std::getc(file.fp);
    }
    if (c == '\r') {
        // Looks one character ahead so that "\r\n" ends one line and not two. After a lone "\r"
        // the character belongs to the next line and is put back.
        const int next = std::getc(file.fp);
        if (next != '\n' && next != EOF) std::ungetc(next, file.fp);
    }
    return true;
}

bool file_read_line(File& file, LineBuffer& buffer, std::string& line) {
    line.clear();
    // This form reads ahead, so the stream's own position is usually beyond the line returned. Use
    // the same LineBuffer until the end, and do not mix in other reads of the file. An empty
    // buffer could never be filled and is refused.
    if (!file.fp || !readable(file.mode) || buffer.bytes.empty()) return false;
    for (bool started = false;;) {
        if (buffer.at == buffer.size) {
            buffer.at = 0;
            buffer.size = std::fread(buffer.bytes.data(), 1, buffer.bytes.size(), file.fp);
            // At the end of the file, started tells an unfinished last line, which is returned,
            // from no line at all.
            if (buffer.size == 0) return started;
        }
        const char* const begin = buffer.bytes.data() + buffer.at;
        const char* const end = buffer.bytes.data() + buffer.size;
        // The "\n" of a "\r\n" pair may be the first byte of the next buffer, so it is skipped at
        // the start of the next call and not looked for at once. started is still false then, so a
        // file ending in "\r\n" does not give an extra empty line.
        if (buffer.after_return) {
            buffer.after_return = false;
            if (*begin == '\n') {
                ++buffer.at;
                // Back to the top, because that "\n" may have been the last byte in the buffer.
                continue;
            }
        }
        started = true;
        const void* const feed = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
        // The search for "\r" covers only the bytes before the "\n", so stop ends at whichever
        // comes first.
        const char* stop = feed ? static_cast<const char*>(feed) : end;
        if (const void* const cr = std::memchr(begin, '\r', static_cast<std::size_t>(stop - begin)))
            stop = static_cast<const char*>(cr);
        line.append(begin, stop);
        buffer.at = static_cast<std::size_t>(stop - buffer.bytes.data());
        if (stop == end) continue;  // the line goes on in the next buffer
        // stop points at a line end here. For "A\r\nB" the first call returns "A" and sets this
        // flag; the second passes over the "\n" and returns "B".
        buffer.after_return = *stop == '\r';
        ++buffer.at;
        return true;
    }
}

int file_write_text(File& file, const std::string& text) {
    // The -1 selects the current position, so successive calls write one after another.
    return write_bytes(file, -1, text.data(), text.size());
}

bool file_exists(const std::string& name) {
    if (name.empty()) return false;
    const std::string path = resolve_file_name(name);
    struct stat st;
    // Anything but a directory counts, devices included. The data directory is not searched, so
    // false does not mean that an open for reading must fail.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int file_delete(const std::string& name) {
    if (name.empty()) return 64;
    const std::string path = resolve_file_name(name);
    if (::unlink(path.c_str()) != 0) return error_code_from_errno(errno);
    changed(path);
    return 0;
}

int file_rename(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return 64;
    if (int code = 0; step_fails(FileStep::Rename, code)) return code;
    // An existing target is replaced (under its own spelling, so no second
    // file differing only in case appears).
    const std::string target = resolve_file_name(to);
    // rename puts the new file in place in one step, so other programs see either the old contents
    // or the new. It works only within one file system; otherwise EXDEV comes back as code 74.
    if (std::rename(resolve_file_name(from).c_str(), target.c_str()) != 0) {
        return error_code_from_errno(errno);
    }
    // Only the new name is announced, not the one that has disappeared.
    changed(target);
    return 0;
}

std::vector<std::string> file_search(const std::string& pattern) {
    std::string prefix, base;
    // Wildcards work only in the last part. The directory is taken literally, and the names
    // returned come without it.
    split_path(pattern, prefix, base);
    const std::string wanted = upper_ascii(base);
    // As on DOS, "NAME.*" also finds "NAME" without an extension.
    const bool any_extension =
        wanted.size() >= 2 && wanted.compare(wanted.size() - 2, 2, ".*") == 0;
    std::vector<std::string> names;
    for (const std::string& entry : entries_of(prefix)) {
        // A name without a dot is tried a second time with one added: "NAME" becomes "NAME.",
        // which "NAME.*" matches.
        const std::string name = upper_ascii(entry);
        const bool match =
            wildcard_match(wanted, name) || (any_extension && name.find('.') == std::string::npos &&
                                             wildcard_match(wanted, name + "."));
        if (match && is_regular(prefix + entry)) names.push_back(entry);
    }
    sort_names(names);
    return names;
}

void file_set_change_listener(void (*listener)(const std::string& path)) {
    // There is one listener at a time; a null pointer turns the calls off.
    change_listener = listener;
}

void set_data_directory(const std::string& path) {
    // An empty path switches off the fallback to shipped files.
    data_dir = path;
}

const std::string& data_directory() {
    return data_dir;
}

void choose_data_directory(const char* argv0) {
    // The order is the environment variable, then the directory installed beside the program, then
    // the path built in. The variable is taken without checking that the directory exists.
    const char* env = std::getenv("KELVORAN_DATA_DIR");
    if (env && *env) {
        // Resolved now: --workdir changes the directory afterwards.
        std::string path = env;
        char buffer[PATH_MAX];
        if (path[0] != '/' && ::getcwd(buffer, sizeof buffer))
            path = std::string(buffer) + "/" + path;
        set_data_directory(path);
        return;
    }
    std::string executable;
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        // readlink writes no terminating zero, so the length it returned has to be used.
        executable.assign(buffer, static_cast<std::size_t>(n));
    } else if (argv0 && std::strchr(argv0, '/')) {
        // argv0 helps only if it contains a slash. A bare command name was found through PATH, and
        // realpath would look for it in the current directory.
        if (char* real = ::realpath(argv0, nullptr)) {
            executable = real;
            std::free(real);
        }
    }
    if (!executable.empty()) {
        // A program at /usr/bin/kelvoran looks in /usr/bin/../share/kelvoran.
        const std::string installed =
            executable.substr(0, executable.rfind('/')) + "/../share/kelvoran";
        if (is_directory(installed)) {
            set_data_directory(installed);
            return;
        }
    }
    set_data_directory(KELVORAN_SOURCE_DATA_DIR);
}

void file_inject_write_failure(int error_code, int count) {
    injected_code = error_code;
    injected_count = error_code == 0 ? 0 : count;
}

void file_inject_failure(FileStep step, long k, int error_code) {
    // k counts from this call, so 1 makes the very next operation fail. Each kind has one slot,
    // and arming it again replaces what was there.
    step_countdown[static_cast<int>(step)] = error_code == 0 ? 0 : k;
    step_code[static_cast<int>(step)] = error_code;
}

void file_clear_injected_failures() {
    file_inject_write_failure(0);
    for (int i = 0; i < 3; ++i) step_countdown[i] = step_code[i] = 0;
}

namespace {

// Six letters or digits, fresh for each temporary: two sessions never pick
// the same name, and none can be guessed ahead to plant a link.
std::string random_part() {
    static std::random_device device;
    // Static, so it is seeded once, at the first call, and then carries on. The process number is
    // mixed in as well.
    static std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                                     static_cast<std::uint64_t>(::getpid()));
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string part;
    // The - 1 leaves out the string's terminating zero, so the index stays among the 62
    // characters.
    for (int i = 0; i < 6; ++i) part += letters[generator() % (sizeof letters - 1)];
    return part;
}

bool temporary_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A file no one may write: no write permission for us, or none at all (which
// even the superuser is taken to mean).
bool read_only(const std::string& path, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

bool is_temporary_of(const std::string& entry, const std::string& name) {
    std::string prefix, base;
    split_path(name, prefix, base);
    // A temporary is the name, a dot, six characters and ".tmp". For "DEFAULT.DTA" that is 12 + 6
    // + 4 = 22 characters. The whole shape is checked because file_lock deletes what matches. It
    // has to stay in step with the name built in file_replace_open.
    const std::size_t head = base.size() + 1, random = 6;
    if (base.empty() || entry.size() != head + random + 4) return false;
    if (upper_ascii(entry.substr(0, head)) != upper_ascii(base + ".")) return false;
    if (upper_ascii(entry.substr(head + random)) != ".TMP") return false;
    return std::all_of(entry.begin() + static_cast<long>(head),
                       entry.begin() + static_cast<long>(head + random), temporary_character);
}

int file_replace_open(File& temp, const std::string& name, int record_length) {
    if (temp.fp) return 55;
    if (name.empty()) return 64;
    // Replacing a file goes in three steps: this call opens a temporary beside it, the caller
    // writes to that, and then file_replace_commit or file_replace_abandon ends it. Until the
    // commit the old file is untouched.
    const std::string target = resolve_file_name(name);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return 75;
    // Has to be asked here, because rename needs write permission only for the directory and would
    // replace a write-protected file without complaint.
    if (exists && read_only(target, old)) return 70;
    std::string prefix, base;
    split_path(target, prefix, base);
    // Never more open than the old file, even before fchmod gives its mode.
    const mode_t mode = exists ? (old.st_mode & 0666) : 0666;
    for (int attempt = 0;; ++attempt) {
        // In the target's own directory, so that the later rename stays within one file system.
        const std::string path = prefix + base + "." + random_part() + ".tmp";
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            // O_EXCL makes the open fail if the name is taken, and a new random part is then
            // tried, at most 101 times in all. Other errors end the attempt at once.
            if (errno == EEXIST && attempt < 100) continue;
            return error_code_from_errno(errno);
        }
        if (exists) {
            // The group first: a change of group may clear bits the mode sets.
            // Outside the old file's group the file keeps ours.
            if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
            // Needed although open was given a mode, since the process's umask may have removed
            // bits from it. A failure here is let pass: the file then keeps the narrower rights.
            if (::fchmod(fd, old.st_mode & 07777) != 0) errno = 0;
        }
        std::FILE* fp = ::fdopen(fd, "wb");
        if (!fp) {
            const int err = errno;
            ::close(fd);
            ::unlink(path.c_str());
            return error_code_from_errno(err);
        }
        temp.fp = fp;
        temp.path = path;
        temp.record_length = record_length;
        temp.mode = FileMode::Output;
        return 0;
    }
}

int file_replace_commit(File& temp, const std::string& name) {
    const std::string temp_path = temp.path;
    // Closing comes first because it forces the data to disk and reports any write that failed.
    // Only a complete file may take the old one's place.
    int code = file_close(temp);
    if (code == 0) code = file_rename(temp_path, name);
    // After any failure the temporary is removed and the old file stays as it was.
    if (code != 0) ::unlink(temp_path.c_str());
    return code;
}

void file_replace_abandon(File& temp) {
    const std::string temp_path = temp.path;
    file_close(temp);
    // The path is empty if the temporary was never opened, and then there is nothing to remove.
    if (!temp_path.empty()) ::unlink(temp_path.c_str());
}

std::string file_places_searched(const std::string& name, FileMode mode) {
    auto absolute = [](const std::string& path) {
        if (!path.empty() && path[0] == '/') return path;
        char buffer[PATH_MAX];
        return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) + "/" + path : path;
    };
    // Lists the same places in the same order as file_open tries them, so the two must be changed
    // together.
    std::string places = absolute(resolve_file_name(name));
    if (!writable(mode) && name.find('/') == std::string::npos && !data_dir.empty())
        places += ", " + absolute(resolve_file_name(data_dir + "/" + name));
    return places;
}

FileLock::~FileLock() {
    file_unlock(*this);
}

namespace {

// Opens the file itself to lock it; a missing one is made, empty.
int open_for_lock(const std::string& path, int& fd, bool& created) {
    // Gives 0 for success, a positive code for an error, and -1 when the caller should start
    // again.
    created = false;
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    // A file we may only read still locks (and is then refused as read-only).
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        // With O_EXCL only one of several sessions can make the file, so created is true for that
        // one alone. It decides later who may delete the empty file.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) return -1;  // made by another session: again
    }
    if (fd < 0) return error_code_from_errno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return 75;
    }
    return 0;
}

}  // namespace

int file_lock(FileLock& lock, const std::string& name) {
    if (lock.fd >= 0) return 55;
    if (name.empty()) return 64;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kFileLockSeconds);
    auto waited_too_long = [&] { return std::chrono::steady_clock::now() >= deadline; };
    for (;;) {
        // The name is resolved again on each round, as the file may have been made, removed or
        // replaced in the meantime.
        const std::string path = resolve_file_name(name);
        int fd = -1;
        bool created = false;
        const int code = open_for_lock(path, fd, created);
        if (code > 0) return code;
        if (code < 0) {
            if (waited_too_long()) return kFileInUse;
            continue;
        }
        // Asks without blocking and tries again every 2 milliseconds, since a blocking flock could
        // not keep to the deadline.
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if ((err != EWOULDBLOCK && err != EINTR) || waited_too_long()) {
                ::close(fd);
                // A file this call made must not be left behind when the lock is not obtained.
                if (created) ::unlink(path.c_str());
                return err == EWOULDBLOCK ? kFileInUse : error_code_from_errno(err);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The holder we waited for may have renamed a new file over this one,
        // or removed it: then the lock is on the wrong file.
        struct stat held, now;
        ::fstat(fd, &held);
        // Compares the file that is locked with the one the name leads to now. If another session
        // committed a replacement while this one waited, the inode differs, and the lock would
        // guard a file no longer reachable by that name. Then everything starts over.
        if (::stat(path.c_str(), &now) != 0 || now.st_ino != held.st_ino ||
            now.st_dev != held.st_dev) {
            ::close(fd);
            if (waited_too_long()) return kFileInUse;
            continue;
        }
        // The descriptor stays open for as long as the lock is wanted, because closing it releases
        // the lock.
        lock.fd = fd;
        lock.path = path;
        lock.created = created;
        lock.device = held.st_dev;
        lock.inode = held.st_ino;
        break;
    }
    std::string prefix, base;
    split_path(lock.path, prefix, base);
    // With the lock held, no other session that uses it can be in the middle of a replacement, so
    // matching temporaries are leftovers of one that was broken off.
    for (const std::string& entry : entries_of(prefix))
        if (is_temporary_of(entry, base)) ::unlink((prefix + entry).c_str());
    return 0;
}

void file_unlock(FileLock& lock) {
    if (lock.fd < 0) return;
    // The empty file made to be locked goes unless a change was written.
    struct stat st;
    // The file is removed only if it is the very one that was created and is still empty. After a
    // commit the name leads to another inode, and the file stays. This comes before the close,
    // while the lock still keeps other sessions out.
    if (lock.created && ::stat(lock.path.c_str(), &st) == 0 && st.st_ino == lock.inode &&
        st.st_dev == lock.device && st.st_size == 0)
        ::unlink(lock.path.c_str());
    ::close(lock.fd);  // lets go of the flock with it
    // Makes a second call do nothing, so unlocking by hand and then running the destructor is
    // fine.
    lock.fd = -1;
}

int file_open_text(File& file, const std::string& name, long cap) {
    if (int code = file_open(file, name, FileMode::Input)) return code;
    // A file of exactly cap bytes is accepted. One that is too large is closed again, so on any
    // error the caller has nothing to close.
    if (file_length(file) > cap) {
        file_close(file);
        return kFileTooLarge;
    }
    return 0;
}

int file_read_capped(const std::string& path, long cap, std::string& text, std::string& reason) {
    text.clear();
    int err = 0, code = 0;
    // The path is used exactly as given, without matching case or looking in the data directory.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        err = errno;
    } else if (S_ISREG(st.st_mode) && st.st_size > cap) {
        code = kFileTooLarge;
    }
    // A pipe or device has no length to check first: it is read up to the cap.
    char buffer[65536];
    while (err == 0 && code == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is no error and is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
        } else if (n == 0) {
            break;
        } else if (static_cast<long>(text.size()) + n > cap) {
            // Tested before appending, so text never grows past the cap, even if the file has
            // grown since its length was checked.
            code = kFileTooLarge;
        } else {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (fd >= 0) ::close(fd);
    if (err != 0) code = error_code_from_errno(err);
    // On failure no partial text is handed out.
    if (code != 0) text.clear();
    reason = err != 0 ? std::strerror(err) : code != 0 ? "larger than " + size_cap_text(cap) : "";
    return code;
}

std::string size_cap_text(long bytes) {
    // A unit is used only when it divides evenly, so the figure shown is exact: 2097152 gives "2
    // MB", 3072 gives "3 KB" and 1536 gives "1536 bytes".
    if (bytes >= (1L << 20) && bytes % (1L << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

bool standard_error_is_terminal() {
    return isatty(STDERR_FILENO) != 0;
}
