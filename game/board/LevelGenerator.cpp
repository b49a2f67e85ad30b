/*
 * Builds a puzzle by playing it backwards from a solved board and judges a puzzle by the solver's
 * figures. A shape is drawn at random and redrawn until its cells connect, reach all four sides
 * and give an accepted number of lanes; then the lanes are coloured and blocks are slid into the
 * empty cell while the solution is recorded. All chance comes from one LevelRandom passed down
 * through the helpers, so the order and number of draws are part of the result: an added, removed
 * or reordered draw gives different levels for the same seed.
 */
#include "game/board/LevelGenerator.h"

#include <algorithm>

#include "game/board/Board.h"

void StdLevelRandom::shuffle(std::vector<int>& values) {
    std::shuffle(values.begin(), values.end(), engine_);
}

uint64_t PortableLevelRandom::next() {
    state_ += 0x9e3779b97f4a7c15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int PortableLevelRandom::between(int lo, int hi) {
    // Widened to 64 bits before subtracting, since hi - lo can overflow an int. lo must not be
    // above hi: hi = lo - 1 would make span 0, a division by zero below.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // The largest multiple of span that fits, so that every value is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r = next();
    while (r >= limit) r = next();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

void PortableLevelRandom::shuffle(std::vector<int>& values) {
    // The range includes i itself, so an entry may stay where it is; leaving i out would make some
    // orders impossible.
    for (int i = static_cast<int>(values.size()) - 1; i > 0; --i) std::swap(values[i], values[between(0, i)]);
}

namespace {

// Tries per makeShape call; generateLevel makes at most a tenth as many calls, with up to
// kScrambleTries scrambles for each shape. Changing either number can change the level of a seed
// that runs into the limit.
constexpr int kShapeTries = 4000;
constexpr int kScrambleTries = 400;

// States are stored row by row at x + y * width: in a 2 by 4 shape, cell (1, 2) is entry 5.
struct Shape {
    int width = 0;
    int height = 0;
    std::vector<int> states;  // -1 hole, 0 cell
    LaneWalk walk;
};

Board boardOf(const Shape& shape) {
    Level level{};
    level.size = vela::Size(static_cast<float>(shape.width), static_cast<float>(shape.height));
    std::copy(shape.states.begin(), shape.states.end(), level.tileStates);
    Board board;
    board.load(level);
    return board;
}

bool connected(const Shape& shape) {
    const Board board = boardOf(shape);
    const int n = shape.width * shape.height;
    std::vector<int> stack;
    std::vector<bool> seen(n, false);
    int cells = 0;
    for (int i = 0; i < n; ++i) {
        if (shape.states[i] == -1) continue;
        ++cells;
        // Only the first cell found starts the fill, because the stack stays non-empty for the
        // rest of this loop. Cells the fill can't reach from there make reached smaller than
        // cells.
        if (stack.empty() && !seen[i]) {
            stack.push_back(i);
            seen[i] = true;
        }
    }
    int reached = 0;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        ++reached;
        for (int d = 0; d < kDirectionCount; ++d) {
            const int j = board.getAdjacentTileIndex(i, d);
            if (j < 0 || seen[j] || shape.states[j] == -1) continue;
            // Marked when pushed, not when popped, so a cell with two visited neighbours is
            // counted once.
            seen[j] = true;
            stack.push_back(j);
        }
    }
    return reached == cells;
}

// A shape with an empty outer row or column would really be a smaller board than the options ask
// for.
bool edgesUsed(const Shape& shape) {
    auto cell = [&](int x, int y) { return shape.states[x + y * shape.width] != -1; };
    bool bottom = false, top = false, left = false, right = false;
    for (int x = 0; x < shape.width; ++x) {
        bottom = bottom || cell(x, 0);
        top = top || cell(x, shape.height - 1);
    }
    for (int y = 0; y < shape.height; ++y) {
        left = left || cell(0, y);
        right = right || cell(shape.width - 1, y);
    }
    return bottom && top && left && right;
}

std::optional<Shape> makeShape(const GenerateOptions& o, LevelRandom& rng) {
    const int n = o.width * o.height;
    for (int attempt = 0; attempt < kShapeTries; ++attempt) {
        Shape shape;
        shape.width = o.width;
        shape.height = o.height;
        shape.states.assign(n, 0);
        const int holes = rng.between(o.holesMin, o.holesMax);
        // At least two cells must remain, one empty and one with a block: 7 holes in a 2 by 4
        // board are refused.
        if (holes >= n - 1) return std::nullopt;
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        rng.shuffle(order);
        for (int k = 0; k < holes; ++k) shape.states[order[k]] = -1;
        if (!edgesUsed(shape) || !connected(shape)) continue;
        shape.walk =
            walkLanes(o.width, o.height, [&](int x, int y) { return shape.states[x + y * o.width] != -1; });
        if (shape.walk.laneCount < o.lanesMin || shape.walk.laneCount > o.lanesMax) continue;
        return shape;
    }
    return std::nullopt;
}

// Lane colours using `colors` colours about equally often (5 lanes in 2 colours
// split 3 and 2), in random order; nullopt when the lanes are too few.
std::optional<std::vector<int>> makeColors(int lanes, int colors, LevelRandom& rng) {
    if (lanes < colors) return std::nullopt;
    std::vector<int> palette(static_cast<std::size_t>(colors));
    for (int c = 0; c < colors; ++c) palette[c] = c;
    // The palette order decides which colour gets the extra lane: with 5 lanes and palette 1, 0
    // the loop deals 1, 0, 1, 0, 1. The second shuffle then breaks up that alternation.
    rng.shuffle(palette);
    std::vector<int> result(lanes);
    for (int k = 0; k < lanes; ++k) result[k] = palette[k % colors];
    rng.shuffle(result);
    return result;
}

}  // namespace

std::optional<Level> generateLevel(const GenerateOptions& o, LevelRandom& rng) {
    // Checked before anything is drawn; the side and move limits also bound what is later copied
    // into the record's arrays.
    if (o.width < 1 || o.width > kMaxBoardSide || o.height < 1 || o.height > kMaxBoardSide || o.moves < 1 ||
        o.moves > kMaxMoves || o.colors < 1 || o.colors > 3 || o.holesMin < 0 || o.holesMax < o.holesMin)
        return std::nullopt;
    for (int attempt = 0; attempt < kShapeTries / 10; ++attempt) {
        const std::optional<Shape> shape = makeShape(o, rng);
        if (!shape) return std::nullopt;
        const auto colors = makeColors(shape->walk.laneCount, o.colors, rng);
        if (!colors) continue;
        const Board board = boardOf(*shape);
        const int n = o.width * o.height;
        std::vector<int> cells;
        for (int i = 0; i < n; ++i) {
            if (shape->states[i] != -1) cells.push_back(i);
        }
        if (static_cast<int>(cells.size()) - 1 > o.moves) continue;  // every block must move

        for (int scramble = 0; scramble < kScrambleTries; ++scramble) {
            // Solved board: every block on its own lane with no dots.
            std::vector<int> dots(n, 0);
            std::vector<int> home(n, 0);
            for (int i : cells) home[i] = board.laneAt(i);
            int empty = cells[rng.between(0, static_cast<int>(cells.size()) - 1)];
            int previous = -1;
            std::vector<int> moves;
            bool stuck = false;
            for (int step = 0; step < o.moves; ++step) {
                std::vector<int> options;
                for (int d = 0; d < kDirectionCount; ++d) {
                    const int s = board.getAdjacentTileIndex(empty, d);
                    // Moving a block adds a dot, so one already at maxDots can't move again.
                    // previous is the cell the last block went into; skipping it keeps a step from
                    // undoing the one before.
                    if (s >= 0 && shape->states[s] != -1 && dots[s] < o.maxDots && s != previous)
                        options.push_back(s);
                }
                // Moving the same block straight back only where nothing else can move (a
                // single column, say).
                if (options.empty() && previous >= 0 && dots[previous] < o.maxDots)
                    options.push_back(previous);
                if (options.empty()) {
                    stuck = true;
                    break;
                }
                const int s =
                    options[rng.between(0, static_cast<int>(options.size()) - 1)];
                dots[empty] = dots[s] + 1;
                home[empty] = home[s];
                dots[s] = 0;
                // The solution runs the scramble in reverse, so the last slide comes first, named
                // by the cell where the block now stands. In a 1 by 3 column with cell 0 empty,
                // sliding 1 to 0 and then 2 to 1 gives moves 1, 0 and dots 1, 1, 0, as in Level 0
                // of the table.
                moves.insert(moves.begin(), empty);
                previous = empty;
                empty = s;
            }
            if (stuck) continue;
            bool everyBlockMoved = true;
            // Dots travel with their block and only grow, so 0 dots means it never moved. Its
            // state would then be 0, the same as the empty cell's.
            for (int i : cells) everyBlockMoved = everyBlockMoved && (i == empty || dots[i] > 0);
            if (!everyBlockMoved) continue;

            Level level{};
            level.size = vela::Size(static_cast<float>(o.width), static_cast<float>(o.height));
            level.themeIndex = o.themeIndex;
            level.laneCount = shape->walk.laneCount;
            std::copy(colors->begin(), colors->end(), level.laneColorIndexes);
            for (int i = 0; i < n; ++i) {
                if (shape->states[i] == -1) {
                    level.tileStates[i] = -1;
                    continue;
                }
                level.tileStates[i] = i == empty ? 0 : dots[i];
                // home at the empty cell still holds the lane of the block that left it, so the
                // cell's own lane is written instead.
                level.tileLaneIndexes[i] = i == empty ? board.laneAt(i) : home[i];
            }
            level.moveCount = static_cast<int>(moves.size());
            std::copy(moves.begin(), moves.end(), level.moves);
            return level;
        }
    }
    return std::nullopt;
}


std::optional<Level> generateLevel(const GenerateOptions& options, uint64_t seed) {
    StdLevelRandom random(seed);
    return generateLevel(options, random);
}

SolveResult gradeLevel(const Level& level, const GradeLimits& limits) {
    return solveLevel(level, limits.maxStates);
}

bool passesGrade(const SolveResult& measure, const GradeLimits& limits) {
    // A stopped search has not seen every board, so its figures can't be judged. Both limits are
    // inclusive.
    return measure.loaded && !measure.stopped && measure.solutions > 0 &&
           measure.randomSuccess <= limits.maxRandomSuccess && measure.states <= limits.maxStates;
}
