#pragma once
// The runtime's string list: one string per line of a text, and the runtime's reading of a
// delimited text into fields. Strings are CP932 bytes; nothing here converts them.
#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The list's index error ("List index out of bounds (n)"); it reaches the message loop.
class ListIndexError : public std::out_of_range {
  public:
    explicit ListIndexError(long long index);
};

class StringList {
  public:
    virtual ~StringList() = default;

    std::vector<std::string> Strings;

    int Count() const { return static_cast<int>(Strings.size()); }
    void Clear() { Strings.clear(); }
    void Add(std::string line) { Strings.push_back(std::move(line)); }
    // Line i; an index outside 0..Count-1 throws ListIndexError.
    const std::string& Get(long long i) const;
    std::string& Get(long long i);
    const std::string& operator[](long long i) const { return Get(i); }
    std::string& operator[](long long i) { return Get(i); }
    // First line equal to s ignoring ASCII letter case, as the runtime's list compares; -1 if none.
    int IndexOf(const std::string& s) const;

    // Replaces the lines with the text's: lines end at CR LF, LF or CR; a last line without an
    // end counts, a final line end adds no empty line; the text ends at its first zero byte.
    void SetText(std::span<const char> text);
    void SetText(const std::string& text) { SetText(std::span<const char>(text)); }
    // Lines joined, each followed by CR LF.
    std::string Text() const;
    // False, the list unchanged, when the file cannot be read.
    bool LoadFromFile(const std::filesystem::path& path);

    // The runtime's delimited-text reading: clears the list, then fields separated by
    // `delimiter` or by runs of bytes 1..32, a field starting with `quote` running to its closing
    // quote (two quotes inside stand for one), double-byte characters stepped over whole. The text
    // ends at its first zero byte.
    void SetDelimitedText(const std::string& text, char delimiter, char quote = '"');
};

} // namespace platform
