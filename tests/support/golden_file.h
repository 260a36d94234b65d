#pragma once
// Seeded golden files: text that pins what the rules produce from a fixed seed, kept under a
// test folder's fixtures/. A difference fails the test and shows the first differing lines with
// their numbers. With GAME_REWRITE_FIXTURES=1 in the environment the file is rewritten instead;
// read the change in version control before committing it.
#include <filesystem>
#include <string>

void ExpectMatchesGolden(const std::filesystem::path& file, const std::string& actual);

// The report of the first differences between two texts, line by line (empty when equal).
std::string GoldenDifference(const std::string& expected, const std::string& actual);
