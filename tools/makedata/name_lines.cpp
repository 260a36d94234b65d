#include "name_lines.h"

#include "platform/cp932.h"

#include <array>

namespace makedata {

std::vector<std::size_t> CharStarts(const std::string& sjis) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        starts.push_back(i);
        if (platform::IsSjisLeadByte(static_cast<unsigned char>(sjis[i]))) ++i;
    }
    return starts;
}

namespace {

using platform::operator""_sj;

// Katakana (with the long-vowel mark) against everything else: where a foreign name meets a
// word written in kanji ("イギリス" + "海峡").
bool IsKatakana(const std::string& sjis, std::size_t at) {
    const auto lead = static_cast<unsigned char>(sjis[at]);
    if (lead != 0x83 && lead != 0x81) return lead >= 0xA6 && lead <= 0xDF; // half-width kana
    const auto trail = static_cast<unsigned char>(sjis[at + 1]);
    return lead == 0x83 ? trail <= 0x96 : trail == 0x5B;
}

} // namespace

std::vector<std::string> NameOnTwoLines(const std::string& sjis) {
    const std::vector<std::size_t> starts = CharStarts(sjis);
    // A name of three characters or less stays on one line.
    if (starts.size() < 4) return {};
    // The two-character words that end a name of a sea or of a part of one: "…海峡", "…西部".
    static const std::array<std::string, 8> endings = {"海峡"_sj, "海域"_sj, "諸島"_sj, "北部"_sj,
                                                       "中部"_sj, "西部"_sj, "東部"_sj, "南部"_sj};
    const std::size_t last2 = starts[starts.size() - 2];
    for (const std::string& end : endings)
        if (sjis.compare(last2, std::string::npos, end) == 0)
            return {sjis.substr(0, last2), sjis.substr(last2)};
    // Otherwise the one place where katakana gives way to kanji or back ("ノルウェー" + "海").
    std::size_t cut = 0;
    for (std::size_t k = 1; k < starts.size(); ++k)
        if (IsKatakana(sjis, starts[k]) != IsKatakana(sjis, starts[k - 1])) {
            if (cut) return {};
            cut = starts[k];
        }
    if (!cut) return {};
    return {sjis.substr(0, cut), sjis.substr(cut)};
}

} // namespace makedata
