/*
 * Checks what the engine reads from and writes to disk: file lookup, settings, sprite sheets,
 * enciphered atlases and PNG images. Most tests write small files under the fixture's temporary
 * dir, load them through the shared caches and compare the result and the log, since a refused
 * file shows up as an empty result, a null or a logged line. In dir, res is the search path, data
 * the writable folder and other a folder that lookups must not reach. The last test reads built
 * assets instead and is skipped when there are none.
 */
#include <cstdlib>
#include <limits>

#include "VelaFixture.h"
#include "vela/image/AtlasCipher.h"
#include "vela/image/PngWriter.h"
#include "vela/io/Plist.h"

using namespace vela;

namespace vela_test {
namespace {

class IoTest : public VelaTest {};

TEST_F(IoTest, FileLookupStaysInsideSearchAndWritablePaths) {
    // One file where lookup may go, one beside it and one in the writable folder, so that a path
    // leaving res has something real to find.
    writeFile("res/fonts/a.ttf", "font");
    writeFile("other/b.txt", "secret");
    writeFile("data/usr.db", "progress");
    FileUtils* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->fullPathForFilename("fonts/a.ttf"), (dir / "res/fonts/a.ttf").string());
    EXPECT_EQ(fu->getStringFromFile("fonts/a.ttf"), "font");
    EXPECT_EQ(fu->getWritablePath(), (dir / "data").string() + "/");
    EXPECT_TRUE(fu->isFileExist(fu->getWritablePath() + "usr.db"));
    EXPECT_FALSE(fu->isFileExist("fonts/missing.ttf"));
    // A dot-dot is fine while the path stays inside. There is no folder x, so the name has to be
    // resolved as text; handing it to the file system as it stands could fail.
    EXPECT_TRUE(fu->isFileExist("fonts/./x/../a.ttf"));

    // Climbing out directly, climbing out from a subfolder, absolute paths, and climbing out of
    // the writable folder. The last name has a null byte inside, and the length 13 keeps it: a C
    // call would stop there and open the real fonts/a.ttf.
    const std::string refused[] = {"../other/b.txt",
                                   "fonts/../../other/b.txt",
                                   (dir / "other/b.txt").string(),
                                   fu->getWritablePath() + "../other/b.txt",
                                   "/etc/passwd",
                                   std::string("fonts/a.ttf\0x", 13)};
    for (const std::string& name : refused) {
        // Looking up and reading are checked separately, as a refusal in one would not prove the
        // other.
        EXPECT_EQ(fu->fullPathForFilename(name), "") << name;
        EXPECT_TRUE(fu->getDataFromFile(name).empty()) << name;
    }
    EXPECT_TRUE(logged("refused path outside the search paths"));

    // Another folder of the root, asked about without making it a search path.
    EXPECT_TRUE(fu->isFileExistIn("other", "b.txt"));
    // The folder to look in is a boundary too: a file missing from it, a climb out of it and an
    // absolute path are not found, though the last two name files that exist.
    EXPECT_FALSE(fu->isFileExistIn("other", "a.ttf"));
    EXPECT_FALSE(fu->isFileExistIn("other", "../res/fonts/a.ttf"));
    EXPECT_FALSE(fu->isFileExistIn("res", (dir / "other/b.txt").string()));
    EXPECT_FALSE(fu->isFileExist("b.txt")) << "the search paths are as they were";

