// The desktop host: its options and data directory, fitting the frame into the window, SDL2_mixer
// sound with its ends reported on the main thread, and the program itself in a real window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/desktop/KeyInput.h"
#include "hosts/desktop/MixerAudioBackend.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/Window.h"
#include "vela/audio/AudioEngine.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/event/EventDispatcher.h"
#include "vela/event/EventListener.h"
#include "vela/io/FileUtils.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace fs = std::filesystem;
using namespace lanes::desktop;

namespace {

std::string buildDir() {
    const char* build = std::getenv("LANES_BUILD_DIR");
    return build ? build : ".";
}

bool parse(std::vector<const char*> args, Options& options, std::string& error) {
    args.insert(args.begin(), "lanes");
    return parseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(DesktopOptions, ValuesAndRefusals) {
    Options defaults;
    std::string error;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_EQ(defaults.frameWidth, 720);
    EXPECT_EQ(defaults.frameHeight, 1280);
    EXPECT_TRUE(defaults.dataDir.empty());
    EXPECT_FALSE(defaults.editor);

    Options options;
    ASSERT_TRUE(parse({"--frame", "1080x1920", "--data", "/tmp/d", "--editor", "--frames", "5", "--shot",
                       "a.png", "--seconds", "2.5"},
                      options, error))
        << error;
    EXPECT_EQ(options.frameWidth, 1080);
    EXPECT_EQ(options.frameHeight, 1920);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_TRUE(options.editor);
    EXPECT_EQ(options.frames, 5);
    EXPECT_EQ(options.shotPath, "a.png");
    EXPECT_DOUBLE_EQ(options.seconds, 2.5);

    const std::vector<std::vector<const char*>> bad = {
        {"--frame", "720"},
        {"--frame", "x1280"},
        {"--frame", "0x1280"},
        {"--frame", "-720x1280"},
        {"--frame", "72ax1"},
        {"--frame"},
        {"--data"},
        {"--data", ""},
        {"--frames", "0"},
        {"--frames", "3s"},
        {"--seconds", "0"},
        {"--seconds", "-1"},
        {"--seconds", "2s"},
        {"--seconds", "nan"},
        {"--seconds"},
        {"--shot", ""},
        {"--fullscreen"},
        {"--shot", "a.png"},
    };
    for (const auto& args : bad) {
        Options o;
        error.clear();
        EXPECT_FALSE(parse(args, o, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(o.frameWidth, 720);  // a refused frame leaves the default
    }
}

// SDL's keys and wheel as the game hears them: through the seam and the director's queue to a
// key listener, held keys' repeats left out, a flipped wheel turned round.
TEST(DesktopKeys, SdlKeysAndTheWheelReachTheGame) {
    vela::Director* director = vela::Director::getInstance();
    std::vector<std::string> heard;
    auto* keys = vela::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](vela::EventKeyboard* e) {
        heard.push_back("down " + std::to_string(static_cast<int>(e->getKeyCode())) + "/" +
                        std::to_string(e->getModifiers()));
    };
    keys->onKeyReleased = [&](vela::EventKeyboard* e) {
        heard.push_back("up " + std::to_string(static_cast<int>(e->getKeyCode())));
    };
    auto* wheel = vela::EventListenerMouse::create();
    wheel->onMouseScroll = [&](vela::EventMouse* e) {
        heard.push_back("wheel " + std::to_string(e->getScrollY()));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    director->getEventDispatcher()->addEventListenerWithFixedPriority(wheel, 1);

    auto key = [](Uint32 type, SDL_Keycode code, Uint16 mod, Uint8 repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    };
    SDL_Event turn{};
    turn.type = SDL_MOUSEWHEEL;
    turn.wheel.y = 2;
    turn.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_TRUE(handleKeyInput(key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL, 0)));
    EXPECT_TRUE(handleKeyInput(key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL, 1)));  // held: a repeat
    EXPECT_TRUE(handleKeyInput(key(SDL_KEYUP, SDLK_z, KMOD_LCTRL, 0)));
    EXPECT_TRUE(handleKeyInput(key(SDL_KEYDOWN, SDLK_F5, 0, 0)));  // not the game's
    EXPECT_TRUE(handleKeyInput(key(SDL_KEYDOWN, SDLK_TAB, KMOD_RSHIFT, 0)));
    EXPECT_TRUE(handleKeyInput(turn));
    EXPECT_FALSE(handleKeyInput(motion));
    director->step(1.0f / 60);
    const std::string z = std::to_string(static_cast<int>(vela::KeyCode::Z));
    const std::string tab = std::to_string(static_cast<int>(vela::KeyCode::TAB));
    EXPECT_EQ(heard, (std::vector<std::string>{"down " + z + "/2", "up " + z, "down " + tab + "/1",
                                               "wheel -2.000000"}));
    director->reset();

    struct Case {
        SDL_Keycode sdl;
        vela::KeyCode key;
    };
    const Case cases[] = {{SDLK_ESCAPE, vela::KeyCode::ESCAPE},
                          {SDLK_AC_BACK, vela::KeyCode::ESCAPE},
                          {SDLK_BACKSPACE, vela::KeyCode::BACKSPACE},
                          {SDLK_RETURN, vela::KeyCode::ENTER},
                          {SDLK_KP_ENTER, vela::KeyCode::ENTER},
                          {SDLK_SPACE, vela::KeyCode::SPACE},
                          {SDLK_LEFT, vela::KeyCode::LEFT},
                          {SDLK_RIGHT, vela::KeyCode::RIGHT},
                          {SDLK_UP, vela::KeyCode::UP},
                          {SDLK_DOWN, vela::KeyCode::DOWN},
                          {SDLK_PAGEUP, vela::KeyCode::PAGE_UP},
                          {SDLK_PAGEDOWN, vela::KeyCode::PAGE_DOWN},
                          {SDLK_a, vela::KeyCode::A},
                          {SDLK_m, vela::KeyCode::M},
                          {SDLK_z, vela::KeyCode::Z},
                          {SDLK_1, vela::KeyCode::NONE}};
    for (const Case& c : cases) EXPECT_EQ(keyCodeFor(c.sdl), c.key) << c.sdl;
    EXPECT_EQ(keyModifiersFor(KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_RGUI),
              vela::KeyModifier::SHIFT | vela::KeyModifier::CTRL | vela::KeyModifier::ALT |
                  vela::KeyModifier::META);
}

TEST(DesktopOptions, DataDirectoryFollowsXdg) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/lanes"},
        {nullptr, "/home/me", "/home/me/.local/share/lanes"},
        {"", "/home/me", "/home/me/.local/share/lanes"},
        {"relative/dir", "/home/me", "/home/me/.local/share/lanes"},  // relative XDG paths are ignored
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataDirFor(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DesktopWindow, FrameFitsTheDisplayAndTheWindow) {
    struct Size {
        int frameW, frameH, areaW, areaH, w, h;
    };
    const Size sizes[] = {
        {720, 1280, 1920, 1080, 546, 972},  // a tall phone on a wide display: nine tenths of its height
        {320, 480, 1920, 1080, 320, 480},   // fits: never scaled up
        {720, 1280, 0, 0, 720, 1280},       // no display size known
        {2000, 1000, 1280, 1024, 1152, 576},
    };
    for (const Size& s : sizes) {
        int w = 0, h = 0;
        windowSizeFor(s.frameW, s.frameH, s.areaW, s.areaH, w, h);
        EXPECT_EQ(w, s.w) << s.frameW << "x" << s.frameH;
        EXPECT_EQ(h, s.h) << s.frameW << "x" << s.frameH;
    }

    // A wider window than the frame: bars left and right, the frame centred.
    Letterbox box = letterboxFor(1000, 1280, 720, 1280);
    EXPECT_EQ(box.scale, 1.0f);
    EXPECT_EQ(box.x, 140);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 720);
    EXPECT_EQ(box.height, 1280);
    // Half the size and taller: bars above and below.
    box = letterboxFor(360, 700, 720, 1280);
    EXPECT_EQ(box.scale, 0.5f);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 30);
    EXPECT_EQ(box.width, 360);
    EXPECT_EQ(box.height, 640);
    box = letterboxFor(0, 0, 720, 1280);
    EXPECT_EQ(box.width, 0);
}

