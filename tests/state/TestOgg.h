// Writes a short silent OGG Vorbis file, so that the silent audio backend has real durations.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sound/OggWriter.h"

inline bool writeSilentOgg(const std::string& path, float seconds) {
    sound::Pcm pcm;
    pcm.rate = 22050;
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.rate), 0.0f);
    std::string error;
    const std::vector<uint8_t> bytes = sound::encodeVorbis(pcm, 0.1f, "silence", error);
    if (bytes.empty()) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}