    std::string error;
    // Replaces an existing file. The check for usr.db.tmp below makes sure that the temporary file
    // used for writing is not left behind.
    EXPECT_TRUE(fu->writeStringToFile("new", fu->getWritablePath() + "usr.db", error)) << error;
    EXPECT_EQ(fu->getStringFromFile(fu->getWritablePath() + "usr.db"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "data/usr.db.tmp"));
    EXPECT_FALSE(fu->writeStringToFile("x", (dir / "res/evil").string(), error));
    EXPECT_FALSE(fu->writeStringToFile("x", "../res/evil", error));
    // Cut at its null byte this name would be usr.db, so the next line checks that the settled
    // content was not overwritten.
    EXPECT_FALSE(fu->writeStringToFile("x", std::string("usr.db\0.evil", 12), error));
    EXPECT_EQ(fu->getStringFromFile(fu->getWritablePath() + "usr.db"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "res/evil"));
    // Zero bytes, 0xff and a newline byte: the content must come back unchanged, neither cut at a
    // zero nor converted as text.
    const std::vector<uint8_t> bytes = {0x00, 0xff, 0x0a, 0x00};
    // A relative name is taken from the writable path, not from the search paths.
    EXPECT_TRUE(fu->writeDataToFile(bytes, "blob.bin", error)) << error;
    EXPECT_EQ(fu->getDataFromFile(fu->getWritablePath() + "blob.bin"), bytes);
    EXPECT_FALSE(fu->writeDataToFile(bytes, "../res/evil", error));
    EXPECT_EQ(error, "outside the writable path");
    EXPECT_FALSE(std::filesystem::exists(dir / "res/evil"));
    // Inside the writable path but into a folder that is not there: the failing step is named.
    EXPECT_FALSE(fu->writeDataToFile(bytes, "missing/blob.bin", error));
    // rfind with position 0 tests for a prefix. What follows the colon is left open, as the reason
    // can differ between systems.
    EXPECT_EQ(error.rfind("cannot create the temporary file: ", 0), 0u) << error;

