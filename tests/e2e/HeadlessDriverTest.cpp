// The headless driver run in-process on a small scene of the test's own: the virtual clock,
// touches in frame pixels, tap-node, the dump's lines, screenshots and script errors.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/state/HostBridge.h"
#include "hosts/headless/Driver.h"
#include "vela/vela.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace lanes::headless {
namespace {

namespace fs = std::filesystem;

// Design 320 wide on a 640 x 960 frame: 2 pixels per point, 480 points high.
class TestApp : public vela::Application {
  public:
    // Filled in arrival order by record and not cleared at launch, so a test that launches this
    // app more than once finds the touches of all its runs here.
    std::vector<std::string> touches;  // "began x y" in design points
    // Null until launch, then set to the new scene's button each time. The node belongs to the
    // scene graph; this is just a way for the tests to reach it.
    vela::LayerColor* button = nullptr;

    bool applicationDidFinishLaunching() override {
        vela::Director* director = vela::Director::getInstance();
        // With the width fixed at 320, a 640 pixel frame gives a scale of 2, and 960 / 2 makes the
        // visible height 480, the same as the height asked for here.
        director->getOpenGLView()->setDesignResolutionSize(320, 480, vela::ResolutionPolicy::FIXED_WIDTH);
        vela::Scene* scene = vela::Scene::create();
        scene->addChild(vela::LayerColor::create({0, 0, 255, 255}), -1, "background");

        // Spans design x 110..210 and y 200..250, so its centre is (160, 225), the point tap-node
        // is expected to touch.
        button = vela::LayerColor::create({255, 0, 0, 255}, 100, 50);
        button->setPosition(110, 200);
        scene->addChild(button, 2, "button");

        vela::Node* marker = vela::Node::create();
        marker->setContentSize(vela::Size(20, 10));
        marker->setAnchorPoint(vela::Vec2(1, 0));
        marker->setPosition(50, 100);
        marker->setOpacity(128);
        // The quotes in the name make the dump escape them, and z 5 puts this node last among the
        // scene's children.
        scene->addChild(marker, 5, "marker \"one\"");

        vela::Node* hidden = vela::Node::create();
        // Only this parent is hidden; its child keeps its own visible flag. At z 1 the pair comes
        // before the real button at z 2, so a search by name that ignored the parents would meet
        // the wrong "button" first.
        hidden->setVisible(false);
        scene->addChild(hidden, 1, "hidden");
        hidden->addChild(vela::Node::create(), 0, "button");  // same name, but not visible

        auto* listener = vela::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](vela::Touch* t, vela::Event*) { return record("began", t); };
        listener->onTouchMoved = [this](vela::Touch* t, vela::Event*) { record("moved", t); };
        listener->onTouchEnded = [this](vela::Touch* t, vela::Event*) {
            record("ended", t);
            // A touch that ends inside the button turns it green. This is the lasting sign of a
            // tap that the tests read back from the node's colour and from screenshots.
            if (button->getBoundingBox().containsPoint(t->getLocation())) button->setColor({0, 255, 0});
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        director->runWithScene(scene);
        return true;
    }
    // Stopping the animation is what holds the director's total time still while the driver goes
    // on counting frames.
    void applicationDidEnterBackground() override { vela::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { vela::Director::getInstance()->startAnimation(); }

  private:
    // The result is true because onTouchBegan passes it on: a one-by-one listener gets the moves
    // and the end of a touch only if it claimed its beginning.
    bool record(const char* what, vela::Touch* t) {
        std::ostringstream line;
        line << what << " " << t->getLocation().x << " " << t->getLocation().y;
        touches.push_back(line.str());
        return true;
    }
};

// Gives each test its own temporary directory, options that point into it and a fresh TestApp. A
// test builds a Driver from the options, after any change to them, and hands it to runScript; the
// dumps gather in `out` and a script's failure in `error`.
class HeadlessDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "lanes-driver-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::create_directories(dir / "assets" / "iphone");
        options.frameWidth = 640;
        options.frameHeight = 960;
        options.assetsDir = (dir / "assets").string();
        options.dataDir = (dir / "data").string();
        options.logPath = (dir / "log.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Starts the driver and runs `script`; returns the run's result.
    bool runScript(Driver& driver, const std::string& script) {
        // The order is prepare, launch, run. This is for a driver's first script; a test that goes
        // on with the same running game calls driver.run itself.
        std::string startError;
        EXPECT_TRUE(driver.prepare(startError)) << startError;
        EXPECT_TRUE(driver.launch(app, startError)) << startError;
        std::istringstream in(script);
        return driver.run(in, out, error);
    }
    // Splits everything written to `out` so far, so the lines of several dumps follow each other
    // in one list.
    std::vector<std::string> dumpLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir;
    Options options;
    TestApp app;
    std::ostringstream out;
    std::string error;
};

TEST_F(HeadlessDriverTest, WaitsAreWholeFramesOfASixtiethOfASecond) {
    // Part frames round up: 0.01 s is 0.6 of a frame and becomes 1, 0.02 s is 1.2 and becomes 2.
    // Whole counts must stay as they are, so 1/60 s is 1 and 2.2 s is 132, not one more.
    const std::pair<double, long> cases[] = {{0, 0},    {1.0 / 60, 1}, {0.01, 1},
                                             {0.02, 2}, {0.5, 30},     {2.2, 132}};
    for (const auto& [seconds, frames] : cases) EXPECT_EQ(Driver::framesFor(seconds), frames) << seconds;

    Driver driver(options);
    ASSERT_TRUE(runScript(driver, "wait 0.5\nbackground\nwait 1\nforeground\nwait 0.25\n")) << error;
    // Frames run in the background count here too, unlike in the director's time below, which sees
    // just 0.5 + 0.25 seconds.
    EXPECT_EQ(driver.getFrameCount(), 30u + 60u + 15u);
    // The second's worth of frames in the background advanced nothing.
    EXPECT_NEAR(vela::Director::getInstance()->getTotalTime(), 0.75, 1e-4);
}

TEST_F(HeadlessDriverTest, TouchesArriveInDesignPointsAndTapNodeFindsTheVisibleNode) {
    Driver driver(options);
    ASSERT_TRUE(runScript(driver, "down 100 900\nmove 120 880\nup 140 860\ntap-node button\n")) << error;
    // Frame pixels, origin top-left, at 2 pixels per point: (100, 900) is design (50, 30).
    const std::vector<std::string> expected = {"began 50 30", "moved 60 40", "ended 70 50", "began 160 225",
                                               "ended 160 225"};
    EXPECT_EQ(app.touches, expected);
    // The dragged touch ended at (70, 50), left of the button, so the green can come only from
    // tap-node.
    EXPECT_EQ(app.button->getColor(), vela::Color3B(0, 255, 0));
    EXPECT_FALSE(driver.isFingerDown());
}

TEST_F(HeadlessDriverTest, FingersAreNumberedAndTheGameHearsOneAtATime) {
    Driver driver(options);
    // Finger 1 lands and lifts while finger 0 is held: the game hears finger 0 only; once it
    // lifts, finger 1 is heard again.
    ASSERT_TRUE(runScript(driver,
                          "down 100 900\ndown 300 500 1\nmove 310 500 1\nmove 120 880\nup 310 500 1\n"
                          "up 140 860 0\ndown 300 500 1\nup 300 500 1\n"))
        << error;
    // Frame (300, 500) is design (150, 230). Finger 1's first landing, its move and its lift leave
    // no entry, and finger 0's move and end still arrive after them.
    const std::vector<std::string> expected = {"began 50 30", "moved 60 40", "ended 70 50", "began 150 230",
                                               "ended 150 230"};
    EXPECT_EQ(app.touches, expected);
    EXPECT_FALSE(driver.isFingerDown(0));
    EXPECT_FALSE(driver.isFingerDown(1));
}

TEST_F(HeadlessDriverTest, NoTouchReachesTheGameInTheBackground) {
    Driver driver(options);
    // A finger down when the app leaves is cancelled; taps while away are not delivered; the
    // finger is free again on return.
    ASSERT_TRUE(runScript(driver,
                          "down 100 900\ndown 500 300 4\nbackground\ntap-node button\nup 100 900\n"
                          "foreground\ntap 100 900\ndown 500 300 4\nup 500 300 4\n"))
        << error;
    // The first "began" has no "ended" because the touch was cancelled and the listener has no
    // handler for that. The rest comes from the tap and finger 4 after the return: (500, 300) is
    // design (250, 330).
    const std::vector<std::string> expected = {"began 50 30", "began 50 30", "ended 50 30", "began 250 330",
                                               "ended 250 330"};
    EXPECT_EQ(app.touches, expected);
    // Still red: the tap-node sent in the background did not reach the button, and the other
    // touches lie outside it.
    EXPECT_EQ(app.button->getColor(), vela::Color3B(255, 0, 0));
    EXPECT_FALSE(driver.isFingerDown(0));
    EXPECT_FALSE(driver.isFingerDown(4));
}

TEST_F(HeadlessDriverTest, DumpListsEveryNodeDepthFirstInDrawOrder) {
    Driver driver(options);
    const fs::path file = dir / "scene.jsonl";
    ASSERT_TRUE(runScript(driver, "dump\ndump " + file.string() + "\n")) << error;
    const std::vector<std::string> lines = dumpLines();
    // The scene, its five descendants and the frame count make seven. The second dump went to the
    // file, or there would be fourteen.
    ASSERT_EQ(lines.size(), 7u);
    // The last line counts the frames drawn and stepped; none yet.
    EXPECT_EQ(lines[6], "{\"name\":\"\",\"kind\":\"Frames\",\"drawn\":0,\"stepped\":0}");
    EXPECT_EQ(lines[0].rfind("{\"name\":\"\",\"kind\":\"Scene\",\"depth\":0,", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"rect\":[0,0,640,960]"), std::string::npos) << lines[0];
    const char* order[] = {"\"background\"", "\"hidden\"", "\"button\"", "\"button\"",
                           "\"marker \\\"one\\\"\""};
    // Siblings go by z: -1, 1, 2, 5. The hidden node's child follows its parent directly, which is
    // why "button" comes twice.
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(lines[i + 1].rfind(std::string("{\"name\":") + order[i], 0), 0u) << lines[i + 1];
    }
    // Anchor (1, 0) of a 20 x 10 node at (50, 100): the anchor is at design (50, 100), its box
    // spans design x 30..50, y 100..110.
    EXPECT_EQ(lines[5],
              "{\"name\":\"marker \\\"one\\\"\",\"kind\":\"Node\",\"depth\":1,\"x\":100,\"y\":760,"
              "\"rect\":[60,740,40,20],\"visible\":true,\"opacity\":128,\"color\":[255,255,255],"
              "\"frame\":null,\"text\":null,\"z\":5}");
    EXPECT_NE(lines[3].find("\"depth\":2"), std::string::npos);
    EXPECT_NE(lines[3].find("\"visible\":false"), std::string::npos) << "a hidden parent hides its child";
    // Left is 2 * 110 = 220, and top is 960 - 2 * 250 = 460.
    EXPECT_NE(lines[4].find("\"rect\":[220,460,200,100]"), std::string::npos) << lines[4];
    EXPECT_NE(lines[4].find("\"color\":[255,0,0]"), std::string::npos) << lines[4];

