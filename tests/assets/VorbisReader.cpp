#include "tests/assets/VorbisReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <stb/stb_vorbis.h>

double DecodedSound::peak() const {
    double m = 0;
    for (float v : samples) m = std::max(m, static_cast<double>(std::fabs(v)));
    return m;
}

double DecodedSound::largestStep() const {
    double m = 0;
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
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &s.channels, &s.rate, &pcm);
    if (frames <= 0 || !pcm) {
        s.error = "not a readable Ogg Vorbis file: " + path;
        std::free(pcm);
        return s;
    }
    s.samples.resize(static_cast<size_t>(frames) * s.channels);
    for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = pcm[i] / 32768.f;
    std::free(pcm);
    s.ok = true;
    return s;
}
