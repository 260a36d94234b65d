#pragma once
// Where a place name may be set on two lines: only between its words, so that "イギリス海峡"
// stands as "イギリス" over "海峡" and a single word such as "ミュンヘン" is never cut.
#include <cstddef>
#include <string>
#include <vector>

namespace makedata {

// Where each character of a Shift-JIS text begins.
std::vector<std::size_t> CharStarts(const std::string& sjis);

// The name (Shift-JIS) cut at its word break into two lines; empty when it is one word, or too
// short to want two lines.
std::vector<std::string> NameOnTwoLines(const std::string& sjis);

} // namespace makedata
