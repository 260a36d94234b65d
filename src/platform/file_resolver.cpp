/*
 * Turns stored CP932 names into real paths, one component at a time. SplitStoredName cuts the raw
 * bytes into checked components; both resolvers then start at GameRoot, convert each component to
 * UTF-8 and let FindEntry choose the directory entry to step into. ResolveExisting gives up at the
 * first component without a match, while ResolveForWrite creates missing folders and lets the last
 * component be new. The root is the shared state and is read afresh for each lookup, so
 * SetGameRoot affects the next call but not paths already handed out.
 */
#include "platform/file_resolver.h"

#include "platform/cp932.h"
#include "platform/log.h"

#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

fs::path& RootStorage() {
    static fs::path root;
    return root;
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes outside A to Z must match exactly, so letters beyond ASCII that differ in case count as
// different names.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// The entry of dir whose name equals utf8Name ignoring ASCII case; the exact spelling first.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& utf8Name) {
    std::error_code ec;
    fs::path exact = dir / utf8Name;
    if (fs::exists(exact, ec)) return exact;
    // Directory order is unspecified, so when two entries differ only in case and neither is the
    // exact spelling, either may win. A folder that cannot be read sets ec and ends as no match.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsIgnoringAsciiCase(it->path().filename().string(), utf8Name)) return it->path();
    }
    return std::nullopt;
}

void Refuse(const std::string& sjisName, const char* why) {
    Log("File name refused (" + std::string(why) + "): " + sjisName);
}

} // namespace

void SetGameRoot(const fs::path& root) {
    RootStorage() = root;
}

fs::path GameRoot() {
    if (RootStorage().empty()) return fs::current_path();
    return RootStorage();
}

std::optional<std::vector<std::string>> SplitStoredName(const std::string& sjisName) {
    if (sjisName.empty()) {
        Refuse(sjisName, "empty");
        return std::nullopt;
    }
    if (sjisName[0] == '\\' || sjisName[0] == '/') {
        Refuse(sjisName, "absolute");
        return std::nullopt;
    }
    if (sjisName.size() >= 2 && sjisName[1] == ':') {
        Refuse(sjisName, "drive");
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < sjisName.size(); ++i) {
        const auto b = static_cast<unsigned char>(sjisName[i]);
        // A pair is taken whole before the separator test: 83 5C is one character whose second
        // byte equals a backslash, and testing bytes singly would cut the name there.
        if (SjisPairAt(sjisName, i)) {
            current.push_back(sjisName[i]);
            current.push_back(sjisName[++i]);
            continue;
        }
        if (b == '\\' || b == '/') {
            // Empty runs are dropped, so doubled and trailing separators do no harm to the split.
            if (!current.empty()) parts.push_back(current);
            current.clear();
            continue;
        }
        if (b == 0) {
            Refuse(sjisName, "zero byte");
            return std::nullopt;
        }
        current.push_back(sjisName[i]);
    }
    if (!current.empty()) parts.push_back(current);
    std::vector<std::string> kept;
    for (const auto& p : parts) {
        if (p == ".") continue;
        // Refused even where the result would stay inside the root, as in "a\..\b".
        if (p == "..") {
            Refuse(sjisName, "parent folder");
            return std::nullopt;
        }
        kept.push_back(p);
    }
    // A name such as ".\" would otherwise denote the root itself. A returned list therefore has at
    // least one element, which ResolveForWrite relies on when it takes back().
    if (kept.empty()) {
        Refuse(sjisName, "empty");
        return std::nullopt;
    }
    return kept;
}

std::optional<fs::path> ResolveExisting(const std::string& sjisName) {
    auto parts = SplitStoredName(sjisName);
    if (!parts) return std::nullopt;
    fs::path at = GameRoot();
    for (const auto& part : *parts) {
        auto next = FindEntry(at, SjisToUtf8(part));
        if (!next) return std::nullopt;
        at = *next;
    }
    return at;
}

std::optional<fs::path> ResolveForWrite(const std::string& sjisName) {
    auto parts = SplitStoredName(sjisName);
    if (!parts) return std::nullopt;
    fs::path at = GameRoot();
    for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
        const std::string folder = SjisToUtf8((*parts)[i]);
        if (auto next = FindEntry(at, folder)) {
            at = *next;
            continue;
        }
        // A folder that was deleted (the "Save" folder, say) is made again, so writes go on.
        std::error_code ec;
        at /= folder;
        // create_directory also returns false, without an error, for a folder that already exists,
        // so only ec tells a real failure. One level is enough because the parents were matched or
        // made in earlier rounds.
        if (!fs::create_directory(at, ec) && ec) {
            Log("Folder " + at.string() + " cannot be created: " + ec.message());
            return std::nullopt;
        }
        Log("Folder " + at.string() + " was missing and is created");
    }
    const std::string last = SjisToUtf8(parts->back());
    auto existing = FindEntry(at, last);
    return existing ? *existing : at / last;
}

bool StoredFileExists(const std::string& sjisName) {
    auto p = ResolveExisting(sjisName);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

} // namespace platform
