// A fresh GameManager in a temporary writable directory, with its own settings file, sound files
// that the silent backend can time, the real event dispatcher and the real host cipher.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/board/Tables.h"
#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "hosts/common/HostCipher.h"
#include "tests/state/TestOgg.h"
#include "vela/audio/AudioEngine.h"
#include "vela/audio/SilentAudioBackend.h"
#include "vela/base/Log.h"
#include "vela/base/Ref.h"
#include "vela/io/FileUtils.h"
#include "vela/io/UserDefault.h"

namespace fs = std::filesystem;

// Relative to dir_/res, the search path set in SetUp, which writes a silent file at each of these
// two paths before a test runs.
constexpr const char* kMusic = "bgm/bgm-main.ogg";
constexpr const char* kButton = "sfx/sfx-button.ogg";
constexpr float kMusicSeconds = 1.0f;

// Bytes are compared, padding included, so this holds for levels copied whole; equal members alone
// would not guarantee it.
inline bool sameLevel(const Level& a, const Level& b) {
    return std::memcmp(&a, &b, sizeof(Level)) == 0;
}

class GameFixture : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so it needs this writable string; dir_ then copies
        // the finished name, without a trailing slash.
        std::string pattern = (fs::temp_directory_path() / "lanes-state-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        fs::create_directories(dir_ + "/res/bgm");
        fs::create_directories(dir_ + "/res/sfx");
        fs::create_directories(dir_ + "/data");
        // A failed ASSERT leaves SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(writeSilentOgg(dir_ + "/res/" + kMusic, kMusicSeconds));
        ASSERT_TRUE(writeSilentOgg(dir_ + "/res/" + kButton, 0.2f));
        ASSERT_TRUE(writeSilentOgg(dir_ + "/res/bgm/other.ogg", 2.0f));

        auto* files = vela::FileUtils::getInstance();
        // These singletons outlive a test, so each is reset before it gets this test's paths.
        files->reset();
        files->setSearchPaths({dir_ + "/res"});
        files->setWritablePath(dir_ + "/data");
        vela::UserDefault::getInstance()->reset();
        vela::UserDefault::getInstance()->setFilePath(dir_ + "/data/settings");
        vela::AudioEngine::reset();
        vela::AudioEngine::setBackend(&backend_);
        // With immediate answers a load or save completes within the call, so storedText() can be
        // read straight after saveData(). Tests of late answers change the timing themselves.
        lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);
        vela::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }

    void TearDown() override {
        // The manager goes first, while the cipher, audio and file services it uses are still set
        // up.
        GameManager::destroyInstanceForTesting();
        vela::AutoreleasePool::clear();  // what a frame's end would drop
        lanes::host::uninstallHostCipher();
        vela::AudioEngine::reset();
        // The engine was given the address of a member, so it must let go before the fixture is
        // destroyed. The log sink below captures this and is cleared for the same reason.
        vela::AudioEngine::setBackend(nullptr);
        vela::UserDefault::getInstance()->reset();
        vela::FileUtils::getInstance()->reset();
        vela::setLogSink({});
        vela::FileUtils::setBeforeRenameHookForTesting({});
        // The key is never written to the log.
        for (const std::string& line : logs_)
            EXPECT_EQ(line.find(LANES_PROGRESS_KEY), std::string::npos) << line;
        fs::remove_all(dir_);
    }

    std::string progressPath() const { return dir_ + "/data/" + progress::kFileName; }

    std::vector<uint8_t> fileBytes() const {
        std::vector<uint8_t> bytes;
        std::string error;
        progress::readFile(progressPath(), bytes, error);
        return bytes;
    }

    // The plain text in the progress file, deciphered as the host would.
    std::string storedText() const {
        // Failures come back as marker texts, so a failed comparison shows which stage broke.
        std::string cipher, error;
        if (!progress::decodeFile(fileBytes(), cipher, error)) return "<unreadable>";
        return lanes::host::decryptText(LANES_PROGRESS_KEY, cipher).value_or("<does not decipher>");
    }

    // Another key makes a well-formed file that the game's own key cannot decipher.
    void storeText(const std::string& plain, const std::string& key = LANES_PROGRESS_KEY) const {
        const std::vector<uint8_t> bytes = progress::encodeFile(*lanes::host::encryptText(key, plain));
        std::ofstream(progressPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Log lines containing `part`.
    int logsWith(const std::string& part) const {
        // Counts lines, not occurrences: a line holding the part twice adds one.
        int n = 0;
        for (const std::string& line : logs_) n += line.find(part) != std::string::npos;
        return n;
    }

    // Voices that the silent backend is playing, by file name.
    int voicesOf(const std::string& file) const {
        int n = 0;
        for (const auto& [handle, voice] : backend_.getVoices()) {
            // The size test comes first because the unsigned subtraction would wrap on a shorter
            // path. For a 27-character path and the 16-character kMusic, the comparison starts at
            // 11.
            n += voice.path.size() >= file.size() &&
                 voice.path.compare(voice.path.size() - file.size(), file.size(), file) == 0;
        }
        return n;
    }

    // Null once the backend no longer lists the handle; look it up again after advance() instead
    // of keeping the pointer.
    const vela::SilentAudioBackend::Voice* voice(int handle) const {
        auto it = backend_.getVoices().find(handle);
        return it == backend_.getVoices().end() ? nullptr : &it->second;
    }

    // Audio time passes in frames, as the director steps it.
    static void advance(float seconds) {
        // Only whole frames are stepped, so time rounds up: 0.04 s takes three updates, 0.05 s in
        // all. Zero steps nothing.
        const float frame = 1.0f / 60.0f;
        for (float t = 0; t < seconds; t += frame) vela::AudioEngine::update(frame);
    }

    std::string dir_;
    vela::SilentAudioBackend backend_;
    std::vector<std::string> logs_;
};
