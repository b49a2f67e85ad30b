// Encodes float PCM as an Ogg Vorbis file through libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// quality is libvorbis's VBR quality, -0.1 .. 1. Empty on failure, with a reason.
std::vector<uint8_t> encodeVorbis(const Pcm& pcm, float quality, const std::string& title,
                                  std::string& error);

}  // namespace sound
