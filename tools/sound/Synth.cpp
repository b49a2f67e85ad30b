#include "tools/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Deterministic, so every build makes the same files.
struct Random {
    uint32_t s;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / static_cast<double>(0x1000000);
    }
};

// A stereo buffer that wraps: writing past the end lands at the start.
struct Loop {
    size_t frames;
    std::vector<double> l, r;
    explicit Loop(size_t n) : frames(n), l(n), r(n) {}
    void add(size_t at, double v, double pan) {
        const size_t i = at % frames;
        l[i] += v * std::cos((pan + 1) * kPi / 4);
        r[i] += v * std::sin((pan + 1) * kPi / 4);
    }
};

// A soft pad voice: a few detuned partials under a slow swell.
void pad(Loop& out, double start, double length, double note, double gain, double pan) {
    const double hz = midiHz(note);
    const double attack = 1.6, release = 2.4;
    const size_t n = static_cast<size_t>((length + release) * kRate);
    const size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / attack);
        env = env * env * (3 - 2 * env);
        if (t > length) env *= std::exp(-(t - length) * 2.2);
        const double ph = 2 * kPi * hz * t;
        const double v = std::sin(ph) + 0.35 * std::sin(2 * ph + 0.3) + 0.12 * std::sin(3 * ph + 1.1) +
                         0.5 * std::sin(2 * kPi * hz * 1.003 * t + 0.7);
        out.add(s0 + i, v * env * gain, pan);
    }
}

// A plucked, marimba-like tone: a sine with a quieter octave, fading quickly.
void pluck(Loop& out, double start, double note, double gain, double pan) {
    const double hz = midiHz(note);
    const size_t n = static_cast<size_t>(2.5 * kRate);
    const size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * 2.6);
        const double ph = 2 * kPi * hz * t;
        const double v = std::sin(ph) + 0.3 * std::sin(2 * ph) * std::exp(-t * 6) +
                         0.08 * std::sin(4 * ph) * std::exp(-t * 12);
        out.add(s0 + i, v * env * gain, pan);
    }
}

Pcm toPcm(const std::vector<double>& mono, double peak) {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 1;
    double m = 1e-9;
    for (double v : mono) m = std::max(m, std::fabs(v));
    for (double v : mono) pcm.samples.push_back(static_cast<float>(v / m * peak));
    return pcm;
}

// Smoothly silences the last milliseconds, so an effect never ends on a step.
void fadeTail(std::vector<double>& v, double seconds) {
    const size_t n = std::min(v.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) v[v.size() - 1 - i] *= static_cast<double>(i) / n;
}

}  // namespace