    // Search paths are tried in order.
    writeFile("hd/fonts/a.ttf", "hd font");
    // The same name was found in res earlier in this test, so an old answer must not outlive a
    // change of search paths.
    fu->setSearchPaths({"hd", "res"});
    EXPECT_EQ(fu->getStringFromFile("fonts/a.ttf"), "hd font");
}

TEST_F(IoTest, SettingsSurviveARestartAndIgnoreForeignFiles) {
    const std::string path = (dir / "data/settings.txt").string();
    UserDefault* ud = UserDefault::getInstance();
    ud->setFilePath(path);
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_TRUE(ud->getBoolForKey("isSoundOn", true));
    EXPECT_EQ(ud->getIntegerForKey("musicVolume", 100), 100);
    ud->setBoolForKey("isSoundOn", false);
    ud->setIntegerForKey("musicVolume", -7);
    // Tab and newline separate the fields and entries of the settings file, so a key that holds
    // them has to be written in a form that reads back whole.
    ud->setIntegerForKey("odd\tkey\n", 3);

    // Drops what is held in memory. No separate save call is made first, so the values read after
    // this can only have come through the file.
    ud->reset();  // a new process
    ud->setFilePath(path);
    EXPECT_FALSE(ud->getBoolForKey("isSoundOn", true));
    EXPECT_EQ(ud->getIntegerForKey("musicVolume", 100), -7);
    EXPECT_EQ(ud->getIntegerForKey("odd\tkey\n", 0), 3);
    EXPECT_EQ(ud->getIntegerForKey("isSoundOn", 42), 42);  // wrong type: the default
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Numbers beyond int are clamped to its ends, not wrapped; a bool is 1 or more, or not.
    writeFile("data/settings.txt",
              "vela-settings 1\nlow\ti\t-99999999999\nhigh\ti\t99999999999999999999999\non\tb\t7\n"
              "off\tb\t-1\nword\tb\tyes\n");
    ud->reset();
    ud->setFilePath(path);
    // -99999999999 is below the smallest int and becomes that smallest value. The high entry has
    // 23 digits, too many even for a long long, so the clamp has to work without first holding the
    // number.
    EXPECT_EQ(ud->getIntegerForKey("low", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(ud->getIntegerForKey("high", 0), std::numeric_limits<int>::max());
    long long stored = 0;
    // Gives the number as stored, without the clamp to int. The type letter has to match as well:
    // the same key asked for as b is not found.
    EXPECT_TRUE(ud->getStoredNumber("low", 'i', stored));
    EXPECT_EQ(stored, -99999999999LL);
    EXPECT_FALSE(ud->getStoredNumber("low", 'b', stored));
    EXPECT_TRUE(ud->getBoolForKey("on", false));
    EXPECT_FALSE(ud->getBoolForKey("off", true));
    // Asked with both defaults: "yes" is no number, so the answer follows the default and shows
    // that the entry itself counts for nothing.
    EXPECT_TRUE(ud->getBoolForKey("word", true));
    EXPECT_FALSE(ud->getBoolForKey("word", false));

    // The second line would be a valid entry, but without the header the whole file is ignored.
    // Had it been read, the answer would be false.
    writeFile("data/settings.txt", "garbage\nisSoundOn\tb\t0\n");
    ud->reset();
    ud->setFilePath(path);
    EXPECT_TRUE(ud->getBoolForKey("isSoundOn", true));
    EXPECT_TRUE(logged("is not ours"));
}

// Three frames for an 8 x 8 texture. Tile is a 4 x 2 piece trimmed from a 6 x 4 picture; Dot is 2
// x 4 but stored turned, so it takes up 4 x 2 at (4, 0); Broken would reach from 6 to 46 and
// cannot fit.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>Tile.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{4,2}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{6,4}</string>
    </dict>
    <key>Dot&amp;1.png</key>
    <dict>
      <key>frame</key><string>{{4,0},{2,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{2,4}</string>
    </dict>
    <key>Broken.png</key>
    <dict>
      <key>frame</key><string>{{6,6},{40,40}}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>UI.png</string>
  </dict>
</dict>
</plist>
)";

// Makes a real PNG of one opaque colour, w x h pixels of four bytes each. It is returned as a
// string because writeFile takes its content that way.
std::string png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    const std::vector<uint8_t> bytes = encodePng(rgba.data(), w, h);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(IoTest, PlistSheetReadBackWithItsFrames) {
    writeFile("res/UI.plist", kSheet);
    writeFile("res/UI.png", png(8, 8, 255, 0, 0));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // A bad frame does not fail the sheet: the call succeeds, Broken is logged and left out, and
    // the other two are kept.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("UI.plist"));
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
    EXPECT_TRUE(logged("frame Broken.png has a bad rectangle"));

    SpriteFrame* tile = cache->getSpriteFrameByName("Tile.png");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getRectInPixels(), Rect(0, 0, 4, 2));
    EXPECT_EQ(tile->getOffsetInPixels(), Vec2(1, -1));
    EXPECT_EQ(tile->getOriginalSizeInPixels(), Size(6, 4));
    EXPECT_FALSE(tile->isRotated());
    EXPECT_EQ(tile->getTexture()->getPixelsWide(), 8);
    // The plist has this name with an escaped ampersand, so the parser has to decode it before it
    // becomes a key.
    SpriteFrame* dot = cache->getSpriteFrameByName("Dot&1.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->isRotated());

    // A sprite of the trimmed frame: content is the source size, the quad sits at the offset.
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithSpriteFrameName("Tile.png");
    // Puts the sprite's lower left corner at the origin, so that the quad's position is the trim
    // offset alone.
    sprite->setAnchorPoint(Vec2(0, 0));
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    EXPECT_EQ(sprite->getSpriteFrameName(), "Tile.png");
    Director::getInstance()->drawScene();
    const Quad& q = Director::getInstance()->getDrawList().quads().at(0);
    // x: (6 - 4) / 2 + 1 = 2 points, y: (4 - 2) / 2 - 1 = 0; frame pixels are points x 2.
    EXPECT_FLOAT_EQ(q.corners[0].x, 4);
    EXPECT_FLOAT_EQ(q.corners[0].y, 0);
    EXPECT_FLOAT_EQ(q.corners[2].x, 12);
    EXPECT_FLOAT_EQ(q.corners[2].y, 4);
    // Corners run from bottom-left through bottom-right and top-right to top-left. Texture v grows
    // downwards, so the top-left corner has (0, 0) and the bottom-right one (4 / 8, 2 / 8).
    EXPECT_FLOAT_EQ(q.corners[3].u, 0.0f);
    EXPECT_FLOAT_EQ(q.corners[3].v, 0.0f);
    EXPECT_FLOAT_EQ(q.corners[1].u, 0.5f);
    EXPECT_FLOAT_EQ(q.corners[1].v, 0.25f);

    sprite->setFlippedX(true);
    Director::getInstance()->drawScene();
    // Taken anew because the draw list is rebuilt by each draw. The quad covered 2..6 of the
    // 6-point content, so mirrored it covers 0..4, and u runs from right to left.
    const Quad& f = Director::getInstance()->getDrawList().quads().at(0);
    EXPECT_FLOAT_EQ(f.corners[0].x, 0);  // mirrored inside the 6-point content
    EXPECT_FLOAT_EQ(f.corners[0].u, 0.5f);

    // A rotated frame is stored turned clockwise: its left edge is the stored region's top row.
    sprite->setSpriteFrame("Dot&1.png");
    sprite->setFlippedX(false);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 4));
    Director::getInstance()->drawScene();
    const Quad& r = Director::getInstance()->getDrawList().quads().at(0);
    EXPECT_FLOAT_EQ(r.corners[0].u, 0.5f);  // bottom-left <- stored top-left (4, 0)
    EXPECT_FLOAT_EQ(r.corners[0].v, 0.0f);
    // The stored region is 4 wide and 2 high at (4, 0), which gives u 4 / 8 to 8 / 8 and v 0 to 2
    // / 8. The drawn quad keeps the upright size of 2 x 4 points.
    EXPECT_FLOAT_EQ(r.corners[2].u, 1.0f);  // top-right <- stored bottom-right (8, 2)
    EXPECT_FLOAT_EQ(r.corners[2].v, 0.25f);
    EXPECT_FLOAT_EQ(r.corners[2].x - r.corners[0].x, 4);  // 2 points wide, 4 high, at scale 2
    EXPECT_FLOAT_EQ(r.corners[2].y - r.corners[0].y, 8);

    // A missing frame: logged once, draws nothing, never null.
    Sprite* missing = Sprite::createWithSpriteFrameName("Nope.png");
    ASSERT_NE(missing, nullptr);
    scene->addChild(missing);
    Director::getInstance()->drawScene();
    // The one quad is the sprite from before; the missing one adds none. Callers can therefore use
    // the sprite without a null check.
    EXPECT_EQ(Director::getInstance()->getDrawList().quads().size(), 1u);
    EXPECT_TRUE(logged("sprite frame not found: Nope.png"));
}

// Frames the fuzzer found taken for good: a negative size (inside the texture by arithmetic) and
// sizes that are not numbers.
TEST_F(IoTest, FramesOfNegativeOrNonNumericSizeAreRefused) {
    writeFile("res/Sheet.png", png(8, 8, 255, 0, 0));
    // Builds one frame entry around a given rectangle, so that the frames below differ in name and
    // rectangle only.
    auto frame = [](const char* name, const char* rect) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>rotated</key><false/></dict>";
    };
    // Negative starts at y 6 with height -6, so its far edge is 0 and both edges lie within 0..8;
    // the sign has to be checked by itself. Comparisons with NaN are false, so a test for "too
    // large" would let that one through.
    const std::string sheet = "<plist><dict><key>frames</key><dict>" + frame("Good.png", "{{0,0},{4,4}}") +
                              frame("Negative.png", "{{2,6},{4,-6}}") + frame("NaN.png", "{{nan,0},{2,2}}") +
                              frame("Wide.png", "{{0,0},{inf,2}}") +
                              "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                              "<key>textureFileName</key><string>Sheet.png</string></dict></dict></plist>";
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Good.png shares the sheet to show that refusing its neighbours neither fails the load nor
    // drops a valid frame.
    ASSERT_TRUE(cache->addSpriteFramesWithString(sheet, "Sheet.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("Good.png"), nullptr);
    for (const char* name : {"Negative.png", "NaN.png", "Wide.png"}) {
        EXPECT_EQ(cache->getSpriteFrameByName(name), nullptr) << name;
        EXPECT_TRUE(logged(std::string("frame ") + name + " has a bad rectangle")) << name;
    }
}

TEST_F(IoTest, PlistParserRejectsBrokenText) {
    plist::Node root;
    std::string error;
    // A key without a value, then a value without a key, then a string that is never closed.
    EXPECT_FALSE(plist::parse("<plist><dict><key>a</key></dict></plist>", root, error));
    EXPECT_FALSE(plist::parse("<plist><dict><string>x</string></dict></plist>", root, error));
    EXPECT_FALSE(plist::parse("<plist>\n<dict>\n<key>a</key><string>x</dict></plist>", root, error));
    // The error is the one from the last parse, whose text is spread over several lines so that
    // naming the line is of use.
    EXPECT_NE(error.find("line"), std::string::npos);
    // The plist element is only a wrapper: root becomes the array itself. The size is asserted
    // before the elements are indexed.
    ASSERT_TRUE(plist::parse("<plist><array><integer>3</integer><real>1.5</real><true/></array></plist>",
                             root, error));
    ASSERT_EQ(root.array.size(), 3u);
    EXPECT_EQ(root.array[0].asNumber(), 3);
    EXPECT_EQ(root.array[1].asNumber(), 1.5);
    EXPECT_TRUE(root.array[2].asBool());
}

TEST_F(IoTest, EncipheredAtlasNeedsTheWholeKeyAndRefusesAWrongOne) {
    const atlas::Key key{{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u}};
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4 * 4; ++i) rgba.insert(rgba.end(), {10, 20, 30, 255});
    // Encoded with the full key, so the failures below come from the key parts set in the cache
    // and not from the file.
    const std::vector<uint8_t> file = atlas::encode(rgba.data(), 4, 4, key);
    writeFile("res/Tile.pvr.ccz", std::string(file.begin(), file.end()));
    TextureCache* cache = TextureCache::getInstance();

    TextureCache::setAtlasKeyPart(0, key.part[0]);
    TextureCache::setAtlasKeyPart(1, key.part[1]);
    TextureCache::setAtlasKeyPart(2, key.part[2]);
    // Three parts of four: the load must stop with a message of its own instead of trying with an
    // incomplete key.
    EXPECT_EQ(cache->addImage("Tile.pvr.ccz"), nullptr);
    EXPECT_TRUE(logged("needs all four key parts"));

    // Differs from the right part in its last bit alone.
    TextureCache::setAtlasKeyPart(3, 0x44444445u);
    EXPECT_EQ(cache->addImage("Tile.pvr.ccz"), nullptr);
    EXPECT_TRUE(logged("cannot read atlas Tile.pvr.ccz"));
    // Whatever is logged about the failures must not give away key parts, neither the wrong one
    // just set nor a right one.
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.find("44444445"), std::string::npos) << line;
        EXPECT_EQ(line.find("11111111"), std::string::npos) << line;
    }

