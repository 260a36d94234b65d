// JPEG through libjpeg-turbo. Its default error handler ends the process, so errors jump back
// here instead; a file that ends early (which libjpeg only warns about) counts as an error.
#include "platform/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace platform {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err) {
    jpeg_std_error(&err.base);
    err.base.error_exit = ErrorExit;
    err.base.emit_message = EmitMessage;
    err.base.output_message = OutputMessage;
    err.truncated = false;
    err.message[0] = 0;
}

// Ink to light, as picture programs read CMYK: a file with Adobe's marker stores every channel
// inverted (255 no ink), as Adobe's programs write it; one without stores the ink itself.
void CmykRowToBgrx(uint8_t* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        int c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        row[0] = static_cast<uint8_t>((y * k + 127) / 255);
        row[1] = static_cast<uint8_t>((m * k + 127) / 255);
        row[2] = static_cast<uint8_t>((c * k + 127) / 255);
        row[3] = 0;
    }
}

// Only plain C objects live in this frame, so the jump back skips no destructor.
bool DecodeInto(const uint8_t* data, std::size_t size, Picture& out, char* error,
                std::size_t errorSize) {
    jpeg_decompress_struct info;
    ErrorManager err;
    info.err = &err.base;
    InstallErrorManager(err);
    if (setjmp(err.jump)) {
        std::snprintf(error, errorSize, "JPEG: %s", err.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!PictureSizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(error, errorSize, "JPEG: picture too large");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg turns no four-channel picture into RGB: it hands CMYK (a YCCK file too) over as
    // it is, and each row is then converted in place.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    out.Resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) CmykRowToBgrx(row, info.output_width, inverted);
        if (err.truncated) break;
    }
    if (err.truncated) {
        std::snprintf(error, errorSize, "JPEG: the file ends early");
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeInto(const Picture& picture, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    ErrorManager err;
    info.err = &err.base;
    InstallErrorManager(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(picture.Width);
    info.image_height = static_cast<JDIMENSION>(picture.Height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(picture.Row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(std::span<const uint8_t> data, Picture& out, std::string& error) {
    out = Picture{};
    char message[JMSG_LENGTH_MAX + 16];
    if (data.empty()) {
        error = "JPEG: empty file";
        return false;
    }
    if (!DecodeInto(data.data(), data.size(), out, message, sizeof message)) {
        out = Picture{};
        error = message;
        return false;
    }
    for (std::size_t i = 3; i < out.Pixels.size(); i += 4)
        out.Pixels[i] = 0;
    return true;
}

std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality) {
    if (picture.Empty() ||
        picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * picture.Height * 4)
        return {};
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeInto(picture, quality, &buffer, &size);
    std::vector<uint8_t> bytes;
    if (ok && buffer) bytes.assign(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace platform
