#pragma once
// What the Ogg sources need of a decoder for one stream. The game's decoder is the system's
// libvorbisfile (vorbis_file_dll.h); tests give a decoder of known PCM.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TOggDecoder {
  public:
    virtual ~TOggDecoder() = default;
    virtual int Channels() const = 0;
    virtual int Rate() const = 0;
    virtual double TimeTotal() = 0;
    virtual bool Seekable() = 0;
    virtual void TimeSeek(double seconds) = 0;
    virtual double TimeTell() = 0;
    // 16-bit signed little-endian interleaved samples, whole frames only: bytes decoded, 0 at
    // the end of the stream, negative on an error (also for a request under one frame).
    virtual long Read(uint8_t* dest, int bytes) = 0;
};

// Opens a decoder over the bytes from `start` on; nullptr when they do not decode.
using TOggDecoderFactory =
    std::function<std::unique_ptr<TOggDecoder>(std::vector<uint8_t> bytes, size_t start)>;
