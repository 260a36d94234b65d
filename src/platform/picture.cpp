#include "platform/picture.h"

#include <string>
#include <unordered_map>

namespace platform {

void Picture::Resize(int width, int height) {
    Width = width > 0 ? width : 0;
    Height = height > 0 ? height : 0;
    Pixels.assign(static_cast<std::size_t>(Width) * Height * 4, 0);
}

bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

PictureKind PictureKindOfName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return PictureKind::Unknown;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (ext == ".BMP") return PictureKind::Bmp;
    if (ext == ".PNG") return PictureKind::Png;
    if (ext == ".JPG") return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

namespace {

struct KeptPictures {
    bool on = false;
    std::size_t room = 0;
    std::unordered_map<std::string, Picture> pictures; // by the kind and the file's bytes
};

KeptPictures& Kept() {
    static KeptPictures kept;
    return kept;
}

bool DecodeKind(PictureKind kind, std::span<const uint8_t> data, Picture& out, std::string& error) {
    switch (kind) {
    case PictureKind::Bmp:
        return DecodeBmp(data, out, error);
    case PictureKind::Png:
        return DecodePng(data, out, error);
    case PictureKind::Jpeg:
        return DecodeJpeg(data, out, error);
    case PictureKind::Unknown:
        break;
    }
    out = Picture{};
    error = "not a picture kind";
    return false;
}

} // namespace

void KeepDecodedPictures(std::size_t maxBytes) {
    Kept().on = true;
    Kept().room = maxBytes;
}

bool DecodePicture(PictureKind kind, std::span<const uint8_t> data, Picture& out,
                   std::string& error) {
    KeptPictures& kept = Kept();
    if (!kept.on) return DecodeKind(kind, data, out, error);
    std::string key(1, static_cast<char>(kind));
    key.append(reinterpret_cast<const char*>(data.data()), data.size());
    if (const auto found = kept.pictures.find(key); found != kept.pictures.end()) {
        out = found->second;
        return true;
    }
    if (!DecodeKind(kind, data, out, error)) return false;
    if (out.Pixels.size() <= kept.room) {
        kept.room -= out.Pixels.size();
        kept.pictures.emplace(std::move(key), out);
    }
    return true;
}

} // namespace platform
