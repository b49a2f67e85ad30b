// Around an stb implementation compiled into one of our files: its code does not meet our
// warning flags, and with stb found on an ordinary include path those warnings would stop the
// build.
#pragma once

// clang-format off
#define VELA_STB_WARNINGS_OFF                                              \
    _Pragma("GCC diagnostic push")                                         \
    _Pragma("GCC diagnostic ignored \"-Wmissing-field-initializers\"")     \
    _Pragma("GCC diagnostic ignored \"-Wunused-function\"")                \
    _Pragma("GCC diagnostic ignored \"-Wsign-compare\"")                   \
    _Pragma("GCC diagnostic ignored \"-Wimplicit-fallthrough\"")
// clang-format on

#define VELA_STB_WARNINGS_ON _Pragma("GCC diagnostic pop")
