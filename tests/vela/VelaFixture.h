// A clean director on a 640 x 960 frame (design 320 x 480, scale 2), a temporary resource
// folder, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vela/vela.h"

namespace vela_test {

// gtest builds a new object for each test, so logLines starts empty and dir belongs to the running
// test alone. State kept in the singletons outlives that object, which is why both SetUp and
// TearDown reset the director.
class VelaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vela::Director::getInstance()->reset();
        vela::FileUtils::getInstance()->reset();
        vela::UserDefault::getInstance()->reset();
        vela::TextureCache::clearAtlasKey();
        // The process id keeps test runs going on at the same time out of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("vela-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "res");
        std::filesystem::create_directories(dir / "data");
        vela::FileUtils::getInstance()->setDefaultResourceRootPath(dir.string());
        vela::FileUtils::getInstance()->setSearchPaths({"res"});
        vela::FileUtils::getInstance()->setWritablePath((dir / "data").string());
        auto* view = vela::GLView::createWithFrameSize("test", vela::Size(640, 960));
        // Both axes give the same ratio, 640 / 320 = 960 / 480 = 2.
        view->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        vela::Director::getInstance()->setOpenGLView(view);
        // The sink holds this, so it must be taken out before the fixture is destroyed.
        vela::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        vela::Director::getInstance()->reset();
        // Comes after the director's reset, so lines logged during that reset still reach
        // logLines.
        vela::setLogSink(nullptr);
        std::filesystem::remove_all(dir);
    }

    // The path starts at dir, so a resource needs the "res/" prefix. The temporary stream closes
    // at the end of its statement, so the bytes are written out before a test reads them.
    void writeFile(const std::string& relative, const std::string& bytes) {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Steps the director by whole frames of exactly 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) vela::Director::getInstance()->step(1.0f / 60.0f);
    }

    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    vela::Scene* runScene() {
        vela::Scene* scene = vela::Scene::create();
        vela::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    std::filesystem::path dir;
    std::vector<std::string> logLines;
};

}  // namespace vela_test
