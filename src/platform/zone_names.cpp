// Zone names as tzdata writes them, in every build (with or without the
// zone database).
#include "platform/timezones.h"

bool is_zone_name(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '/' ||
        name.find("..") != std::string::npos || name == "localtime")
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}
