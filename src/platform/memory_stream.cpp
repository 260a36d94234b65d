/*
 * Keeps a growable byte buffer and one position that reads, writes and seeks share. The position
 * may lie past the end: a read there gives nothing, and a write first fills the gap. Loading
 * replaces the buffer and rewinds; a file is first read whole into a separate buffer, so a failed
 * load changes nothing.
 */
#include "platform/memory_stream.h"

#include "platform/log.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform {

std::int64_t MemoryStream::Seek(std::int64_t offset, Origin origin) {
    std::int64_t base = 0;
    if (origin == Origin::Current) base = position_;
    if (origin == Origin::End) base = Size();
    // Only the lower side is clamped: in a stream of 4 bytes, -10 from the end gives 0, while +6
    // gives 10.
    position_ = std::max<std::int64_t>(0, base + offset);
    return position_;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
    if (position_ >= Size()) return 0;
    const std::size_t n =
        std::min<std::size_t>(count, static_cast<std::size_t>(Size() - position_));
    if (n) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

void MemoryStream::Write(const void* buffer, std::size_t count) {
    // Writing nothing past the end must not grow the stream.
    if (!count) return;
    const std::size_t end = static_cast<std::size_t>(position_) + count;
    // The resize zeroes any gap: with 4 bytes and the position at 10, writing 2 makes the size 12
    // and bytes 4 to 9 zero.
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = static_cast<std::int64_t>(end);
}

void MemoryStream::Clear() {
    bytes_.clear();
    position_ = 0;
}

bool MemoryStream::LoadFromFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    bytes_ = std::move(bytes);
    position_ = 0;
    return true;
}

void MemoryStream::LoadFromBytes(std::span<const uint8_t> bytes) {
    bytes_.assign(bytes.begin(), bytes.end());
    position_ = 0;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg answers -1 on failure, which must not reach the cast to an unsigned size below.
    if (size < 0) return false;
    if (size > kMaxWholeFileBytes) {
        Log("File " + path.string() + " is too large to be a game file (" + std::to_string(size) +
            " bytes)");
        return false;
    }
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    // An empty file succeeds with no bytes; a read that comes up short sets the stream's fail
    // state and is refused.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return false;
    bytes = std::move(data);
    return true;
}

} // namespace platform