    std::ifstream written(file);
    std::stringstream content;
    content << written.rdbuf();
    EXPECT_EQ(content.str(), out.str());
}

TEST_F(HeadlessDriverTest, DumpDuringAFadeListsTheSceneOnScreenUnderIt) {
    Driver driver(options);
    ASSERT_TRUE(runScript(driver, "wait 0.1\n")) << error;
    vela::Scene* next = vela::Scene::create();
    next->setName("next");
    next->addChild(vela::Node::create(), 0, "child");
    // Over a fade of one second the scenes change places at 0.5 s. The dumps come at about 0.2 s
    // and 0.7 s, one in each half.
    vela::Director::getInstance()->replaceScene(vela::TransitionFade::create(1.0f, next));
    // The closing tap-node makes the run fail unless a node in the incoming scene can be found
    // while the fade is still its parent.
    std::istringstream script("wait 0.2\ndump\nwait 0.5\ndump\ntap-node child\n");
    ASSERT_TRUE(driver.run(script, out, error)) << error;
    const std::vector<std::string> lines = dumpLines();
    auto startsWith = [](const std::string& line, const std::string& start) {
        return line.rfind(start, 0) == 0;
    };
    // First dump: the fade, the old scene with its five nodes, and the frame count. Second dump:
    // the fade, "next", "child" and the count.
    ASSERT_EQ(lines.size(), 8u + 4u);
    // First half: the old scene fades out, listed under the fade; then the new one.
    EXPECT_TRUE(startsWith(lines[0], "{\"name\":\"\",\"kind\":\"TransitionFade\",\"depth\":0")) << lines[0];
    EXPECT_TRUE(startsWith(lines[1], "{\"name\":\"\",\"kind\":\"Scene\",\"depth\":1")) << lines[1];
    EXPECT_TRUE(startsWith(lines[2], "{\"name\":\"background\",\"kind\":\"LayerColor\",\"depth\":2"))
        << lines[2];
    EXPECT_TRUE(startsWith(lines[8], "{\"name\":\"\",\"kind\":\"TransitionFade\",\"depth\":0")) << lines[8];
    EXPECT_TRUE(startsWith(lines[9], "{\"name\":\"next\",\"kind\":\"Scene\",\"depth\":1")) << lines[9];
    EXPECT_TRUE(startsWith(lines[10], "{\"name\":\"child\",\"kind\":\"Node\",\"depth\":2")) << lines[10];
    // Each dump ends with the frame counts: 6 + 12 frames stepped, then 30 more, every one of
    // them drawn while the fade runs.
    unsigned drawn[2] = {0, 0}, stepped[2] = {0, 0};
    ASSERT_EQ(std::sscanf(lines[7].c_str(), "{\"name\":\"\",\"kind\":\"Frames\",\"drawn\":%u,\"stepped\":%u}",
                          &drawn[0], &stepped[0]),
              2)
        << lines[7];
    ASSERT_EQ(
        std::sscanf(lines[11].c_str(), "{\"name\":\"\",\"kind\":\"Frames\",\"drawn\":%u,\"stepped\":%u}",
                    &drawn[1], &stepped[1]),
        2)
        << lines[11];
    EXPECT_EQ(stepped[0], 18u);
    EXPECT_EQ(stepped[1], 48u);
    // Comparing the difference leaves open how many frames were drawn before the first dump.
    EXPECT_EQ(drawn[1] - drawn[0], 30u);
}

TEST_F(HeadlessDriverTest, ShotIsTheRenderedFrame) {
    // Reads one pixel, counted from the top left, as RGBA whatever the file holds. An unreadable
    // file fails the test and yields a default colour, so the null pointer is not read.
    auto pixelAt = [](const fs::path& png, int x, int y) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
        EXPECT_NE(data, nullptr) << png;
        if (!data) return vela::Color4B();
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 960);
        const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
        const vela::Color4B c(p[0], p[1], p[2], p[3]);
        stbi_image_free(data);
        return c;
    };
    // The GL context made on the first shot, or on a second thread while the game launches.
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "context made ahead" : "context made on the first shot");
        const fs::path before = dir / "before.png";
        const fs::path after = dir / "after.png";
        // Each pass launches the app again with a new red button, so the tap of the first pass
        // does not show in the second.
        Driver driver(options);
        // Has to come before runScript, which does the launching.
        driver.setRenderAhead(ahead);
        ASSERT_TRUE(
            runScript(driver, "shot " + before.string() + "\ntap 320 500\nshot " + after.string() + "\n"))
            << error;
        // Pixel (320, 510) is design (160, 225), the button's centre; the tap at (320, 500) lands
        // at (160, 230), also inside it.
        EXPECT_EQ(pixelAt(before, 320, 510), vela::Color4B(255, 0, 0, 255));  // the button
        EXPECT_EQ(pixelAt(before, 10, 10), vela::Color4B(0, 0, 255, 255));    // the background
        EXPECT_EQ(pixelAt(after, 320, 510), vela::Color4B(0, 255, 0, 255));   // tapped
        EXPECT_GT(driver.getFirstFrameMilliseconds(), 0.0);
    }
}

