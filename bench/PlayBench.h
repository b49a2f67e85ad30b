// The play scene's world for the frame benchmarks: the director, files and settings in a
// temporary directory, a frame of the given size, level 59 chosen. Uses the generated sheets and
// font beside the program when they are there (as a release build has them), and small stand-in
// sheets otherwise.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/app/GameAssets.h"
#include "game/state/GameManager.h"
#include "vela/vela.h"

namespace lanes_bench {

namespace fs = std::filesystem;

// The assets folder of the build this program belongs to, or "".
inline std::string builtAssets() {
    std::error_code ec;
    // On Linux this link names the running executable, so the result does not depend on the
    // working directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    // Two levels up from the program: /b/bench/lanes-bench gives /b/assets.
    const fs::path assets = exe.parent_path().parent_path() / "assets";
    // One known file stands for the whole folder. With the error code passed in, a failed lookup
    // yields "" instead of an exception.
    return fs::exists(assets / "ipadhd" / "UI.plist", ec) ? assets.string() : "";
}

// Registers the frame names under two opaque white textures, one per sheet, so that sprites of
// different sheets still break a batch. All names of a sheet share the same 16 x 16 corner.
inline void standInSheets() {
    for (const char* sheetName : {"board", "hud"}) {
        std::vector<uint8_t> rgba(64 * 64 * 4, 255);
        vela::Texture2D* texture = vela::Texture2D::createWithRGBA(rgba.data(), 64, 64, sheetName);
        const bool board = std::string(sheetName) == "board";
        std::vector<std::string> names;
        if (board) {
            names = {"Tile.png", "TileFlat.png", "Border.png"};
            for (int i = 0; i <= 4; ++i) names.push_back("Dot" + std::to_string(i) + ".png");
        } else {
            names = {"ButtonBase.png", "ButtonBaseFull.png", "ButtonBaseShort.png"};
        }
        for (const std::string& name : names) {
            vela::SpriteFrameCache::getInstance()->addSpriteFrame(
                vela::SpriteFrame::create(texture, vela::Rect(0, 0, 16, 16), false, vela::Vec2(),
                                          vela::Size(16, 16)),
                name);
        }
    }
}

// Sets up process-wide singletons and undoes that in the destructor, so only one may exist at a
// time, and it must outlive the scene work done with it.
struct PlayBench {
    vela::GLView* view = nullptr;
    std::string dataDir;
    bool realAssets = false;

    explicit PlayBench(int width = 1080, int height = 1920) {
        vela::Director* director = vela::Director::getInstance();
        director->reset();
        vela::setLogSink([](const std::string&) {});
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "lanes-bench-play-XXXXXX").string();
        dataDir = mkdtemp(pattern.data());
        vela::FileUtils* files = vela::FileUtils::getInstance();
        files->reset();
        files->setWritablePath(dataDir);
        vela::UserDefault::getInstance()->setFilePath(dataDir + "/settings.txt");
        view = vela::GLView::createWithFrameSize(
            "bench", vela::Size(static_cast<float>(width), static_cast<float>(height)));
        // This reference lasts until the destructor's release, so the autorelease pool can be
        // cleared meanwhile, as BM_GameSceneBuild does on each iteration.
        view->retain();
        view->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);

        const std::string assets = builtAssets();
        realAssets = !assets.empty();
        if (realAssets) {
            files->setDefaultResourceRootPath(assets);
            files->setSearchPaths({"ipadhd"});
            director->setContentScaleFactor(4);
            // Part 0 is supplied before the manager is first fetched and part 1 after it, both
            // ahead of loadAssets.
            supplyAtlasKeyPart(0);
        }
        GameManager* gm = GameManager::getInstance();
        if (realAssets) {
            supplyAtlasKeyPart(1);
            loadAssets();
        } else {
            standInSheets();
        }
        gm->setIsMusicOn(false);
        gm->setIsSoundOn(false);
        // Indices start at 0, so 59 is the last of the sixty levels.
        gm->setCurLvlIdx(59);
    }

    ~PlayBench() {
        GameManager::destroyInstanceForTesting();
        vela::Director* director = vela::Director::getInstance();
        // In BM_PlayFrame the renderer is declared after the bench and is therefore already
        // destroyed here; the director must drop its pointer before anything else can use it.
        director->setRenderer(nullptr);
        director->reset();
        vela::UserDefault::getInstance()->reset();
        vela::FileUtils::getInstance()->reset();
        vela::AutoreleasePool::clear();
        // Detached before the release below, which may free the view.
        director->setOpenGLView(nullptr);
        view->release();
        vela::setLogSink({});
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the program.
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }
};

}  // namespace lanes_bench
