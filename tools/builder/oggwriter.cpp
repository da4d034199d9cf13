// Encoding float samples as an Ogg Vorbis stream.
#include "tools/builder/oggwriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// Turns interleaved float samples into a complete Ogg Vorbis byte stream held in memory. Samples
// pass in slices through the Vorbis analysis state, come back as blocks, become packets, and are
// gathered by the Ogg stream into pages that are appended to one buffer. The three header packets
// must go in before any audio.
constexpr int64_t ANALYSISFRAMES = 1024;  // frames handed to the encoder at a time

void appendpage(ByteBuffer& out, const ogg_page& page) {
    putbytes(out, page.header, static_cast<size_t>(page.header_len));
    putbytes(out, page.body, static_cast<size_t>(page.body_len));
}

}  // namespace

ByteBuffer encodeoggvorbis(const float* samples, int64_t frames, int channels, int32_t rate, float quality,
                           int serial) {
    ByteBuffer out;
    vorbis_info info;
    vorbis_info_init(&info);
    // A refused combination of channels, rate and quality ends here with an empty buffer; only
    // `info` exists yet, so only it is cleared.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentheader, codeheader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentheader, &codeheader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentheader);
    ogg_stream_packetin(&stream, &codeheader);
    // Flushing forces the headers out even though they don't fill a page, so audio starts on a
    // fresh page as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendpage(out, page);

    int64_t done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames give slices of 1024, 1024 and 452, then a count of 0 that signals the end.
        const int64_t count = std::min(ANALYSISFRAMES, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (int64_t i = 0; i < count; i++)
                for (int c = 0; c < channels; c++) buffer[c][i] = samples[(done + i) * channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            // Writing zero frames tells the encoder that the input is over, so the blocks it still
            // holds back come out below.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendpage(out, page);
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
        // Guarantees that the loop ends even if no page carried the end-of-stream mark.
        if (count <= 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) appendpage(out, page);
            ended = true;
        }
    }
    // Torn down in reverse order of setup, since the block refers to the analysis state and that
    // to `info`.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
