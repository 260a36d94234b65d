#pragma once
// Splits one table line into columns at ",", as the platform list's delimited text did: a blank
// or control byte also ends an unquoted column, a column in double quotes keeps its blanks and
// commas ("" inside stands for one quote), a trailing comma gives a final empty column and an
// empty line gives none.
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitCsvRow(std::string_view line);
