/*
 * Keeps one decoder library object for the whole process and wraps the streams it opens in the
 * TOggDecoder interface. InitVorbisDLL has to succeed first; until then OpenVorbisDecoder returns
 * nullptr. A file's bytes move from the caller into a memory stream, then into the library's
 * stream, which the returned decoder owns.
 */
#include "engine/vorbis_file_dll.h"

#include "platform/cp932.h"
#include "platform/vorbis_file.h"

#include <stdexcept>

using platform::operator""_sj;

namespace {

std::unique_ptr<TVorbisFileDLL>& Instance() {
    static std::unique_ptr<TVorbisFileDLL> instance;
    return instance;
}

class VorbisDecoder : public TOggDecoder {
  public:
    explicit VorbisDecoder(std::unique_ptr<platform::VorbisStream> s) : stream_(std::move(s)) {}
    int Channels() const override { return stream_->Channels(); }
    int Rate() const override { return stream_->Rate(); }
    double TimeTotal() override { return stream_->TimeTotal(); }
    bool Seekable() override { return stream_->Seekable(); }
    void TimeSeek(double seconds) override { stream_->TimeSeek(seconds); }
    double TimeTell() override { return stream_->TimeTell(); }
    long Read(uint8_t* dest, int bytes) override { return stream_->Read(dest, bytes); }

  private:
    std::unique_ptr<platform::VorbisStream> stream_;
};

} // namespace

TVorbisFileDLL::TVorbisFileDLL(const std::string& fileName, bool /*detectCPU*/) {
    auto loaded = platform::VorbisFileLibrary::Load(fileName);
    // Tested before the null check, so a library lacking a function is reported by that function's
    // name even if no library object came back.
    if (!loaded.missingEntryPoint.empty())
        throw std::runtime_error("関数("_sj + loaded.missingEntryPoint +
                                 ")の所得に失敗しました"_sj);
    if (!loaded.library)
        throw std::runtime_error(fileName + "が存在しません。"_sj + "\r\n(" + fileName + ")");
    // One build of the decoder serves every processor: there is no processor's version to pick.
    library_ = std::move(loaded.library);
}

TVorbisFileDLL::~TVorbisFileDLL() = default;

std::unique_ptr<TOggDecoder> TVorbisFileDLL::OpenDecoder(std::vector<uint8_t> bytes,
                                                         size_t start) const {
    // The bytes are moved into the source, so the caller's buffer need not outlive this call.
    auto source = std::make_unique<platform::MemoryReadStream>(std::move(bytes), start);
    auto stream = library_->Open(std::move(source));
    if (!stream) return nullptr;
    return std::make_unique<VorbisDecoder>(std::move(stream));
}

void InitVorbisDLL(const std::string& fileName) {
    // When the constructor throws, the assignment never happens: the instance stays empty and a
    // later call tries again.
    if (!Instance()) Instance() = std::make_unique<TVorbisFileDLL>(fileName, true);
}

TVorbisFileDLL* VorbisDLL() {
    return Instance().get();
}

std::unique_ptr<TOggDecoder> OpenVorbisDecoder(std::vector<uint8_t> bytes, size_t start) {
    // The caller gets nullptr both here and for bytes that cannot be opened, and cannot tell the
    // two apart.
    if (!VorbisDLL()) return nullptr;
    return VorbisDLL()->OpenDecoder(std::move(bytes), start);
}