TEST_F(HeadlessDriverTest, ScriptErrorsNameTheirLineAndStopTheRun) {
    struct Case {
        const char* script;
        // Compared as a prefix, so the driver may add details after it.
        const char* error;
        unsigned long frames;  // frames run before the error
    };
    // Blank lines count towards the line number. A wait of 0.1 runs 6 frames, a down, move or up
    // runs 1, a tap runs 2, and the failing command runs none: down, tap, then a refused down
    // gives 1 + 2 = 3.
    const Case cases[] = {
        {"wait 0.1\n\nfly away\nwait 1\n", "line 3: unknown command 'fly'", 6},
        {"wait 0.1\ntap-node nothing\n", "line 2: no visible node called 'nothing'", 6},
        {"up 1 1\n", "line 1: up without finger 0 down", 0},
        {"down 1 1\ndown 2 2\n", "line 2: down while finger 0 is already down", 1},
        {"down 1 1 3\nmove 2 2 3\nup 2 2 3\nmove 2 2 3\n", "line 4: move without finger 3 down", 3},
        {"down 1 1 2\ntap 5 5\ndown 3 3 2\n", "line 3: down while finger 2 is already down", 3},
        {"shot /no/such/dir/x.png\n", "line 1: cannot write /no/such/dir/x.png", 0},
    };
    for (const Case& c : cases) {
        // All cases share `out` and `error`; without clearing, a message left by the case before
        // could be taken for this one's.
        out.str("");
        error.clear();
        Driver driver(options);
        EXPECT_FALSE(runScript(driver, c.script)) << c.script;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " -> " << error;
        EXPECT_EQ(driver.getFrameCount(), c.frames) << c.script;
    }
}

