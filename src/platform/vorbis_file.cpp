/*
 * Finds the decoder library at run time and opens streams that decode from a byte block in memory.
 * Load has to succeed before Open can be called; Open hands the source to the decoder, which
 * reaches it through the four callbacks, and the returned stream forwards its calls through the
 * library's function pointers. A stream keeps a reference to the library that opened it, so the
 * library object must outlive its streams. After a successful open the source belongs to the
 * decoder and is freed by the close callback.
 */
#include "platform/vorbis_file.h"

#include "platform/dynamic_library.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {

// A start beyond the block is cut to its length: 10 bytes with start 44 give start_ 10 and Size 0,
// so each read answers 0. The limit comes from the member bytes_, since the parameter has already
// been moved from.
MemoryReadStream::MemoryReadStream(std::vector<uint8_t> bytes, size_t start)
    : bytes_(std::move(bytes)), start_(std::min(start, bytes_.size())) {}

size_t MemoryReadStream::Read(void* dest, size_t bytes) {
    // Seek may leave the position past the end. This test must come first, or the subtraction
    // below would go negative and turn into a huge size_t.
    if (position_ >= Size()) return 0;
    // With Size 100 and position 90, a request for 4096 copies 10 bytes; the next one answers 0.
    const size_t n = std::min(bytes, static_cast<size_t>(Size() - position_));
    std::memcpy(dest, bytes_.data() + start_ + position_, n);
    position_ += static_cast<int64_t>(n);
    return n;
}

int64_t MemoryReadStream::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    if (origin == 1) base = position_;
    if (origin == 2) base = Size();
    // Only the lower side is clamped; a position past the end is kept. An origin other than 1 or 2
    // counts from the start.
    position_ = std::max<int64_t>(0, base + offset);
    return position_;
}

namespace vorbis_callbacks {

size_t Read(void* dest, size_t size, size_t count, void* source) {
    if (size == 0 || count == 0) return 0;
    auto* s = static_cast<MemoryReadStream*>(source);
    // A product that would overflow is held at SIZE_MAX, and the stream's Read then cuts it to the
    // bytes left.
    const size_t bytes = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    return s->Read(dest, bytes); // bytes, not items: the decoder always asks with size 1
}

// Sign-extending the low half keeps backward seeks working: 4294967295 becomes -1, which from
// origin 2 lands on the last byte of a non-empty stream. The result is the new position, not
// fseek's 0; libvorbisfile takes -1 as the refusal.
int Seek(void* source, int64_t offset, int origin) {
    // The low 32 bits of the offset, and never a failure: the game's streams seek by 32-bit
    // offsets and report no errors.
    const int64_t low = static_cast<int32_t>(static_cast<uint32_t>(offset));
    return static_cast<int>(static_cast<MemoryReadStream*>(source)->Seek(low, origin));
}

int Close(void* source) {
    // Open released the source from its unique_ptr, so after a successful open this is the delete
    // that frees it.
    delete static_cast<MemoryReadStream*>(source);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<MemoryReadStream*>(source)->Tell());
}

} // namespace vorbis_callbacks

namespace {

size_t ReadThunk(void* ptr, size_t size, size_t n, void* src) {
    return vorbis_callbacks::Read(ptr, size, n, src);
}
int SeekThunk(void* src, ogg_int64_t offset, int whence) {
    return vorbis_callbacks::Seek(src, offset, whence);
}
int CloseThunk(void* src) {
    return vorbis_callbacks::Close(src);
}
long TellThunk(void* src) {
    return vorbis_callbacks::Tell(src);
}

} // namespace

// Load looks the names up in this order, so the earliest missing one is reported. Removing a name
// without lowering kEntryPointCount would leave a null pointer at the end, which Load would pass
// to Symbol.
const char* const VorbisFileLibrary::kEntryPoints[kEntryPointCount] = {"ov_info",
                                                                       "ov_clear",
                                                                       "ov_open_callbacks",
                                                                       "ov_test_callbacks",
                                                                       "ov_test_open",
                                                                       "ov_bitrate",
                                                                       "ov_bitrate_instant",
                                                                       "ov_streams",
                                                                       "ov_serialnumber",
                                                                       "ov_seekable",
                                                                       "ov_raw_total",
                                                                       "ov_time_total",
                                                                       "ov_pcm_total",
                                                                       "ov_raw_seek",
                                                                       "ov_pcm_seek",
                                                                       "ov_pcm_seek_page",
                                                                       "ov_time_seek",
                                                                       "ov_time_seek_page",
                                                                       "ov_raw_seek_lap",
                                                                       "ov_pcm_seek_lap",
                                                                       "ov_pcm_seek_page_lap",
                                                                       "ov_time_seek_lap",
                                                                       "ov_time_seek_page_lap",
                                                                       "ov_raw_tell",
                                                                       "ov_pcm_tell",
                                                                       "ov_time_tell",
                                                                       "ov_comment",
                                                                       "ov_read_float",
                                                                       "ov_read",
                                                                       "ov_crosslap"};

// Only the functions the game calls get a typed pointer; the rest are bound to prove the
// library complete.
struct VorbisFileLibrary::Api {
    // Keeps the library loaded for as long as the pointers below can be called.
    std::unique_ptr<DynamicLibrary> library;
    void* entries[kEntryPointCount] = {};
    ov_callbacks callbacks{};

