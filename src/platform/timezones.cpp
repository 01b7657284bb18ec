// Offsets through the C library's zone support: TZ is pointed at the zone for
// the length of one question and put back after, which is enough for a
// program with one thread.
#include "platform/timezones.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long days_from_civil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Reading {
    long offset_east;  // seconds
    bool dst;
    std::string abbreviation;
};

Reading read_at(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_gmtoff, tm.tm_isdst > 0, tm.tm_zone ? tm.tm_zone : ""};
}

bool zone_file_exists(const std::string& zone) {
    const char* dir = std::getenv("TZDIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + zone;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Points TZ at a zone while it lives.
class ZoneScope {
public:
    explicit ZoneScope(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", (":" + zone).c_str(), 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace

bool is_zone_name(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '/' || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}

ZoneOffset zone_offset_at(const std::string& zone, int year, int month, int day, float hour) {
    ZoneOffset result;
    if (!is_zone_name(zone) || !zone_file_exists(zone) || month < 1 || month > 12 || day < 1 ||
        day > 31 || !std::isfinite(hour) || year < 1 || year > 9999)
        return result;
    const ZoneScope scope(zone);
    // The local clock reading counted as if it were universal time; the real
    // moment is that minus the offset in force.
    const std::time_t local = static_cast<std::time_t>(
        days_from_civil(year, month, day) * 86400 + std::llround(double(hour) * 3600.0));
    constexpr std::time_t kTwoDays = 2 * 86400;
    const Reading before = read_at(local - kTwoDays);
    // Before the zone's first rule the library falls back on local mean time.
    if (before.abbreviation == "LMT" || read_at(local + kTwoDays).abbreviation == "LMT")
        return result;
    std::set<long> offsets;
    for (std::time_t probe : {local - kTwoDays, local, local + kTwoDays})
        offsets.insert(read_at(probe).offset_east);
    int matches = 0;
    Reading found = before;
    for (long offset : offsets) {
        const Reading at = read_at(local - offset);
        if (at.offset_east == offset) {
            ++matches;
            found = at;
        }
    }
    if (matches == 1) {
        result.kind = LocalTime::Unique;
    } else {
        result.kind = matches == 0 ? LocalTime::Skipped : LocalTime::Repeated;
        found = before;
    }
    result.hours_west = static_cast<float>(-found.offset_east / 3600.0);
    result.summer_time = found.dst;
    result.abbreviation = found.abbreviation;
    return result;
}
