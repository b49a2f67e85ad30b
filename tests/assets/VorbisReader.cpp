/*
 * Decodes a whole Ogg Vorbis file into interleaved floats and measures the result.
 * decodeVorbisFile fills a DecodedSound; the three measures then read its samples and channel
 * count without changing them. Check ok first, since a failed decode sets error and may still hold
 * the samples read before the failure.
 */
#include "tests/assets/VorbisReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <vorbis/vorbisfile.h>

double DecodedSound::peak() const {
    double m = 0;
    for (float v : samples) m = std::max(m, static_cast<double>(std::fabs(v)));
    return m;
}

double DecodedSound::largestStep() const {
    double m = 0;
    // Starting one frame in lets i - channels reach the same channel's previous sample: in stereo,
    // index 2 is compared with index 0.
    for (size_t i = static_cast<size_t>(channels); i < samples.size(); ++i)
        m = std::max(m, static_cast<double>(std::fabs(samples[i] - samples[i - channels])));
    return m;
}

double DecodedSound::seamStep() const {
    double m = 0;
    const size_t last = (frames() - 1) * channels;
    for (int c = 0; c < channels; ++c)
        m = std::max(m, static_cast<double>(std::fabs(samples[c] - samples[last + c])));
    return m;
}

DecodedSound decodeVorbisFile(const std::string& path) {
    DecodedSound s;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        s.error = "not a readable Ogg Vorbis file: " + path;
        return s;
    }
    const vorbis_info* info = ov_info(&file, -1);
    s.channels = info->channels;
    s.rate = static_cast<int>(info->rate);
    // 16-bit little-endian signed samples, as a player's output would take them.
    char buffer[8192];
    int section = 0;
    long got;
    // ov_read gives 0 at the end of the stream and a negative code on an error, so got still tells
    // them apart after the loop.
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        for (long i = 0; i + 1 < got; i += 2) {
            const auto v = static_cast<int16_t>(static_cast<uint8_t>(buffer[i]) |
                                                static_cast<uint8_t>(buffer[i + 1]) << 8);
            s.samples.push_back(v / 32768.f);
        }
    }
    ov_clear(&file);
    if (got < 0 || s.samples.empty()) {
        s.error = "not a readable Ogg Vorbis file: " + path;
        return s;
    }
    s.ok = true;
    return s;
}
