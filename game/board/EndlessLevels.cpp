#include "game/board/EndlessLevels.h"

#include <optional>

#include "game/board/LevelGenerator.h"

namespace {

// Ten levels of the last set's shapes, each with its window of boards per solution around its
// target difficulty (about 0.3 either side, inside the set's range). Places 3 and 7 are the
// rests, easier than the level before them.
struct Place {
    int width, height, holesMin, holesMax, lanesMin, lanesMax, colors, moves;
    uint64_t ratioLo, ratioHi;  // target 2^difficulty, about x0.81 .. x1.23
};
constexpr Place kPlaces[10] = {
    {3, 7, 3, 7, 4, 4, 2, 23, 90, 137},   // 6.8
    {3, 8, 4, 7, 5, 5, 2, 24, 104, 158},  // 7.0
    {2, 8, 1, 3, 5, 5, 2, 25, 119, 181},  // 7.2
    {3, 6, 2, 5, 3, 4, 3, 20, 68, 85},    // 6.1, a rest
    {3, 8, 3, 7, 4, 4, 2, 27, 158, 239},  // 7.6
    {3, 7, 2, 5, 5, 5, 2, 27, 181, 274},  // 7.8
    {3, 8, 4, 7, 5, 5, 3, 28, 208, 315},  // 8.0
    {3, 6, 1, 4, 4, 4, 2, 24, 111, 169},  // 7.1, a rest
    {3, 8, 3, 5, 5, 5, 2, 30, 274, 416},  // 8.4
    {3, 8, 3, 5, 5, 5, 3, 30, 300, 419},  // 8.5
};
// Candidates tried for the target window before the first one in the set's range is taken, and
// before any level that passes the grade at all is.
constexpr int kTargetTries = 32;
constexpr int kRangeTries = 400;
constexpr int kThemesWithThreeColours = 6;  // themes 0..5 have two block colours

bool ratioWithin(const SolveResult& m, uint64_t lo, uint64_t hi) {
    // states / solutions within lo..hi, in integers so every build decides alike.
    return m.solutions > 0 && m.states >= lo * m.solutions && m.states <= hi * m.solutions;
}

// How far a measure lies off a place's window, as a factor of boards per solution (1 inside).
// Divisions only, which IEEE arithmetic rounds alike everywhere.
constexpr double kNotInRange = 1e300;
double offTarget(const SolveResult& m, const Place& p) {
    const double r = static_cast<double>(m.states) / static_cast<double>(m.solutions);
    if (r < static_cast<double>(p.ratioLo)) return static_cast<double>(p.ratioLo) / r;
    if (r > static_cast<double>(p.ratioHi)) return r / static_cast<double>(p.ratioHi);
    return 1.0;
}

bool passes(const SolveResult& m) {
    return m.loaded && !m.stopped && m.solutions > 0;
}

}  // namespace

bool isInEndlessRange(const SolveResult& m) {
    return passes(m) && ratioWithin(m, kEndlessRatioMin, kEndlessRatioMax) &&
           m.randomSuccess >= kEndlessRandomMin && m.randomSuccess <= kEndlessRandomMax;
}

EndlessGenerator::EndlessGenerator(int n) : n_(n < 1 ? 1 : n) {}

bool EndlessGenerator::step() {
    if (done_) return true;
    const Place& p = kPlaces[(n_ - 1) % 10];
    GenerateOptions o;
    o.width = p.width;
    o.height = p.height;
    o.holesMin = p.holesMin;
    o.holesMax = p.holesMax;
    o.lanesMin = p.lanesMin;
    o.lanesMax = p.lanesMax;
    o.themeIndex = (n_ - 1) % kThemeCount;
    o.colors = o.themeIndex < kThemesWithThreeColours ? 2 : p.colors;
    o.moves = p.moves;

    // The seed rule: level n's candidate k. Changing it changes every endless level.
    PortableLevelRandom random((static_cast<uint64_t>(n_) << 16) + static_cast<uint64_t>(tried_));
    ++tried_;
    const std::optional<Level> made = generateLevel(o, random);
    if (made) {
        const SolveResult m = solveLevel(*made, kEndlessStateLimit);
        if (isInEndlessRange(m) && ratioWithin(m, p.ratioLo, p.ratioHi)) {
            choose(*made, m);
            return true;
        }
        // Kept in case no candidate hits the target: the one in the set's range nearest to it,
        // else the first that passes at all.
        const double off = isInEndlessRange(m) ? offTarget(m, p) : kNotInRange;
        if (passes(m) && (!haveSpare_ || off < spareOff_)) {
            haveSpare_ = true;
            spare_ = *made;
            spareMeasure_ = m;
            spareOff_ = off;
        }
    }
    if (haveSpare_ && tried_ >= (spareOff_ < kNotInRange ? kTargetTries : kRangeTries))
        choose(spare_, spareMeasure_);
    return done_;
}

void EndlessGenerator::choose(const Level& level, const SolveResult& measure) {
    level_ = level;
    measure_ = measure;
    done_ = true;
}

Level endlessLevel(int n) {
    EndlessGenerator generator(n);
    while (!generator.step()) {
    }
    return generator.level();
}
