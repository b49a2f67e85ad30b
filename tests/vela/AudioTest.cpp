#include <cmath>
#include <cstdlib>

#include "VelaFixture.h"
#include "tools/sound/OggWriter.h"
#include "vela/audio/OggDuration.h"
#include "vela/audio/SilentAudioBackend.h"

using namespace vela;

namespace vela_test {
namespace {

// A mono OGG Vorbis file of `seconds` of a quiet tone.
std::string makeOgg(double seconds) {
    sound::Pcm pcm;
    pcm.rate = 22050;
    pcm.samples.resize(static_cast<size_t>(std::lround(seconds * pcm.rate)));
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = 0.1f * std::sin(i * 0.05f);
    std::string error;
    const std::vector<uint8_t> bytes = sound::encodeVorbis(pcm, 0.1f, "test tone", error);
    EXPECT_FALSE(bytes.empty()) << error;
    return std::string(bytes.begin(), bytes.end());
}

class AudioTest : public VelaTest {
  protected:
    void SetUp() override {
        VelaTest::SetUp();
        AudioEngine::setBackend(&backend);
        writeFile("res/sfx/short.ogg", makeOgg(0.25));
        writeFile("res/bgm/long.ogg", makeOgg(1.0));
        writeFile("res/sfx/bad.ogg", "not a vorbis file");
    }
    void TearDown() override {
        AudioEngine::setBackend(nullptr);
        VelaTest::TearDown();
    }
    SilentAudioBackend backend;
};

TEST_F(AudioTest, HandlesDurationsAndFinishCallbacksInVirtualTime) {
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("sfx/none.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("sfx/bad.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("audio file not found: sfx/none.ogg"));

    const int effect = AudioEngine::play2d("sfx/short.ogg", false, 0.5f);
    ASSERT_GE(effect, 0);
    EXPECT_NEAR(AudioEngine::getDuration(effect), 0.25, 0.01);
    EXPECT_EQ(AudioEngine::getVolume(effect), 0.5f);
    std::vector<std::pair<int, unsigned>> finished;
    AudioEngine::setFinishCallback(effect, [&](int handle, const std::string& file) {
        EXPECT_EQ(file, "sfx/short.ogg");
        finished.emplace_back(handle, Director::getInstance()->getTotalFrames());
    });
    frames(14);  // 0.233 s
    EXPECT_TRUE(finished.empty());
    frames(2);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, effect);
    EXPECT_FALSE(AudioEngine::isPlaying(effect));

    // Stopping is not finishing; a looping sound never finishes.
    int calls = 0;
    const int stopped = AudioEngine::play2d("sfx/short.ogg");
    AudioEngine::setFinishCallback(stopped, [&](int, const std::string&) { ++calls; });
    const int looped = AudioEngine::play2d("sfx/short.ogg", true);
    AudioEngine::setFinishCallback(looped, [&](int, const std::string&) { ++calls; });
    AudioEngine::stop(stopped);
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AudioEngine::isPlaying(looped));
    AudioEngine::setVolume(looped, 2.0f);
    EXPECT_EQ(backend.getVoices().at(looped).volume, 1.0f);
}

TEST_F(AudioTest, MusicRestartedFromItsOwnFinishCallbackKeepsRepeating) {
    // The game loops its music by starting it again each time it ends.
    int starts = 0;
    std::function<void(int, const std::string&)> again = [&](int, const std::string& file) {
        const int h = AudioEngine::play2d(file);
        ++starts;
        AudioEngine::setFinishCallback(h, again);
    };
    const int first = AudioEngine::play2d("bgm/long.ogg");
    AudioEngine::setFinishCallback(first, again);
    frames(60 * 3 + 5);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 1u);
}

