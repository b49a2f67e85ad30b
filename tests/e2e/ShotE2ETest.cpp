// lanes-shot, the program: its picture of a level is the headless driver's shot of that level
// once it has come in, and every way it can fail gives its status and one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/DriverRun.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace lanes::e2e {
namespace {

// The build folder comes from LANES_BUILD_DIR; when that is unset the path is relative to the
// folder the test runs in.
fs::path shotPath() {
    const char* build = std::getenv("LANES_BUILD_DIR");
    return fs::path(build ? build : ".") / "hosts" / "shot" / "lanes-shot";
}

struct ShotRun {
    int status = -1;
    std::string err;
};

// The arguments go into the shell line as they stand, so one string can carry several options and
// the caller must quote its own paths. Each run in the same folder overwrites shot-err.txt, which
// is why the text is read into the result at once.
ShotRun runShot(const fs::path& dir, const std::string& args) {
    const std::string command =
        "'" + shotPath().string() + "' " + args + " > /dev/null 2> '" + (dir / "shot-err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    // A run that did not exit normally gives -1, which equals none of the statuses the tests
    // expect.
    return ShotRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir / "shot-err.txt")};
}

// Both images decoded: equal sizes and every pixel the same.
::testing::AssertionResult samePixels(const fs::path& a, const fs::path& b) {
    int aw = 0, ah = 0, bw = 0, bh = 0, n = 0;
    // Asking for 4 channels makes both buffers width * height * 4 bytes, whatever the files store;
    // n only receives the file's own channel count and is not used.
    unsigned char* pa = stbi_load(a.string().c_str(), &aw, &ah, &n, 4);
    unsigned char* pb = stbi_load(b.string().c_str(), &bw, &bh, &n, 4);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (!pa || !pb) {
        result = ::testing::AssertionFailure() << "cannot read " << (pa ? b : a);
    } else if (aw != bw || ah != bh) {
        // Sizes must agree before the loop below, because it indexes both buffers by the first
        // image's size.
        result = ::testing::AssertionFailure() << aw << "x" << ah << " against " << bw << "x" << bh;
    } else {
        long differing = 0;
        // This counts channel values, not pixels: one pixel off in red and green adds 2.
        for (long i = 0; i < static_cast<long>(aw) * ah * 4; ++i) differing += pa[i] != pb[i];
        if (differing) result = ::testing::AssertionFailure() << differing << " channel values differ";
    }
    // Every outcome comes through here, so both buffers are freed even when only one image could
    // be read; freeing null does nothing.
    stbi_image_free(pa);
    stbi_image_free(pb);
    return result;
}

class ShotTest : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a program that was not
        // built is reported by its path.
        ASSERT_TRUE(fs::exists(shotPath())) << shotPath();
        ASSERT_TRUE(fs::exists(progressToolPath())) << progressToolPath();
    }
};

TEST_F(ShotTest, PicturesALevelAsTheHeadlessDriverShowsItOnceItHasComeIn) {
    const struct {
        int level;
        const char* frame;
    } cases[] = {{12, "1080x1920"}, {45, "750x1334"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + c.frame);
        // The second case writes over both pictures. The status assertions come before the
        // comparison, so a failed run cannot leave the first case's picture to be compared.
        const fs::path mine = dir / "shot.png";
        const fs::path theirs = dir / "headless.png";
        const ShotRun shot =
            runShot(dir, "--level " + std::to_string(c.level) + " --frame " + c.frame + " '" + mine.string() + "'");
        ASSERT_EQ(shot.status, 0) << shot.err;
        EXPECT_EQ(shot.err, "");
        // Without the wait the shot could catch the level still coming in, and its pixels would
        // differ.
        const DriverRun driver = runDriver(dir, "wait 3\nshot " + theirs.string() + "\n",
                                           dataAtLevel(dir / "data", c.level) + " --frame " + c.frame);
        ASSERT_EQ(driver.status, 0) << driver.err;
        EXPECT_TRUE(samePixels(mine, theirs));
    }
}

TEST_F(ShotTest, RefusalsGiveTheirStatusAndOneLine) {
    // An asset folder that is there but has nothing in it, to tell "incomplete or damaged" from
    // "no assets at".
    fs::create_directories(dir / "empty" / "iphone");
    const std::string out = " '" + (dir / "out.png").string() + "'";
    // Levels count from 0, so the count itself is the first number past the end: with 60 levels,
    // 60 is refused and the range reads 0..59.
    const std::string beyond = std::to_string(kLevelCount);
    // Status 2 is for arguments that are missing or malformed, 1 for a well-formed request that
    // cannot be carried out.
    const struct {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--frame 100x100" + out, 2, "--level N is needed"},
        {"--level 3" + out, 2, "--frame WxH is needed"},
        {"--level 3 --frame 100x100", 2, "the PNG file to write is needed"},
        {"--level three --frame 100x100" + out, 2, "--level wants a level number"},
        {"--level 3 --frame 100x0" + out, 2, "--frame wants WIDTHxHEIGHT"},
        {"--level 3 --frame 100x100 --data /tmp" + out, 2, "--data is not an option of lanes-shot"},
        {"--level 3 --frame 100x100 a.png b.png", 2, "one PNG file to write"},
        {"--level " + beyond + " --frame 100x100" + out, 1,
         "no level " + beyond + " (the levels are 0.." + std::to_string(kLevelCount - 1) + ")"},
        {"--level 3 --frame 100x100 --assets /nonexistent" + out, 1, "no assets at '/nonexistent'"},
        {"--level 3 --frame 100x100 --assets '" + (dir / "empty").string() + "'" + out, 1,
         "is incomplete or damaged"},
        {"--level 3 --frame 100x100 /nonexistent/out.png", 1, "cannot write /nonexistent/out.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ShotRun r = runShot(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("lanes-shot: ", 0), 0u) << r.err;
        // The first newline must be the last character: in a text of 14 characters it is found at
        // 13. An empty text would pass this line alone, since npos equals 0 - 1 wrapped around,
        // but the prefix check above fails on it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    }
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

}  // namespace
}  // namespace lanes::e2e
