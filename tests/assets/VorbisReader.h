// Decodes an Ogg Vorbis file with libvorbisfile, the reference reader, which shares nothing with our synthesiser.
#pragma once

#include <string>
#include <vector>

struct DecodedSound {
    bool ok = false;
    std::string error;
    int channels = 0, rate = 0;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
    double peak() const;
    // Largest change between neighbouring samples of a channel, and the change from the last
    // sample back to the first.
    double largestStep() const;
    double seamStep() const;
};

DecodedSound decodeVorbisFile(const std::string& path);
