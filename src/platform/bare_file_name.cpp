/*
 * Walks the name once, stepping over double-byte characters as pairs, and refuses it at the first
 * separator, colon or control byte.
 */
#include "platform/bare_file_name.h"

#include "platform/cp932.h"

namespace platform {

bool IsBareFileName(std::string_view name, std::size_t maxBytes, NamePlace place) {
    if (name.size() > maxBytes) return false;
    if (place == NamePlace::Whole && (name.empty() || name == "." || name == "..")) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (SjisPairAt(name, i)) {
            // Skips the trail byte, so a 0x5C there is never tested.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

} // namespace platform
