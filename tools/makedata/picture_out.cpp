/*
 * Encodes drawn pictures by their name's extension and stores them in the archive; a masked
 * picture goes through PutPicture twice, the second time under the name from MaskName.
 */
#include "picture_out.h"

#include "engine/picture_io.h"
#include "platform/picture.h"

#include <stdexcept>

namespace makedata {

std::string MaskName(const std::string& sjisName) {
    // A name without a dot makes the substr below throw; "a.jpg" becomes "a_m.JPG".
    const auto dot = sjisName.rfind('.');
    std::string ext = sjisName.substr(dot);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return sjisName.substr(0, dot) + "_m" + ext;
}

void PutPicture(DataSink& sink, const std::string& sjisName, const TABitmap& picture) {
    const auto kind = platform::PictureKindOfName(sjisName);
    Bytes bytes;
    if (kind == platform::PictureKind::Jpeg) bytes = EncodeBitmapJpeg(picture, 92);
    if (kind == platform::PictureKind::Png) bytes = EncodeBitmapPng(picture);
    // A name of neither kind leaves bytes empty too, so it ends here and nothing is archived.
    if (bytes.empty()) throw std::runtime_error("picture did not encode: " + sjisName);
    sink.Archive("Graph.nsr", sjisName, std::move(bytes));
}

void PutMasked(DataSink& sink, const std::string& sjisName, const TABitmap& picture,
               const TABitmap& mask) {
    // Checked before the first PutPicture, so a mismatch stores neither picture.
    if (mask.Width() != picture.Width() || mask.Height() != picture.Height())
        throw std::runtime_error("mask size differs: " + sjisName);
    PutPicture(sink, sjisName, picture);
    PutPicture(sink, MaskName(sjisName), mask);
}

} // namespace makedata
