#pragma once
// Where a place name may be set on two lines: only between its words, so that "イギリス海峡"
// stands as "イギリス" over "海峡" and a single word such as "ミュンヘン" is never cut.
#include <string>
#include <vector>

namespace makedata {

// The name (Shift-JIS) cut at its word break into two lines; empty when it is one word, or too
// short to want two lines.
std::vector<std::string> NameOnTwoLines(const std::string& sjis);

} // namespace makedata
