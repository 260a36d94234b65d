#include "engine/stg_bitmap.h"

#include "engine/archives.h"
#include "engine/filters.h"
#include "engine/picture_io.h"
#include "engine/picture_source.h"
#include "platform/file_resolver.h"
#include "platform/log.h"
#include "platform/memory_stream.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Where a picture was found: a loose file, or an archive.
struct Source {
    TStorage* archive = nullptr; // null for a loose file
};

std::optional<std::filesystem::path> LooseFile(const std::string& storedName) {
    auto path = platform::ResolveExisting(storedName);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(*path, ec)) return path;
    return std::nullopt;
}

std::optional<Bytes> ReadLoose(const std::string& storedName) {
    const auto path = LooseFile(storedName);
    if (!path) return std::nullopt;
    Bytes bytes;
    if (!platform::ReadWholeFile(*path, bytes)) {
        platform::Log("Cannot read " + storedName);
        return std::nullopt;
    }
    return bytes;
}

std::optional<Bytes> ReadEntry(TStorage* archive, const std::string& name) {
    if (!archive || !archive->Load(name)) return std::nullopt;
    return Bytes(archive->Bytes().begin(), archive->Bytes().end());
}

bool Decode(platform::PictureKind kind, const Bytes& bytes, const std::string& name,
            TABitmap& out) {
    std::string error;
    if (DecodeIntoBitmap(kind, bytes, out, error)) return true;
    platform::Log("Picture " + name + " cannot be read: " + error);
    return false;
}

bool NameContainsPic(const std::string& name) {
    return FoldArchiveName(name).find("PIC") != std::string::npos;
}

// Which picture a load makes: the archives it may come from (by their files), the folder and
// the name.
std::string LoadKey(const TStgBitmap& bitmap, const std::string& name) {
    const auto file = [](const TStorage* archive) { return archive ? archive->FileName : ""; };
    return file(bitmap.GraphArchive_) + '\0' + file(bitmap.Graph2Archive_) + '\0' + bitmap.Folder +
           '\0' + name;
}

} // namespace

std::string MaskNameOf(const std::string& Name) {
    const auto dot = Name.rfind('.');
    if (dot == std::string::npos) return Name + "_m";
    return Name.substr(0, dot) + "_m" + FoldArchiveName(Name.substr(dot));
}

TStgBitmap::TStgBitmap() : GraphArchive_(GraphArchive), Graph2Archive_(Graph2Archive) {}

bool TStgBitmap::LoadImage(const std::string& Name) {
    TMadePicture made;
    if (!MakePicture(
            LoadKey(*this, Name), [&](TMadePicture& out) { return LoadImageAnew(Name, out); },
            made))
        return false;
    if (made.SetsAlpha) {
        // Only the picture changes, not the canvas.
        const TFont font = Font;
        static_cast<TABitmap&>(*this) = std::move(made.Picture);
        Font = font;
        HasAlpha = true;
    } else {
        static_cast<TABitmap&>(*this) = std::move(made.Picture);
    }
    return true;
}

bool TStgBitmap::LoadImageAnew(const std::string& Name, TMadePicture& out) const {
    const auto kind = platform::PictureKindOfName(Name);
    if (kind == platform::PictureKind::Unknown) {
        platform::Log("Not a picture name: " + Name);
        return false;
    }
    // The picture: loose file first, then Graph2, then Graph.
    std::optional<Bytes> bytes = ReadLoose(Folder + Name);
    Source source;
    if (!bytes) {
        if (Graph2Archive_ && Graph2Archive_->Exists(Name))
            source.archive = Graph2Archive_;
        else if (GraphArchive_ && GraphArchive_->Exists(Name))
            source.archive = GraphArchive_;
        else
            return false;
        bytes = ReadEntry(source.archive, Name);
        if (!bytes) return false;
    }
    TABitmap picture;
    if (!Decode(kind, *bytes, Name, picture)) return false;

    // The mask comes only from where the picture came from.
    const std::string maskName = MaskNameOf(Name);
    const std::optional<Bytes> maskBytes =
        source.archive ? ReadEntry(source.archive, maskName) : ReadLoose(Folder + maskName);
    TABitmap mask;
    bool haveMask = false;
    if (maskBytes) {
        haveMask = Decode(kind, *maskBytes, maskName, mask);
        // A larger mask is combined by its top left part; a smaller one has no value for
        // every pixel of the picture.
        if (haveMask && (mask.Width() < picture.Width() || mask.Height() < picture.Height())) {
            platform::Log("Mask " + maskName + " is " + std::to_string(mask.Width()) + "x" +
                          std::to_string(mask.Height()) + ", smaller than its picture " +
                          std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()));
            return false;
        }
    }
    if (haveMask) {
        // A loose mask is greyed first; an archive mask gives its blue byte as it is.
        if (!source.archive) GreyScale(mask);
        CombineMask(picture, mask, picture);
        out.SetsAlpha = true;
    } else if (NameContainsPic(Name)) {
        // Combined with an all-black mask: every alpha byte 0 (opaque), done in place.
        MakeOpaque(picture);
        out.SetsAlpha = true;
    }
    picture.Force32();
    out.Picture = std::move(picture);
    return true;
}

bool TStgBitmap::LoadImageNoMask(const std::string& Name) {
    const auto kind = platform::PictureKindOfName(Name);
    if (kind != platform::PictureKind::Bmp && kind != platform::PictureKind::Png) {
        platform::Log("Not a BMP or PNG picture name: " + Name);
        return false;
    }
    std::optional<Bytes> bytes = ReadLoose(Folder + Name);
    if (!bytes) bytes = ReadEntry(GraphArchive_, Name);
    if (!bytes) return false;
    TABitmap picture;
    if (!Decode(kind, *bytes, Name, picture)) return false;
    static_cast<TABitmap&>(*this) = std::move(picture);
    return true;
}
