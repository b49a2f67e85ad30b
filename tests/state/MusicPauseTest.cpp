// Pausing and resuming the background music on the silent audio backend.
#include "tests/state/GameFixture.h"

using MusicPauseTest = GameFixture;

TEST_F(MusicPauseTest, PauseHoldsTheTrackAndResumeGoesOnFromThere) {
    // Order matters: the track must already be playing when resumeMusic and keepMusic are called,
    // so that both calls are shown to leave a running voice alone.
    GameManager* gm = GameManager::getInstance();
    gm->playMusic(kMusic, true);
    advance(0.3f);
    ASSERT_EQ(voicesOf(kMusic), 1);
    const int handle = backend_.getVoices().begin()->first;
    gm->resumeMusic();  // not paused: runs on
    gm->keepMusic();
    advance(0.1f);
    ASSERT_NE(voice(handle), nullptr);
    // 0.3 s and 0.1 s of play add up to 0.4; a restart by either call would leave the position
    // near 0.1.
    const double place = voice(handle)->position;
    EXPECT_NEAR(place, 0.4, 0.02);

    gm->pauseMusic();
    gm->keepMusic();
    advance(2 * kMusicSeconds);  // long past the track's end
    ASSERT_NE(voice(handle), nullptr);
    EXPECT_EQ(backend_.getVoices().size(), 1u);
    // Compared exactly, without a tolerance, because a held voice must not move at all.
    EXPECT_EQ(voice(handle)->position, place);

    gm->resumeMusic();
    advance(0.2f);
    ASSERT_NE(voice(handle), nullptr);
    EXPECT_NEAR(voice(handle)->position, place + 0.2, 0.02);

    // It turns at its end and goes on from its start, the same voice.
    advance(static_cast<float>(kMusicSeconds - place));
    // The voice stood at place + 0.2 before this advance, so it runs to kMusicSeconds + 0.2 and
    // wraps to 0.2.
    ASSERT_NE(voice(handle), nullptr);
    EXPECT_EQ(voicesOf(kMusic), 1);
    EXPECT_NEAR(voice(handle)->position, 0.2, 0.02);
}

TEST_F(MusicPauseTest, WithoutMusicPlayingPauseAndResumeTouchNothing) {
    struct Case {
        const char* name;
        void (*setUp)(GameManager*);
    } cases[] = {
        {"nothing played yet", [](GameManager*) {}},
        {"music switched off",
         [](GameManager* gm) {
             gm->playMusic(kMusic, true);
             gm->setIsMusicOn(false);
         }},
        {"music off, file only recorded",
         [](GameManager* gm) {
             gm->setIsMusicOn(false);
             gm->playMusic(kMusic, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::destroyInstanceForTesting();
        vela::AudioEngine::reset();
        fs::remove(progressPath());  // a first start: both switches on
        GameManager* gm = GameManager::getInstance();
        c.setUp(gm);
        // The effect is the witness here: with no music voice to act on, pauseMusic must not stop
        // some other voice instead.
        const int effect = gm->playEffect(kButton);
        ASSERT_GE(effect, 0);
        advance(0.05f);
        gm->pauseMusic();
        advance(0.05f);
        EXPECT_FALSE(vela::AudioEngine::isPaused(effect));
        ASSERT_NE(voice(effect), nullptr);
        // 0.05 s before the pause and 0.05 s after it, so the effect ran straight through.
        EXPECT_NEAR(voice(effect)->position, 0.1, 0.02);
        gm->resumeMusic();
        EXPECT_EQ(voicesOf(kMusic), 0);
        advance(0.15f);
        EXPECT_EQ(voice(effect), nullptr);  // the effect ended on time
    }
}
