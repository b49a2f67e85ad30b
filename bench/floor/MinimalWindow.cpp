// lanes-min-window: the least a window of ours can be. An SDL2 window with the game's GL ES 2.0
// context (the same attributes and hints as the desktop window), cleared and swapped at 60 Hz.
// Its peak memory is the floor the desktop window's figure is read against.
//   lanes-min-window [--frame WxH] [--seconds S]
#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// VmHWM is the kernel's high-water mark of resident memory in kB, so one read at the end covers
// the whole run. atof skips the padding and stops at the unit: a line holding 20480 kB gives 20.0.
// A missing file or line gives 0.0, which means unknown.
double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0.0;
}

int usage() {
    std::fputs("usage: lanes-min-window [--frame WxH] [--seconds S]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 720, height = 1280;
    double seconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value fails the i + 1 test and ends in the usage
        // branch, as an unknown word does.
        if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
                return usage();
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            if (seconds <= 0) return usage();
        } else {
            return usage();
        }
    }
    // Makes SDL use EGL rather than GLX on X11; it has to be set before SDL loads its GL library.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "lanes-min-window: %s\n", SDL_GetError());
        return 3;
    }
    // These go in before SDL_CreateWindow because SDL picks the window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("lanes-min-window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the context null too, so the one test below reports either failure
    // with SDL's message and exit code 3.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "lanes-min-window: %s\n", SDL_GetError());
        SDL_Quit();
        return 3;
    }
    SDL_GL_SetSwapInterval(1);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long frames = 0;
    bool quit = false;
    while (!quit && Clock::now() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        const Clock::time_point started = Clock::now();
        glClearColor(0.9f, 0.95f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        ++frames;
        // The wait counts from the frame's start, so drawing and swapping use up part of the
        // 16.667 ms: after a 10 ms swap it sleeps about 6.7 ms. When the swap has already blocked
        // for longer, the wait returns at once.
        std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
    }
    std::fprintf(stderr, "lanes-min-window: %ld frames, peak memory %.1f MiB\n", frames, peakMemoryMiB());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