    // The two failures must not have been remembered under this name, or the right key would come
    // too late.
    TextureCache::setAtlasKeyPart(3, key.part[3]);
    Texture2D* texture = cache->addImage("Tile.pvr.ccz");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    // The first byte is the red value written above, so the pixels were really deciphered and not
    // just the size.
    EXPECT_EQ(texture->getData()[0], 10);
    EXPECT_EQ(cache->addImage("Tile.pvr.ccz"), texture);  // cached

    writeFile("res/UI.png", png(3, 2, 1, 2, 3));
    ASSERT_NE(cache->addImage("UI.png"), nullptr);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_TRUE(logged("texture file not found: missing.png"));
    const std::string info = cache->getCachedTextureInfo();
    EXPECT_NE(info.find("\"Tile.pvr.ccz\""), std::string::npos) << info;
    EXPECT_NE(info.find("3 x 2"), std::string::npos) << info;
    // The atlas and UI.png; the failed load of missing.png must not count.
    EXPECT_NE(info.find("2 textures"), std::string::npos) << info;
}

// Headers that claim more than the renderer takes (or than the body could hold) are refused
// from the header alone, before a gigabyte is allocated for them.
TEST_F(IoTest, OversizedImageHeadersAreRefusedBeforeAnyAllocation) {
    const atlas::Key key{{1, 2, 3, 4}};
    // Eight bytes that serve as the body whatever size the header claims.
    const std::vector<uint8_t> tinyBody = {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    struct Case {
        uint32_t width, height;
        std::vector<uint8_t> body;
    };
    // A body long enough for its size to pass the inflate-ratio check: only the side bound
    // refuses these.
    const std::vector<uint8_t> roomyBody(64, 0x5a);
    // 4096 x 4096 is within the side bound but claims 64 MiB from eight bytes, so the ratio has to
    // refuse it. The last two exceed the bound by one pixel, in width and then in height.
    const Case cases[] = {{16384, 16384, tinyBody}, {4097, 1, tinyBody}, {4096, 4096, tinyBody},
                          {4097, 1, roomyBody},     {1, 4097, roomyBody}};
    for (const Case& c : cases) {
        // seal takes the size and body as given, which lets a header claim what the body does not
        // hold; encode derives the body from real pixels.
        const std::vector<uint8_t> file = atlas::seal(c.width, c.height, c.body, key);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(atlas::decode(file, key, rgba, w, h, error)) << c.width << " x " << c.height;
        EXPECT_EQ(error, "atlas file has an impossible image size") << c.width << " x " << c.height;
    }
    // The same body under a size within the bounds gets past the header (and is refused as the
    // garbage it is): the refusals above were the side bound's.
    {
        // 1 x 4096 needs 16384 bytes, exactly 256 times the body. The different error shows how
        // far decoding got.
        const std::vector<uint8_t> file = atlas::seal(1, 4096, roomyBody, key);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(atlas::decode(file, key, rgba, w, h, error));
        EXPECT_EQ(error, "atlas image data is corrupt");
    }
    // A sealed body of the size it claims still reads.
    std::vector<uint8_t> pixels(8 * 4, 200);
    const std::vector<uint8_t> good = atlas::encode(pixels.data(), 8, 1, key);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(atlas::decode(good, key, rgba, w, h, error)) << error;
    EXPECT_EQ(rgba, pixels);

    // PNG headers past the bound on either side, the file otherwise whole.
    const struct {
        const char* name;
        uint32_t width, height;
        const char* logs;
    } pngs[] = {{"Huge.png", 16384, 16384, "image Huge.png is 16384 x 16384, larger than 4096 on a side"},
                {"Wide.png", 4097, 1, "image Wide.png is 4097 x 1, larger than 4096 on a side"},
                {"Tall.png", 1, 4097, "image Tall.png is 1 x 4097, larger than 4096 on a side"}};
    for (const auto& p : pngs) {
        std::string bytes = png(1, 1, 1, 2, 3);
        for (int i = 0; i < 4; ++i) {  // big-endian, as IHDR holds them
            // The width is at byte 16, after the 8-byte signature, the 4-byte chunk length and the
            // name IHDR, and the height follows at 20. For 4097 the bytes are 00 00 10 01. The
            // chunk's checksum is not updated, so the size has to be reported ahead of any
            // complaint about that.
            bytes[16 + i] = static_cast<char>(p.width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(p.height >> (24 - 8 * i));
        }
        writeFile(std::string("res/") + p.name, bytes);
        EXPECT_EQ(TextureCache::getInstance()->addImage(p.name), nullptr) << p.name;
        EXPECT_TRUE(logged(p.logs)) << p.name;
    }

    // A chunk that claims 2 GB in a file of a few bytes (the PNG harness found that stb_image
    // grows its buffer to the claim first), and a file cut inside a chunk.
    std::string claims = png(1, 1, 1, 2, 3);
    // A chunk's length is the four bytes before its name.
    const size_t idat = claims.find("IDAT") - 4;
    // 0x7ffffff0 is just under 2^31, so it is still positive in a signed 32-bit integer and a
    // check for negative lengths would miss it. The array has no terminator, hence the explicit
    // count in replace.
    const char twoGB[4] = {0x7f, static_cast<char>(0xff), static_cast<char>(0xff), static_cast<char>(0xf0)};
    claims.replace(idat, 4, twoGB, 4);
    writeFile("res/Claims.png", claims);
    // The signature takes 8 bytes and the IHDR chunk 25, so byte 33 starts the next chunk and the
    // cut at 40 falls 7 bytes into it.
    writeFile("res/Cut.png", png(1, 1, 1, 2, 3).substr(0, 40));
    for (const char* name : {"Claims.png", "Cut.png"}) {
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr) << name;
        EXPECT_TRUE(logged(std::string("image ") + name + " is not a whole PNG file")) << name;
    }
    // An intact file must still load, or a check that refused everything would pass too.
    writeFile("res/Whole.png", png(2, 2, 1, 2, 3));
    EXPECT_NE(TextureCache::getInstance()->addImage("Whole.png"), nullptr);
}

}  // namespace
}  // namespace vela_test