class MixerSound : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(mixer_.open(error)) << error;
        vela::FileUtils* files = vela::FileUtils::getInstance();
        files->setDefaultResourceRootPath(buildDir() + "/assets");
        files->setSearchPaths({"iphone"});
        ASSERT_TRUE(files->isFileExist("sfx/sfx-button.ogg"));
        vela::AudioEngine::setBackend(&mixer_);
    }
    void TearDown() override {
        vela::AudioEngine::reset();
        vela::AudioEngine::setBackend(nullptr);
        mixer_.close();
        vela::FileUtils::getInstance()->reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Runs frames as the host does, for up to `seconds` or until `done`.
    template <typename Done>
    static void runFrames(double seconds, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !done()) {
            vela::AudioEngine::update(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    MixerAudioBackend mixer_;
};

TEST_F(MixerSound, AnEffectThatEndsIsReportedOnceOnTheMainThread) {
    int calls = 0;
    std::thread::id thread;
    const int handle = vela::AudioEngine::play2d("sfx/sfx-button.ogg", false, 0.5f);
    ASSERT_GE(handle, 0);
    const float duration = vela::AudioEngine::getDuration(handle);
    EXPECT_GT(duration, 0.0f);
    EXPECT_LT(duration, 3.0f);
    vela::AudioEngine::setFinishCallback(handle, [&](int h, const std::string&) {
        EXPECT_EQ(h, handle);
        ++calls;
        thread = std::this_thread::get_id();
    });
    runFrames(duration + 3.0, [&] { return calls > 0; });
    runFrames(0.2, [] { return false; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_FALSE(vela::AudioEngine::isPlaying(handle));
}

// A sound file that cannot be read (here: an Ogg page and nothing a decoder can use): one log
// line, however often it is asked for, and silence for it alone.
TEST_F(MixerSound, AnUnreadableSoundIsLoggedOnceAndStaysSilent) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("lanes-mixer-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir + "/sfx");
    std::ofstream(dir + "/sfx/bad.ogg", std::ios::binary)
        << std::string("OggS\0\2", 6) << std::string(200, '\x55');
    vela::FileUtils::getInstance()->setSearchPaths({"iphone", dir});
    std::vector<std::string> lines;
    vela::setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vela::AudioEngine::play2d("sfx/bad.ogg"), vela::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_GE(vela::AudioEngine::play2d("sfx/sfx-button.ogg"), 0);
    vela::setLogSink(nullptr);
    int about = 0;
    for (const std::string& line : lines) about += line.find("bad.ogg") != std::string::npos;
    EXPECT_EQ(about, 1);
    std::filesystem::remove_all(dir);
}

TEST_F(MixerSound, StoppingIsNotFinishing) {
    int calls = 0;
    const int effect = vela::AudioEngine::play2d("sfx/sfx-finish.ogg");
    const int music = vela::AudioEngine::play2d("bgm/bgm-main.ogg");  // long enough to be streamed
    ASSERT_GE(effect, 0);
    ASSERT_GE(music, 0);
    EXPECT_GE(vela::AudioEngine::getDuration(music), MixerAudioBackend::kStreamSeconds);
    for (int handle : {effect, music}) {
        vela::AudioEngine::setFinishCallback(handle, [&](int, const std::string&) { ++calls; });
    }
    vela::AudioEngine::setVolume(music, 0.2f);
    vela::AudioEngine::stop(effect);
    vela::AudioEngine::stop(music);
    // The next sounds take the freed channel and stream; only their own ends count.
    int ends = 0;
    const int next = vela::AudioEngine::play2d("sfx/sfx-button.ogg");
    ASSERT_GE(next, 0);
    vela::AudioEngine::setFinishCallback(next, [&](int, const std::string&) { ++ends; });
    runFrames(vela::AudioEngine::getDuration(next) + 3.0, [&] { return ends > 0; });
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(vela::AudioEngine::play2d("sfx/no-such-sound.ogg"), -1);
}

TEST_F(MixerSound, APausedSoundEndsOnlyAfterItResumes) {
    const int music = vela::AudioEngine::play2d("bgm/bgm-main.ogg");  // streamed
    ASSERT_GE(music, 0);
    vela::AudioEngine::pause(music);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
    vela::AudioEngine::resume(music);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // Stopped while paused, the next track plays.
    vela::AudioEngine::pause(music);
    vela::AudioEngine::stop(music);
    const int next = vela::AudioEngine::play2d("bgm/bgm-main.ogg");
    ASSERT_GE(next, 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    vela::AudioEngine::stop(next);

    int ends = 0;
    const int effect = vela::AudioEngine::play2d("sfx/sfx-button.ogg");
    ASSERT_GE(effect, 0);
    const double duration = vela::AudioEngine::getDuration(effect);
    vela::AudioEngine::setFinishCallback(effect, [&](int, const std::string&) { ++ends; });
    vela::AudioEngine::pause(effect);
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    runFrames(duration + 0.3, [] { return false; });
    EXPECT_EQ(ends, 0);
    // Had it played on, its end would come at once; paused, the rest of it is still to play.
    vela::AudioEngine::resume(effect);
    EXPECT_EQ(Mix_Paused(-1), 0);
    const auto resumed = std::chrono::steady_clock::now();
    runFrames(duration + 3.0, [&] { return ends > 0; });
    EXPECT_EQ(ends, 1);
    EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - resumed).count(),
              duration / 2);
}

// The program as a player starts it, in a window: under Xvfb where it is installed, else on SDL's
// offscreen video driver. It quits by itself after a few frames and leaves its last frame.
TEST(DesktopProgram, OpensItsWindowDrawsTheGameAndKeepsItsFiles) {
    const std::string lanes = buildDir() + "/hosts/desktop/lanes";
    ASSERT_TRUE(fs::exists(lanes)) << lanes;
    std::string pattern = (fs::temp_directory_path() / "lanes-desktop-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path shot = dir / "shot.png";
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    // Under the sanitizers the window system's libraries (D-Bus, the GL driver's generated code)
    // leave blocks at exit that no suppression can name; the game's own code is leak-checked in
    // process by the other tests.
    const std::string env = "env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";
    const std::string run = xvfb ? "xvfb-run -a " + env : env + "SDL_VIDEODRIVER=offscreen ";
    const std::string command = run + lanes + " --frame 480x800 --data " + (dir / "data").string() +
                                " --frames 40 --shot " + shot.string() + " 2>" + (dir / "log.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 800);
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; i += 7) {
        colours.insert(pixels[i * 4] | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2] << 16);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 20u);  // the board, its lanes and the tutorial's text, not a blank frame

    EXPECT_TRUE(fs::exists(dir / "data" / "settings.txt"));
    EXPECT_TRUE(fs::exists(dir / "data" / "usr-data-2020.db"));
    auto readLog = [&dir] {
        std::ifstream file(dir / "log.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::string log = readLog();
    EXPECT_NE(log.find("SearchPath: ipad"), std::string::npos) << log;
    EXPECT_NE(log.find("first frame drawn"), std::string::npos) << log;
    // Its last line: the frames drawn and shown, and the peak memory.
    auto lastLine = [](const std::string& text) {
        const size_t end = text.find_last_not_of('\n');
        const size_t start = text.rfind('\n', end);
        return text.substr(start == std::string::npos ? 0 : start + 1,
                           end - (start == std::string::npos ? 0 : start + 1) + 1);
    };
    long drawn = 0;
    double peak = 0;
    EXPECT_EQ(std::sscanf(lastLine(log).c_str(), "lanes: %ld frames, peak memory %lf MiB", &drawn, &peak), 2)
        << log;
    EXPECT_GT(drawn, 0);
    EXPECT_GT(peak, 0.0);

    // --seconds quits by itself too, with the same last line.
    const std::string timed = run + lanes + " --frame 480x800 --data " + (dir / "data").string() +
                              " --seconds 1 2>" + (dir / "log.txt").string();
    ASSERT_EQ(std::system(timed.c_str()), 0) << timed;
    const std::string timedLog = readLog();
    EXPECT_EQ(
        std::sscanf(lastLine(timedLog).c_str(), "lanes: %ld frames, peak memory %lf MiB", &drawn, &peak), 2)
        << timedLog;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// A FIFO at the progress file does not hold the window's start (the game is launched on a thread
// the window waits for): it still ends at --seconds and on SIGTERM. A second window on the same
// folder says once that another game is open there.
TEST(DesktopProgram, AFifoAtTheProgressFileAndASecondWindow) {
    const std::string lanes = buildDir() + "/hosts/desktop/lanes";
    ASSERT_TRUE(fs::exists(lanes)) << lanes;
    std::string pattern = (fs::temp_directory_path() / "lanes-desktop-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "data");
    ASSERT_EQ(mkfifo((dir / "data" / "usr-data-2020.db").c_str(), 0600), 0);
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    const std::string env = "env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";
    const std::string game = lanes + " --frame 240x400 --data " + (dir / "data").string();
    const std::string first = (dir / "first.txt").string(), second = (dir / "second.txt").string();
    // Inside one shell, so that the signal reaches the game itself; every wait is bounded.
    // Under Xvfb with xdotool, the second window's title is read while it is open.
    const std::string titles = (dir / "titles.txt").string();
    const bool readTitles = xvfb && std::system("command -v xdotool >/dev/null 2>&1") == 0;
    const std::string script =
        game + " --seconds 60 2>" + first + " & pid=$!; " + "for i in $(seq 300); do grep -q 'first frame drawn' " +
        first + " && break; sleep 0.1; done; " + game + " --seconds 3 2>" + second + " & pid2=$!; " +
        "for i in $(seq 300); do grep -q 'first frame drawn' " + second + " && break; sleep 0.1; done; " +
        (readTitles ? "xdotool search --name 'another game is open' getwindowname %@ >" + titles + " 2>&1; " : "") +
        "wait $pid2 || exit 3; kill -TERM $pid; wait $pid";
    std::ofstream((dir / "run.sh").string()) << script << "\n";
    const std::string command = "timeout 120 " + (xvfb ? "xvfb-run -a " + env : env + "SDL_VIDEODRIVER=offscreen ") +
                                "sh " + (dir / "run.sh").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto logOf = [](const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    for (const std::string& path : {first, second}) {
        const std::string log = logOf(path);
        EXPECT_EQ(count(log, "usr-data-2020.db cannot be read (not a regular file"), 1) << log;
        EXPECT_EQ(count(log, "peak memory"), 1) << "ended as usual: " << log;
    }
    EXPECT_EQ(count(logOf(first), "another game is open"), 0);
    EXPECT_EQ(count(logOf(second), "another game is open in " + (dir / "data").string()), 1) << logOf(second);
    if (readTitles) {
        EXPECT_EQ(logOf(titles), "Lanes (another game is open on " + (dir / "data").string() + ")\n");
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// Both the window and ./play, which stops before building anything.
TEST(DesktopProgram, WithoutADisplayItSaysWhatToDo) {
    const char* source = std::getenv("LANES_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    struct Case {
        std::string program;
        int status;
    };
    const Case cases[] = {{buildDir() + "/hosts/desktop/lanes", 3}, {std::string(source) + "/play", 1}};
    // A name of this process alone: other builds of the tree may run this test at the same time.
    const std::string out =
        (fs::temp_directory_path() / ("lanes-nodisplay-" + std::to_string(getpid()) + ".txt")).string();
    for (const Case& c : cases) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + c.program +
                                    " >" + out + " 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.program << ": " << status;
        std::FILE* file = std::fopen(out.c_str(), "r");
        ASSERT_NE(file, nullptr);
        char buffer[2048] = {};
        std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        const std::string text = buffer;
        EXPECT_NE(text.find("no display"), std::string::npos) << text;
        EXPECT_NE(text.find("xvfb-run -a ./play"), std::string::npos) << text;
        EXPECT_NE(text.find("lanes-headless"), std::string::npos) << text;
        EXPECT_EQ(text.find("building"), std::string::npos) << text;
    }
    std::remove(out.c_str());
}

// ./play --help and ./play --web --help answer at once: with no build tools on the PATH they
// still print their help, and ./play's holds the window's own --help word for word.
TEST(DesktopProgram, PlayHelpBuildsNothing) {
    const char* source = std::getenv("LANES_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path dir = fs::temp_directory_path() / ("lanes-playhelp-" + std::to_string(::getpid()));
    fs::create_directories(dir / "bin");
    for (const char* tool : {"bash", "env", "dirname", "cat"}) {
        fs::create_symlink(fs::path("/usr/bin") / tool, dir / "bin" / tool);
    }
    auto output = [&](const std::string& command, int& status) {
        const std::string out = (dir / "out.txt").string();
        status = std::system((command + " >" + out + " 2>&1 </dev/null").c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    int status = 0;
    const std::string window = output(buildDir() + "/hosts/desktop/lanes --help", status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << window;
    const std::string bare = "env -i PATH=" + (dir / "bin").string() + " " + source + "/play";
    const std::string play = output(bare + " --help", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << play;
    EXPECT_NE(play.find(window), std::string::npos) << play;
    const std::string web = output(bare + " --web --help", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << web;
    EXPECT_NE(web.find("Usage: ./play --web"), std::string::npos) << web;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
