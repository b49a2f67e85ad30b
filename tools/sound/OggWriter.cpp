/*
 * Turns interleaved float samples into a complete Ogg Vorbis file held in memory. Samples go
 * through libvorbis in chunks, come out as blocks and then packets, and libogg gathers the packets
 * into pages that appendPage adds to the result. The three header packets must come before any
 * audio, and an empty write at the end tells the encoder to finish.
 */
#include "tools/sound/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace sound {

namespace {

void appendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeVorbis(const Pcm& pcm, float quality, const std::string& title,
                                  std::string& error) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // On refusal only vi has been set up, so it alone is cleared, and the empty result signals the
    // failure.
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        error = "the Vorbis encoder refuses these settings";
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ENCODER", "lanes-sound");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number keeps the files the same from build to build.
    ogg_stream_init(&os, 0x4c616e65);

    // The Vorbis format fixes this order. The flush below closes their last page even if it is
    // part full, so audio starts on a fresh page.
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) appendPage(page, out);

    const size_t frames = pcm.frames();
    const size_t chunk = 4096;
    bool ended = false;
    for (size_t pos = 0; !ended;) {
        // For 10000 frames the rounds take 4096, 4096 and 1808, then 0, which marks the end of the
        // stream.
        const size_t n = std::min(chunk, frames - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buf[c][i] = pcm.samples[(pos + i) * static_cast<size_t>(pcm.channels) + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // One write may complete no block or several, so blocks and their packets are drained
        // until none is left.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    appendPage(page, out);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if no page carrying the end mark came out above; the flush below then
        // writes what remains.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&os, &page)) appendPage(page, out);

    // Cleared in reverse order of set-up, because the block refers to vd and vd refers to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace sound
