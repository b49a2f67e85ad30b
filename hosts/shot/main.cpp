// lanes-shot: one level as a PNG, drawn as the game draws it once the level has come in.
//     lanes-shot --level N --frame WxH [--assets DIR] OUT.png
// Status 0 when the picture is written, 2 for bad options, 1 when the level, the assets or the
// picture cannot be made; one line on standard error says which.
//
// The shortest complete host: it walks hosts/common/GameHost.h's checklist in order, on an
// offscreen GL target, silent sound and a data folder of its own that it removes at the end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameApplication.h"
#include "hosts/common/GameHost.h"
#include "hosts/common/HostCipher.h"
#include "hosts/common/HostOptions.h"
#include "vela/audio/AudioEngine.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/base/Log.h"
#include "vela/gl/GLRenderer.h"
#include "vela/gl/OffscreenTarget.h"
#include "vela/image/PngWriter.h"
#include "vela/platform/GLView.h"

namespace {

namespace fs = std::filesystem;
using namespace lanes;

constexpr const char* kUsage =
    "usage: lanes-shot --level N --frame WxH [--assets DIR] OUT.png\n"
    "Writes level N (0 is the first) as the game shows it once it has come in, as a PNG of\n"
    "WxH pixels. DIR holds iphone/, ipad/ and ipadhd/ (default: the build's assets).\n";
// The entrance is over within a few seconds; a level that never comes to rest (a looping
// pointer) is taken at this point, the same frame every run.
constexpr int kMaxFrames = 600;

struct Options {
    bool help = false;
    bool editor = false;
    int level = -1;
    int frameWidth = 0;
    int frameHeight = 0;
    std::string dataDir;
    std::string assetsDir;
    std::string outPath;
};

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    const host::SharedOptions shared{options.help,        options.editor,  options.frameWidth,
                                     options.frameHeight, options.dataDir, "1080x1920"};
    auto own = [&](const std::string& arg, const host::OptionValue& value, std::string& message) {
        if (arg == "--level") {
            std::string v;
            if (!value(v)) return host::OptionRead::Refused;
            if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) {
                message = "--level wants a level number, e.g. 12, not '" + v + "'";
                return host::OptionRead::Refused;
            }
            options.level = std::atoi(v.c_str());
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) return host::OptionRead::Refused;
        } else if (!arg.empty() && arg[0] != '-') {
            if (!options.outPath.empty()) {
                message = "one PNG file to write, not both '" + options.outPath + "' and '" + arg + "'";
                return host::OptionRead::Refused;
            }
            options.outPath = arg;
        } else {
            return host::OptionRead::Unknown;
        }
        return host::OptionRead::Taken;
    };
    if (!host::parseHostOptions(argc, argv, shared, own, error)) return false;
    if (options.help) return true;
    if (options.editor || !options.dataDir.empty()) {
        error = std::string(options.editor ? "--editor" : "--data") + " is not an option of lanes-shot";
    } else if (options.level < 0) {
        error = "--level N is needed";
    } else if (options.frameWidth == 0) {
        error = "--frame WxH is needed";
    } else if (options.outPath.empty()) {
        error = "the PNG file to write is needed";
    }
    return error.empty();
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "lanes-shot: %s\n", message.c_str());
    return status;
}

int noLevel(int level) {
    return fail("no level " + std::to_string(level) + " (the levels are 0.." + std::to_string(host::levelCount() - 1) +
                    ")",
                1);
}

// Everything the run made, undone in the checklist's order whatever way it ends.
struct Run {
    std::string dataDir;
    vela::SilentAudioBackend audio;
    std::unique_ptr<vela::OffscreenTarget> target;
    std::unique_ptr<vela::GLRenderer> renderer;
    ~Run() {
        if (target) target->makeCurrent();
        host::useRenderer(nullptr);
        renderer.reset();  // its GL objects go while the context is there
        host::shutDownGame();
        GameApplication::destroyInstance();
        target.reset();
        std::error_code ignored;
        if (!dataDir.empty()) fs::remove_all(dataDir, ignored);
    }
};

int shoot(const Options& options) {
    if (options.level >= host::levelCount()) return noLevel(options.level);
    Run run;
    std::string error;
    // 1. Files: the assets, and a fresh data folder, so no player's progress is read or written.
    const std::string assets = options.assetsDir.empty() ? host::findBuiltAssets() : options.assetsDir;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "lanes-shot-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return fail("cannot make a temporary data folder", 1);
    run.dataDir = pattern;
    if (!host::useGameFiles(assets, run.dataDir, error)) return fail(error, 1);
    // 2. Sound: none heard, but timed as the game expects.
    vela::AudioEngine::setBackend(&run.audio);
    // 3. The progress cipher, answering at once.
    host::installHostCipher(host::AnswerTiming::Immediate);
    // 4. The start: the view, the drawing surface and its renderer, the launch, then the level.
    GameApplication* app = GameApplication::createInstance();
    host::prepareGame(*app, options.frameWidth, options.frameHeight);
    run.target = vela::OffscreenTarget::create(options.frameWidth, options.frameHeight,
                                               vela::GLView::getGLContextAttrs(), error);
    if (!run.target) return fail("no offscreen GL to draw with: " + error, 1);
    run.renderer = std::make_unique<vela::GLRenderer>();
    if (!run.renderer->init(error)) return fail("the GL renderer cannot start: " + error, 1);
    host::useRenderer(run.renderer.get());
    if (!host::launchGame(*app, false, error)) return fail(error, 1);
    if (!host::gameArtworkComplete()) return fail("the artwork in '" + assets + "' is incomplete or damaged", 1);
    if (!host::playLevelAt(options.level)) return noLevel(options.level);
    // 5. Frames of exactly 1/60 s until the level has come in and nothing moves.
    host::stepGame(1.0f / 60.0f);
    for (int frame = 1; frame < kMaxFrames && !host::gameIsStill(); ++frame) host::stepGame(1.0f / 60.0f);
    host::redrawGame();
    host::stepGame(0.0f);
    std::vector<uint8_t> pixels;
    if (!run.target->readPixels(pixels)) return fail("cannot read the frame back", 1);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the screen shows no alpha
    if (!vela::writePng(options.outPath, pixels.data(), options.frameWidth, options.frameHeight, error)) {
        return fail(error, 1);
    }
    // 7. The shutdown, in Run's destructor.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        if (error.find("--help") == std::string::npos) error += " (see --help)";
        return fail(error, 2);
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The game's own log stays out of the way; only this host's one line speaks.
    vela::setLogSink([](const std::string&) {});
    return shoot(options);
}