TEST_F(AudioTest, PausedSoundHoldsItsPlaceAndFinishesThatMuchLater) {
    const unsigned start = Director::getInstance()->getTotalFrames();
    const int effect = AudioEngine::play2d("sfx/short.ogg");  // 15 frames long
    std::vector<unsigned> finishedAt;
    AudioEngine::setFinishCallback(effect, [&](int, const std::string&) {
        finishedAt.push_back(Director::getInstance()->getTotalFrames() - start);
    });
    frames(6);
    AudioEngine::pause(effect);
    AudioEngine::pause(effect);
    EXPECT_TRUE(AudioEngine::isPaused(effect));
    const double place = backend.getVoices().at(effect).position;
    frames(60);
    EXPECT_TRUE(finishedAt.empty());
    EXPECT_TRUE(AudioEngine::isPlaying(effect));
    EXPECT_EQ(backend.getVoices().at(effect).position, place);

    AudioEngine::resume(effect);
    AudioEngine::resume(effect);
    EXPECT_FALSE(AudioEngine::isPaused(effect));
    frames(30);
    ASSERT_EQ(finishedAt.size(), 1u);
    EXPECT_NEAR(finishedAt[0], 15 + 60, 1);

    // A paused sound that is stopped never finishes; unknown handles are ignored.
    int calls = 0;
    const int stopped = AudioEngine::play2d("sfx/short.ogg");
    AudioEngine::setFinishCallback(stopped, [&](int, const std::string&) { ++calls; });
    AudioEngine::pause(stopped);
    AudioEngine::stop(stopped);
    AudioEngine::resume(stopped);
    AudioEngine::pause(AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::resume(12345);
    frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(AudioEngine::isPaused(stopped));
    EXPECT_TRUE(backend.getVoices().empty());
}

// A host that waits while the game is still wakes for the next end of a sound: the silent
// backend says when that is in frame time (a paused or looping sound has none), and a backend
// that reports from its own thread rings the notifier.
TEST_F(AudioTest, TheNextEndOfASoundIsKnownAndAReportedEndWakesTheHost) {
    EXPECT_TRUE(std::isinf(AudioEngine::getSecondsToNextFinish()));
    const int effect = AudioEngine::play2d("sfx/short.ogg");  // 15 frames long
    const double length = AudioEngine::getDuration(effect);
    EXPECT_NEAR(AudioEngine::getSecondsToNextFinish(), length, 1e-6);
    frames(6);
    EXPECT_NEAR(AudioEngine::getSecondsToNextFinish(), length - 6 / 60.0, 1e-4);
    AudioEngine::pause(effect);
    EXPECT_TRUE(std::isinf(AudioEngine::getSecondsToNextFinish()));
    AudioEngine::resume(effect);
    const int looped = AudioEngine::play2d("sfx/short.ogg", true);
    EXPECT_NEAR(AudioEngine::getSecondsToNextFinish(), length - 6 / 60.0, 1e-4);  // the loop never ends
    AudioEngine::stop(looped);

    int rung = 0;
    AudioEngine::setFinishNotifier([&] { ++rung; });
    EXPECT_FALSE(AudioEngine::hasFinishWaiting());
    frames(15);
    EXPECT_EQ(rung, 1);
    EXPECT_FALSE(AudioEngine::isPlaying(effect));
    EXPECT_TRUE(std::isinf(AudioEngine::getSecondsToNextFinish()));
    AudioEngine::reportFinished(effect);  // as a backend's own thread would
    EXPECT_EQ(rung, 2);
    EXPECT_TRUE(AudioEngine::hasFinishWaiting());
    AudioEngine::setFinishNotifier({});
    frames(1);
    EXPECT_FALSE(AudioEngine::hasFinishWaiting());
}

// A backend with the interface's own pause and resume plays on regardless: the end it reports
// while the sound is paused reaches the game only after resume.
TEST_F(AudioTest, EndReportedWhilePausedIsHeldUntilResume) {
    struct PlaysThrough : SilentAudioBackend {
        void pause(int handle) override { AudioBackend::pause(handle); }
        void resume(int handle) override { AudioBackend::resume(handle); }
    } playsThrough;
    AudioEngine::setBackend(&playsThrough);
    int calls = 0;
    const int held = AudioEngine::play2d("sfx/short.ogg");
    const int dropped = AudioEngine::play2d("sfx/short.ogg");
    for (int handle : {held, dropped}) {
        AudioEngine::setFinishCallback(handle,
                                       [&](int h, const std::string&) { calls += h == held ? 1 : 100; });
        AudioEngine::pause(handle);
    }
    frames(30);
    EXPECT_TRUE(playsThrough.getVoices().empty());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AudioEngine::isPlaying(held));
    AudioEngine::stop(dropped);
    AudioEngine::resume(held);
    EXPECT_EQ(calls, 0);  // delivered by the next frame, like any other end
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AudioEngine::isPlaying(held));
    AudioEngine::setBackend(&backend);
}

// Ogg pages carry a CRC (polynomial 0x04c11db7, no reflection); a crafted page gets a right one,
// so that a reader has to deal with what is inside it.
void fixPageCrc(std::string& bytes, size_t page) {
    const size_t segments = static_cast<uint8_t>(bytes[page + 26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<uint8_t>(bytes[page + 27 + i]);
    for (int i = 0; i < 4; ++i) bytes[page + 22 + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(bytes[page + i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) bytes[page + 22 + i] = static_cast<char>(crc >> (8 * i));
}

// The vendor string's length in the comment header, set to what a hostile file likes.
std::string withVendorLength(uint32_t length) {
    std::string bytes = makeOgg(0.25);
    const size_t comment = bytes.find("\x03vorbis");
    EXPECT_NE(comment, std::string::npos);
    for (int i = 0; i < 4; ++i) bytes[comment + 7 + i] = static_cast<char>(length >> (8 * i));
    fixPageCrc(bytes, bytes.rfind("OggS", comment));
    return bytes;
}

// Files of the shapes that crashed or swamped the reader: a negative length that turns into a
// huge allocation, a length of 2 GB over a packet of a few bytes, a stream cut short, a header
// cut short. None may crash, leak or claim a length it does not have; the sound stays silent.
TEST_F(AudioTest, CraftedOggFilesAreMeasuredSafelyOrRefused) {
    const std::string whole = makeOgg(0.25);
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
    };
    const Case cases[] = {
        {"negative vendor length", withVendorLength(0xb1b1b1b7u), false},
        {"2 GB vendor length", withVendorLength(0x7ffffffeu), false},
        {"headers only", whole.substr(0, whole.find("OggS", whole.find("\x05vorbis"))), false},
        {"cut inside the first page", whole.substr(0, 40), false},
        {"whole", whole, true},
    };
    for (const Case& c : cases) {
        const float seconds =
            oggDurationSeconds(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        if (c.readable) {
            EXPECT_NEAR(seconds, 0.25, 0.01) << c.name;
        } else {
            EXPECT_LT(seconds, 0.0f) << c.name;
        }
    }
    writeFile("res/sfx/crafted.ogg", withVendorLength(0xb1b1b1b7u));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AudioEngine::play2d("sfx/crafted.ogg"), AudioEngine::INVALID_AUDIO_ID);
    int lines = 0;
    for (const std::string& line : logLines) lines += line.find("crafted.ogg") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace vela_test
