// The music and effects as the sound tool synthesises them, before encoding: the music's loop
// point and the headroom of the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/sound/Synth.h"

namespace {

double peakOf(const sound::Pcm& pcm) {
    double m = 0;
    for (float v : pcm.samples) m = std::max(m, std::fabs(static_cast<double>(v)));
    return m;
}

float sampleAt(const sound::Pcm& pcm, size_t frame, int channel) {
    return pcm.samples[frame * pcm.channels + channel];
}

}  // namespace

TEST(SoundTool, TheMusicRunsFromItsLastSampleIntoItsFirst) {
    const sound::Pcm music = sound::music();
    ASSERT_EQ(music.channels, 2);
    const size_t n = music.frames();
    ASSERT_GT(n, static_cast<size_t>(20 * sound::kRate));
    for (int c = 0; c < music.channels; ++c) {
        SCOPED_TRACE(c);
        // What the wave moves in one sample around the loop point, on either side of it.
        double local = 0;
        for (size_t i = 0; i < 64; ++i) {
            local = std::max(local, std::fabs(double(sampleAt(music, i + 1, c)) - sampleAt(music, i, c)));
            local = std::max(local,
                             std::fabs(double(sampleAt(music, n - 1 - i, c)) - sampleAt(music, n - 2 - i, c)));
        }
        EXPECT_GT(local, 1e-4) << "the loop point is not in silence";
        EXPECT_LE(std::fabs(double(sampleAt(music, 0, c)) - sampleAt(music, n - 1, c)), local);
    }
}

TEST(SoundTool, EveryEffectOverTheMusicStaysBelowFullScale) {
    struct Sound {
        const char* name;
        sound::Pcm pcm;
    };
    const Sound sounds[] = {{"music", sound::music()},
                            {"button", sound::buttonEffect()},
                            {"move", sound::moveEffect()},
                            {"finish", sound::finishEffect()}};
    // The worst the game can do: every effect at its peak at once, over the music's peak.
    double sum = 0;
    for (const Sound& s : sounds) {
        const double peak = peakOf(s.pcm);
        EXPECT_GT(peak, 0.1) << s.name << " is heard";
        sum += peak;
    }
    EXPECT_LT(sum, 0.92) << "with room for the encoder";
}
