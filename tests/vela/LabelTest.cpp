/*
 * Measures what a TrueType label produces: its reported content size, and the glyph quads the
 * Director's draw list holds after drawScene(). SetUp copies a system font into the test's
 * resource folder, so labels can name it as fonts/Test.ttf. The first test changes one label step
 * by step, so each check builds on the string, box and position set before it. The second asks
 * twice for a font that is absent and looks at the fixture's captured log.
 */
#include "VelaFixture.h"

using namespace vela;

namespace vela_test {
namespace {

class LabelTest : public VelaTest {
  protected:
    void SetUp() override {
        VelaTest::SetUp();
        const std::filesystem::path font =
            "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // the font reports a skip and not a failure. It applies to both tests here, even the one
        // that uses no real font.
        if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-roboto-unhinted is not installed";
        std::filesystem::create_directories(dir / "res/fonts");
        std::filesystem::copy_file(font, dir / "res/fonts/Test.ttf");
    }
    // Bounding box of all quad corners, in frame pixels. The start values are inverted, so an
    // empty list gives a box of negative size; pass at least one quad.
    static Rect extent(const std::vector<Quad>& quads) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const Quad& q : quads)
            for (const QuadVertex& v : q.corners) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
};

TEST_F(LabelTest, TextSizeLinesAlignmentAndColour) {
    Scene* scene = runScene();
    Label* label = Label::createWithTTF("MENU", "fonts/Test.ttf", 20);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    const Size one = label->getContentSize();
    EXPECT_GT(one.width, 30);
    EXPECT_GT(one.height, 18);
    label->setString("MENU\nMENU");
    // The width is that of the widest line, so a second identical line leaves it exactly equal,
    // while the height doubles to within 1.5.
    EXPECT_EQ(label->getContentSize().width, one.width);
    EXPECT_NEAR(label->getContentSize().height, 2 * one.height, 1.5);
    label->setString("MENUMENU");
    EXPECT_GT(label->getContentSize().width, 1.9f * one.width);

    // Glyph quads share one atlas texture and carry the label's colour and opacity.
    label->setString("ON");
    label->setTextColor(Color4B(10, 200, 30, 128));
    Director::getInstance()->drawScene();
    const auto& quads = Director::getInstance()->getDrawList().quads();
    // Two letters give two quads. This must be an ASSERT because both are indexed next.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, quads[1].texture);
    ASSERT_NE(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].corners[0].color, Color4B(10, 200, 30, 128));

    // Centred in a box: the ink sits in the middle of the box.
    label->setDimensions(100, 0);
    label->setAlignment(TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(50, 50);
    // With the anchor at the corner and x at 50, the box spans 50 to 150 in design units, which is
    // 100 to 300 in frame pixels. Centred ink therefore sits around 200, and right-aligned ink
    // ends near 300.
    EXPECT_EQ(label->getContentSize().width, 100);
    Director::getInstance()->drawScene();
    const Rect ink = extent(Director::getInstance()->getDrawList().quads());
    EXPECT_NEAR(ink.getMidX(), 2 * 100, 4);  // frame pixels: (50 + 50) x 2
    label->setAlignment(TextHAlignment::RIGHT);
    Director::getInstance()->drawScene();
    EXPECT_NEAR(extent(Director::getInstance()->getDrawList().quads()).getMaxX(), 2 * 150, 4);
    EXPECT_EQ(label->getDescriptionText(), "ON");
}

TEST_F(LabelTest, MissingFontDrawsNothingAndLogsOnce) {
    Scene* scene = runScene();
    scene->addChild(Label::createWithTTF("A", "fonts/Missing.ttf", 12));
    scene->addChild(Label::createWithTTF("B", "fonts/Missing.ttf", 12));
    Director::getInstance()->drawScene();
    EXPECT_TRUE(Director::getInstance()->getDrawList().quads().empty());
    int lines = 0;
    // Each match adds 1, since the bool converts to int. Two labels and a draw must still total
    // one line, so the failure is reported per font and not per label.
    for (const auto& l : logLines) lines += l.find("fonts/Missing.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace vela_test
