// The few zlib calls vela makes, for the browser build: emscripten's frozen library cache has
// no zlib and its ports cannot be fetched. Inflating is stb_image's zlib decoder (the atlas's
// own tag already guards its bytes); deflating writes stored blocks, which any inflater reads.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Bytef;
typedef unsigned long uLong;
typedef uLong uLongf;

#define Z_OK 0
#define Z_BUF_ERROR (-5)
#define Z_DATA_ERROR (-3)
#define Z_BEST_SPEED 1
#define Z_BEST_COMPRESSION 9

uLong compressBound(uLong sourceLen);
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);
int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);

#ifdef __cplusplus
}
#endif