Pcm music() {
    const double beat = 60.0 / 72;  // 72 beats a minute
    const int bars = 8;
    const size_t frames = static_cast<size_t>(std::lround(bars * 4 * beat * kRate));
    Loop loop(frames);

    // Two bars per chord: Dmaj9, Bm7, Gmaj7, A6sus, as MIDI notes (pad voicing, bass root).
    struct Chord {
        int bass;
        int pad[4];
        int arp[5];
    };
    const Chord chords[4] = {
        {38, {62, 66, 69, 73}, {74, 76, 78, 81, 85}},
        {35, {59, 62, 66, 69}, {71, 74, 76, 78, 81}},
        {31, {59, 62, 66, 67}, {71, 74, 78, 79, 83}},
        {33, {57, 62, 64, 66}, {69, 73, 74, 76, 78}},
    };
    Random rnd{0x2545f491u};
    for (int c = 0; c < 4; ++c) {
        const double t0 = c * 8 * beat;
        const Chord& ch = chords[c];
        for (int v = 0; v < 4; ++v) pad(loop, t0, 8 * beat, ch.pad[v], 0.055, -0.5 + v / 3.0);
        pad(loop, t0, 8 * beat, ch.bass, 0.09, 0);
        pad(loop, t0, 8 * beat, ch.bass + 12, 0.035, 0);
        // A gently wandering arpeggio on eighth notes, with rests so it breathes.
        static const int kPattern[16] = {0, 2, 1, 3, -1, 2, 4, -1, 1, 3, -1, 2, 0, -1, 3, -1};
        for (int step = 0; step < 16; ++step) {
            const int k = kPattern[step];
            if (k < 0) continue;
            const double humanise = (rnd.next() - 0.5) * 0.012;
            const double gain = 0.12 + 0.05 * rnd.next();
            pluck(loop, t0 + step * beat / 2 + humanise, ch.arp[k], gain, step % 2 ? 0.35 : -0.35);
        }
    }

    // A soft echo, run round the loop twice so its tail also wraps into the start.
    const size_t delay = static_cast<size_t>(beat * 0.75 * kRate);
    std::vector<double> el(frames), er(frames);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < frames; ++i) {
            const size_t j = (i + frames - delay) % frames;
            // Cross-fed, so the echo moves from side to side.
            el[i] = 0.5 * (loop.l[j] + er[j] * 0.38);
            er[i] = 0.5 * (loop.r[j] + el[j] * 0.38);
        }
    }
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 2;
    pcm.samples.resize(frames * 2);
    double m = 1e-9;
    for (size_t i = 0; i < frames; ++i) {
        m = std::max(m, std::fabs(loop.l[i] + 0.45 * el[i]));
        m = std::max(m, std::fabs(loop.r[i] + 0.45 * er[i]));
    }
    const double gain = kMusicPeak / m;  // leaves room for the effects on top
    for (size_t i = 0; i < frames; ++i) {
        pcm.samples[2 * i] = static_cast<float>((loop.l[i] + 0.45 * el[i]) * gain);
        pcm.samples[2 * i + 1] = static_cast<float>((loop.r[i] + 0.45 * er[i]) * gain);
    }
    return pcm;
}

Pcm buttonEffect() {
    // A short rounded pop that falls a little in pitch.
    std::vector<double> v(static_cast<size_t>(0.16 * kRate));
    double ph = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 660 + 340 * std::exp(-t * 40);
        ph += 2 * kPi * hz / kRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t * 32);
        v[i] = (std::sin(ph) + 0.25 * std::sin(2 * ph)) * env;
    }
    fadeTail(v, 0.01);
    return toPcm(v, kButtonPeak);
}

Pcm moveEffect() {
    // A soft wooden knock with a breath of air as the block slides.
    std::vector<double> v(static_cast<size_t>(0.26 * kRate));
    Random rnd{0x9e3779b9u};
    double ph = 0, low = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 320 + 120 * std::exp(-t * 25);
        ph += 2 * kPi * hz / kRate;
        const double knock =
            (std::sin(ph) + 0.4 * std::sin(2.7 * ph)) * std::min(1.0, t / 0.003) * std::exp(-t * 22);
        low += (rnd.next() - 0.5 - low) * 0.08;  // gently low-passed noise
        const double air = low * std::sin(kPi * std::min(1.0, t / 0.22)) * 1.6;
        v[i] = knock + air;
    }
    fadeTail(v, 0.015);
    return toPcm(v, kMovePeak);
}

Pcm finishEffect() {
    // A rising bell arpeggio of the music's key, D major.
    const double notes[5] = {74, 78, 81, 86, 90};
    std::vector<double> v(static_cast<size_t>(1.6 * kRate));
    for (int k = 0; k < 5; ++k) {
        const double start = k * 0.085;
        const double hz = midiHz(notes[k]);
        const double gain = k == 4 ? 0.8 : 1.0;
        for (size_t i = static_cast<size_t>(start * kRate); i < v.size(); ++i) {
            const double t = static_cast<double>(i) / kRate - start;
            const double env = std::min(1.0, t / 0.003) * std::exp(-t * 3.2);
            const double ph = 2 * kPi * hz * t;
            v[i] += gain * env *
                    (std::sin(ph) + 0.22 * std::sin(2.76 * ph) * std::exp(-t * 5) +
                     0.1 * std::sin(5.4 * ph) * std::exp(-t * 9));
        }
    }
    fadeTail(v, 0.2);
    return toPcm(v, kFinishPeak);
}

}  // namespace sound
