#pragma once
// The file-system boundary. The game builds its file names as Windows names (CP932 bytes,
// "\" as separator, any letter case); this resolver turns them into real paths under the game
// folder. Names that come from data are never allowed out of that folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The game folder that every stored name is relative to (the working directory unless set).
void SetGameRoot(const std::filesystem::path& root);
std::filesystem::path GameRoot();

// Splits a stored name into its components: "\" and "/" separate, except where "\" is the trail
// byte of a double-byte character. Returns nullopt (with a log line) for an absolute name, a
// drive letter, a ".." component or an empty name.
std::optional<std::vector<std::string>> SplitStoredName(const std::string& sjisName);

// The existing file or folder the name denotes, matching each component ignoring ASCII case.
// nullopt when the name is refused or nothing matches.
std::optional<std::filesystem::path> ResolveExisting(const std::string& sjisName);

// The path to create or replace: folders are matched as above, and a missing one is created
// (logged); the last component keeps an existing entry's spelling, else the given one.
std::optional<std::filesystem::path> ResolveForWrite(const std::string& sjisName);

bool StoredFileExists(const std::string& sjisName);

} // namespace platform
