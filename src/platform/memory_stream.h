#pragma once
// The runtime's memory stream: a byte buffer with a read/write position. Seeking past the end
// is allowed; reads there return no bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace platform {

class MemoryStream {
  public:
    enum class Origin { Begin, Current, End };

    virtual ~MemoryStream() = default;

    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const { return position_; }
    // New bytes are zero; the position is kept.
    void SetSize(std::size_t size) { bytes_.resize(size); }
    // Answers the new position; a position before the start becomes 0.
    std::int64_t Seek(std::int64_t offset, Origin origin = Origin::Begin);
    // Copies up to count bytes from the position; answers how many were copied.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes at the position, growing the stream as needed.
    void Write(const void* buffer, std::size_t count);
    // Empties the stream; the position becomes 0.
    void Clear();

    // Replaces the content with the file's bytes (position 0). False, unchanged, when the file
    // cannot be read.
    bool LoadFromFile(const std::filesystem::path& path);
    void LoadFromBytes(std::span<const uint8_t> bytes);

    uint8_t* Memory() { return bytes_.data(); }
    const uint8_t* Memory() const { return bytes_.data(); }
    std::span<const uint8_t> Bytes() const { return bytes_; }

  protected:
    std::vector<uint8_t> bytes_;
    std::int64_t position_ = 0;
};

// No file the game reads whole comes near this (the largest, the map picture, is about 4 MB), so
// a larger one is damaged and is refused before memory is asked for it.
inline constexpr std::int64_t kMaxWholeFileBytes = 64ll << 20;

// Reads a whole file; false when it cannot be opened or read, or is larger than
// kMaxWholeFileBytes (logged).
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

} // namespace platform
