/*
 * Checks produced text against a stored file, or overwrites the file when the environment asks.
 * ExpectMatchesGolden reads the whole file and hands both texts to GoldenDifference, which splits
 * them into lines and builds a report; a report that is not empty becomes a non-fatal failure, so
 * the test runs on.
 */
#include "support/golden_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kShownDifferences = 6;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool RewriteAsked() {
    const char* v = std::getenv("GAME_REWRITE_FIXTURES");
    return v && std::string_view(v) == "1";
}

} // namespace

std::string GoldenDifference(const std::string& expected, const std::string& actual) {
    // Lines are paired by index and not realigned, so one inserted line can make those after it
    // differ too; the cap keeps such a report short.
    const std::vector<std::string> want = Lines(expected), got = Lines(actual);
    std::ostringstream out;
    std::size_t shown = 0;
    std::string section; // the last "==" heading above, which says where a line belongs
    const std::size_t n = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < n && shown < kShownDifferences; ++i) {
        const std::string* w = i < want.size() ? &want[i] : nullptr;
        const std::string* g = i < got.size() ? &got[i] : nullptr;
        if (w && w->starts_with("==")) section = *w;
        if (w && g && *w == *g) continue;
        // A differing line that is itself the expected heading goes without the suffix, which
        // would only repeat it.
        const bool underSection = !section.empty() && !(w && *w == section);
        out << "line " << i + 1 << (underSection ? " (" + section + ")" : "") << ":\n";
        out << "  - " << (w ? *w : "(no line)") << "\n";
        out << "  + " << (g ? *g : "(no line)") << "\n";
        ++shown;
    }
    // Given even when the loop stopped at the cap, so a change of length still shows.
    if (want.size() != got.size())
        out << want.size() << " lines expected, " << got.size() << " produced\n";
    return out.str();
}

void ExpectMatchesGolden(const std::filesystem::path& file, const std::string& actual) {
    if (RewriteAsked()) {
        // An output stream creates no folders, so a new fixture's folder must exist first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << actual;
        std::printf("rewrote %s\n", file.c_str());
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << file << " is missing; GAME_REWRITE_FIXTURES=1 writes it";
        return;
    }
    const std::string expected((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    const std::string difference = GoldenDifference(expected, actual);
    if (!difference.empty())
        ADD_FAILURE() << file << " differs from what the rules produce (- expected, + now):\n"
                      << difference
                      << "Explain the change, then rewrite with GAME_REWRITE_FIXTURES=1.";
}