    // entries runs parallel to kEntryPoints, so the name's index picks the address. F is not
    // checked against the function; a name outside the table gives nullptr.
    template <typename F> F Get(const char* name) const {
        for (int i = 0; i < kEntryPointCount; ++i)
            if (std::strcmp(kEntryPoints[i], name) == 0) return reinterpret_cast<F>(entries[i]);
        return nullptr;
    }
    // decltype takes the signature from the vorbisfile header without calling or linking to the
    // function.
    decltype(&::ov_info) info = nullptr;
    decltype(&::ov_clear) clear = nullptr;
    decltype(&::ov_open_callbacks) open = nullptr;
    decltype(&::ov_seekable) seekable = nullptr;
    decltype(&::ov_time_total) timeTotal = nullptr;
    decltype(&::ov_pcm_total) pcmTotal = nullptr;
    decltype(&::ov_time_seek) timeSeek = nullptr;
    decltype(&::ov_time_tell) timeTell = nullptr;
    decltype(&::ov_comment) comment = nullptr;
    decltype(&::ov_read) read = nullptr;
};

// Held on the heap so that the address given to the decoder stays fixed. A null record marks a
// stream with nothing to clear.
struct VorbisStream::Record {
    OggVorbis_File file{};
};

VorbisFileLibrary::VorbisFileLibrary() : api_(std::make_unique<Api>()) {}
VorbisFileLibrary::~VorbisFileLibrary() = default;

VorbisFileLibrary::LoadResult VorbisFileLibrary::Load(const std::string& libraryName) {
    LoadResult result;
    std::string error;
    auto dl = DynamicLibrary::Open(libraryName, &error);
    if (!dl) {
        result.loaderError = error.empty() ? libraryName : error;
        return result;
    }
    std::unique_ptr<VorbisFileLibrary> lib(new VorbisFileLibrary());
    Api& api = *lib->api_;
    for (int i = 0; i < kEntryPointCount; ++i) {
        api.entries[i] = dl->Symbol(kEntryPoints[i]);
        if (!api.entries[i]) {
            result.missingEntryPoint = kEntryPoints[i];
            return result; // dl unloads here
        }
    }
    // Ownership moves only after every name has resolved; until then an early return drops the
    // local handle.
    api.library = std::move(dl);
    api.info = api.Get<decltype(api.info)>("ov_info");
    api.clear = api.Get<decltype(api.clear)>("ov_clear");
    api.open = api.Get<decltype(api.open)>("ov_open_callbacks");
    api.seekable = api.Get<decltype(api.seekable)>("ov_seekable");
    api.timeTotal = api.Get<decltype(api.timeTotal)>("ov_time_total");
    api.pcmTotal = api.Get<decltype(api.pcmTotal)>("ov_pcm_total");
    api.timeSeek = api.Get<decltype(api.timeSeek)>("ov_time_seek");
    api.timeTell = api.Get<decltype(api.timeTell)>("ov_time_tell");
    api.comment = api.Get<decltype(api.comment)>("ov_comment");
    api.read = api.Get<decltype(api.read)>("ov_read");
    api.callbacks = {&ReadThunk, &SeekThunk, &CloseThunk, &TellThunk};
    result.library = std::move(lib);
    return result;
}

std::unique_ptr<VorbisStream> VorbisFileLibrary::Open(std::unique_ptr<MemoryReadStream> source,
                                                      int* error) const {
    std::unique_ptr<VorbisStream> stream(new VorbisStream(*this));
    MemoryReadStream* raw = source.release();
    // The null buffer and 0 tell the decoder that no bytes were read from the source beforehand.
    const int rc = api_->open(raw, &stream->record_->file, nullptr, 0, api_->callbacks);
    // Written on success too, as 0.
    if (error) *error = rc;
    if (rc != 0) {
        // A failed open leaves the source to the caller.
        delete raw;
        // Without a record the destructor skips ov_clear, which must not run on a stream that
        // failed to open.
        stream->record_.reset();
        return nullptr;
    }
    // -1 asks for the current bitstream, so channels and rate are those in force just after
    // opening.
    if (const vorbis_info* vi = api_->info(&stream->record_->file, -1)) {
        stream->channels_ = vi->channels;
        stream->rate_ = static_cast<int>(vi->rate);
    }
    if (const vorbis_comment* vc = api_->comment(&stream->record_->file, -1)) {
        if (vc->vendor) stream->vendor_ = vc->vendor;
        // Comments are copied by their stored length, so a zero byte inside one does not cut it
        // short.
        for (int i = 0; i < vc->comments; ++i)
            if (vc->user_comments[i])
                stream->comments_.emplace_back(vc->user_comments[i],
                                               static_cast<size_t>(vc->comment_lengths[i]));
    }
    return stream;
}

VorbisStream::VorbisStream(const VorbisFileLibrary& lib)
    : lib_(lib), record_(std::make_unique<Record>()) {}

VorbisStream::~VorbisStream() {
    if (record_) lib_.api_->clear(&record_->file); // also closes (frees) the source
}

// -1 asks for the total over all logical bitstreams; a negative result is a decoder error code, as
// for PcmTotal.
double VorbisStream::TimeTotal() {
    return lib_.api_->timeTotal(&record_->file, -1);
}
int64_t VorbisStream::PcmTotal() {
    return lib_.api_->pcmTotal(&record_->file, -1);
}
bool VorbisStream::Seekable() {
    return lib_.api_->seekable(&record_->file) != 0;
}
int VorbisStream::TimeSeek(double seconds) {
    return lib_.api_->timeSeek(&record_->file, seconds);
}
double VorbisStream::TimeTell() {
    return lib_.api_->timeTell(&record_->file);
}
long VorbisStream::Read(void* dest, int bytes) {
    int bitstream = 0;
    // The arguments 0, 2, 1 select little-endian, two bytes per sample, signed. One call may
    // deliver fewer bytes than asked, so filling a buffer takes a loop.
    return lib_.api_->read(&record_->file, static_cast<char*>(dest), bytes, 0, 2, 1, &bitstream);
}

} // namespace platform
