// The length of an OGG Vorbis stream, read from its headers and last page.
#pragma once

#include <cstddef>

namespace vela {

// Seconds, or a negative value when the bytes are not a readable Vorbis stream.
float oggDurationSeconds(const unsigned char* data, size_t size);

}  // namespace vela
