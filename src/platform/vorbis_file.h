#pragma once
// The system's Ogg Vorbis decoder (libvorbisfile), loaded at run time and bound by entry-point
// name, with the stream callbacks through which it reads a file held in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A memory block read as a stream, seen from `start` (so a header in front of the data is
// invisible to the decoder).
class MemoryReadStream {
  public:
    explicit MemoryReadStream(std::vector<uint8_t> bytes, size_t start = 0);
    size_t Read(void* dest, size_t bytes);
    // Moves to offset from origin (0 start, 1 current, 2 end); a position before the start
    // becomes the start. Answers the new position.
    int64_t Seek(int64_t offset, int origin);
    int64_t Tell() const { return position_; }
    int64_t Size() const { return static_cast<int64_t>(bytes_.size() - start_); }

  private:
    std::vector<uint8_t> bytes_;
    size_t start_;
    int64_t position_ = 0;
};

// The four decoder callbacks over a MemoryReadStream (read, seek, close, tell).
namespace vorbis_callbacks {
size_t Read(void* dest, size_t size, size_t count, void* source);
int Seek(void* source, int64_t offset, int origin);
int Close(void* source);
long Tell(void* source);
} // namespace vorbis_callbacks

class VorbisFileLibrary;

// One open stream: the decoder's per-stream record. Closing it frees its source.
class VorbisStream {
  public:
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    double TimeTotal();
    int64_t PcmTotal();
    bool Seekable();
    int TimeSeek(double seconds);
    double TimeTell();
    // 16-bit signed little-endian interleaved samples: bytes decoded, 0 at the end, <0 on error.
    long Read(void* dest, int bytes);
    std::string Vendor() const { return vendor_; }
    const std::vector<std::string>& Comments() const { return comments_; }

  private:
    friend class VorbisFileLibrary;
    VorbisStream(const VorbisFileLibrary& lib);
    const VorbisFileLibrary& lib_;
    struct Record;
    std::unique_ptr<Record> record_;
    int channels_ = 0;
    int rate_ = 0;
    std::string vendor_;
    std::vector<std::string> comments_;
};

class VorbisFileLibrary {
  public:
    static constexpr int kEntryPointCount = 30;
    // The libvorbisfile functions bound, in binding order.
    static const char* const kEntryPoints[kEntryPointCount];

    struct LoadResult {
        std::unique_ptr<VorbisFileLibrary> library;
        std::string missingEntryPoint; // set when the library loaded but lacked a name
        std::string loaderError;       // set when the library itself could not be loaded
    };
    // Loads the library by its bare name through the system library path and binds every entry
    // point; the first missing one fails the load (and the library is unloaded again).
    static LoadResult Load(const std::string& libraryName);
    ~VorbisFileLibrary();

    // Opens a stream over the source; nullptr (the source freed) when it does not decode.
    // *error receives the decoder's code then.
    std::unique_ptr<VorbisStream> Open(std::unique_ptr<MemoryReadStream> source,
                                       int* error = nullptr) const;

  private:
    friend class VorbisStream;
    VorbisFileLibrary();
    struct Api;
    std::unique_ptr<Api> api_;
};

} // namespace platform
