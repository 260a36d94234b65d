/*
 * Feeds interleaved PCM through libvorbis and libogg into one in-memory byte vector, and
 * separately builds a fixed-size header of jump points. Encoding runs as a pipeline: samples
 * become analysis blocks, blocks become packets, packets become pages, and finished pages are
 * appended to the output. The three header packets must enter the stream before audio.
 */
#include "audio_writers/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace audio_writers {

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& interleaved, int channels,
                                     int rate, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis encoder refused the format");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "tolvek makedata");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x70A1);

    std::vector<uint8_t> out;
    // A page only points into the stream's own buffers, so its bytes are copied out before the
    // next libogg call.
    auto put = [&out](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Flushing forces out a partly filled page, so audio packets start on a fresh one.
    while (ogg_stream_flush(&os, &og))
        put(og);

    // Integer division drops an incomplete last frame: 5 stereo samples give 2 frames.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0, which tells the encoder
        // that input has ended. The loop then runs until the page marked end-of-stream has been
        // copied.
        const size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            // Splits the samples into one array per channel, scaled so that -32768 becomes -1.0.
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // The info struct goes last because the DSP state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<uint8_t> AlphaOggHeader(const std::vector<OggJumpPoint>& jumps) {
    std::vector<uint8_t> h(200, 0);
    std::memcpy(h.data(), "ALPHAOGG", 8);
    auto put32 = [&h](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Entries are 12 bytes after the 8-byte tag, so the second starts at 20 and sixteen end
    // exactly at 200. Further points are dropped; unused slots stay zero.
    for (size_t j = 0; j < jumps.size() && j < 16; ++j) {
        uint32_t target, trigger;
        std::memcpy(&target, &jumps[j].target, 4);
        std::memcpy(&trigger, &jumps[j].trigger, 4);
        put32(8 + 12 * j, target);
        put32(12 + 12 * j, trigger);
        put32(16 + 12 * j, static_cast<uint32_t>(jumps[j].count));
    }
    return h;
}

} // namespace audio_writers