TEST_F(HeadlessDriverTest, AnswersPostedForTheNextFrameArriveBeforeTheRunEnds) {
    options.answer = Answer::NextFrame;
    Driver driver(options);
    // The empty script just gets the game launched, so the listener can be added before anything
    // is encrypted.
    ASSERT_TRUE(runScript(driver, "")) << error;
    int answers = 0;
    vela::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kEventDataEncrypted, [&answers](vela::EventCustom*) { ++answers; });
    encryptDataJni("progress");
    EXPECT_EQ(answers, 0) << "posted, not answered inside the call";
    // There is no wait in this script, so the answer has to be delivered by the run itself before
    // it returns.
    std::istringstream script("quit\n");
    ASSERT_TRUE(driver.run(script, out, error)) << error;
    EXPECT_EQ(answers, 1);
}

TEST_F(HeadlessDriverTest, QuitEndsTheScriptAndTheDataDirectoryFollowsTheOption) {
    options.dataDir.clear();
    std::string temporary;
    {
        Driver driver(options);
        // The unknown command after quit would fail the run if it were still read.
        ASSERT_TRUE(runScript(driver, "wait 0.1\nquit\nfly away\n")) << error;
        // Copied out because the check that the directory is gone comes after the driver's own
        // end, at the close of this block.
        temporary = driver.getDataDir();
        EXPECT_TRUE(fs::is_directory(temporary));
        EXPECT_EQ(vela::FileUtils::getInstance()->getWritablePath(), temporary + "/");
    }
    EXPECT_FALSE(fs::exists(temporary)) << "a temporary data directory goes with the driver";

    // Neither "kept" nor "data" exists yet, so both levels have to be created.
    options.dataDir = (dir / "kept" / "data").string();
    {
        Driver driver(options);
        ASSERT_TRUE(runScript(driver, "quit\n")) << error;
    }
    // Checked after the driver is gone: a directory named in the options stays, unlike the
    // temporary one.
    EXPECT_TRUE(fs::is_directory(dir / "kept" / "data"));
}

}  // namespace
}  // namespace lanes::headless
