#include <string>
#include "host/system/system.h"

namespace host {

// Only links a player would expect a game's "visit us" line to open.
bool IsOpenableUrl(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "mailto:"};
    for (const char* scheme : schemes) {
        const std::string prefix(scheme);
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) {
            for (char c : url) {
                if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace host