namespace vela_test {
namespace {

// The sheets our asset tools build, read through the same path the game uses.
TEST_F(IoTest, BuiltSheetsLoadWithEveryFrameInsideItsTexture) {
    const char* build = std::getenv("LANES_BUILD_DIR");
    const std::filesystem::path assets =
        build ? std::filesystem::path(build) / "assets" : std::filesystem::path();
    // Built assets are optional, so without them the test is skipped, not failed. The null check
    // comes first because build may be unset.
    if (!build || !std::filesystem::exists(assets / "ipad/UI.plist")) GTEST_SKIP() << "assets not built";
    // Moves the resource root from the temporary dir to the built assets; the search path is then
    // relative to that.
    FileUtils::getInstance()->setDefaultResourceRootPath(assets.string());
    FileUtils::getInstance()->setSearchPaths({"ipad"});
    // Two pixels to a point for these sheets. Set before the sprite is made, as its content size
    // in points depends on it.
    Director::getInstance()->setContentScaleFactor(2);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const char* sheet : {"UI.plist", "UI2.plist", "Tile2.plist"})
        EXPECT_TRUE(cache->addSpriteFramesWithFile(sheet)) << sheet;
    // A sheet with a bad frame still reports success, as the tests above show, so the log has to
    // be checked as well.
    EXPECT_FALSE(logged("bad rectangle"));
    // Asserted because a missing frame comes back null from getSpriteFrameByName, and the result
    // is used directly below.
    ASSERT_TRUE(cache->hasSpriteFrame("ButtonBase.png"));
    Sprite* base = Sprite::createWithSpriteFrameName("ButtonBase.png");
    const Size pixels = cache->getSpriteFrameByName("ButtonBase.png")->getOriginalSizeInPixels();
    // Size in points is the untrimmed source size over the scale: a picture 100 pixels wide is 50
    // points wide.
    EXPECT_EQ(base->getContentSize(), Size(pixels.width / 2, pixels.height / 2));
}

}  // namespace
}  // namespace vela_test
