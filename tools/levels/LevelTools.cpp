/*
 * Generates, selects and prints puzzle levels. generateLevel draws a board shape and plays
 * backwards from its solved position, so the level it returns comes with a solution.
 * makePlannedLevel runs that for a series of seeds on several threads, measures the results with
 * solveLevel and keeps the one nearest the wanted difficulty. parsePlan turns plan text into the
 * entries that drive this, or takes over a finished record for a keep line. levelTableSource and
 * showLevel turn levels into C++ source and readable text. A cell's index is x + y * width.
 */
#include "tools/levels/LevelTools.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <sstream>
#include <thread>

#include "game/board/Board.h"
#include "game/board/LevelText.h"

namespace {

// Shapes tried in one makeShape call; generateLevel in turn starts over with a new shape at most a
// tenth as often, 400 times.
constexpr int kShapeTries = 4000;
constexpr int kScrambleTries = 400;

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

// Flood fill over the board's own neighbour relation, the same one generateLevel moves blocks
// along. A shape is connected when the cells reached equal the cells counted.
bool connected(const Shape& shape) {
    const Board board = boardOf(shape);
    const int n = shape.width * shape.height;
    std::vector<int> stack;
    std::vector<bool> seen(n, false);
    int cells = 0;
    for (int i = 0; i < n; ++i) {
        if (shape.states[i] == -1) continue;
        ++cells;
        // Only the first cell becomes a starting point: from then on the stack is not empty while
        // this loop runs.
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
            seen[j] = true;
            stack.push_back(j);
        }
    }
    return reached == cells;
}

// A shape that leaves an outer row or column empty would really be a smaller board than the size
// asked for.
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

std::optional<Shape> makeShape(const GenerateOptions& o, std::mt19937_64& rng) {
    const int n = o.width * o.height;
    for (int attempt = 0; attempt < kShapeTries; ++attempt) {
        Shape shape;
        shape.width = o.width;
        shape.height = o.height;
        shape.states.assign(n, 0);
        const int holes = std::uniform_int_distribution<int>(o.holesMin, o.holesMax)(rng);
        // At least two cells have to remain, one for a block and one empty: a 3 x 3 board takes 7
        // holes at most. A larger draw ends the search at once.
        if (holes >= n - 1) return std::nullopt;
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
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
std::optional<std::vector<int>> makeColors(int lanes, int colors, std::mt19937_64& rng) {
    if (lanes < colors) return std::nullopt;
    std::vector<int> palette(static_cast<std::size_t>(colors));
    for (int c = 0; c < colors; ++c) palette[c] = c;
    // With 5 lanes in 2 colours, palette[0] is dealt three times and palette[1] twice. Shuffling
    // the palette makes it random which colour gets the extra lane; the later shuffle spreads the
    // colours over the lanes.
    std::shuffle(palette.begin(), palette.end(), rng);
    std::vector<int> result(lanes);
    for (int k = 0; k < lanes; ++k) result[k] = palette[k % colors];
    std::shuffle(result.begin(), result.end(), rng);
    return result;
}

}  // namespace

std::optional<Level> generateLevel(const GenerateOptions& o, uint64_t seed) {
    // The copies into the level further down do not check lengths, so sizes and counts out of
    // range have to be refused here.
    if (o.width < 1 || o.width > kMaxBoardSide || o.height < 1 || o.height > kMaxBoardSide || o.moves < 1 ||
        o.moves > kMaxMoves || o.colors < 1 || o.colors > 3 || o.holesMin < 0 || o.holesMax < o.holesMin)
        return std::nullopt;
    // All randomness comes from this generator, in a fixed order of draws. An added, removed or
    // moved draw changes what a seed produces, and so can another standard library, whose shuffle
    // and distributions may differ.
    std::mt19937_64 rng(seed);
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
        // One move shifts one block: 10 cells hold 9 blocks, which need at least 9 moves. Another
        // shape may have more holes.
        if (static_cast<int>(cells.size()) - 1 > o.moves) continue;  // every block must move

        for (int scramble = 0; scramble < kScrambleTries; ++scramble) {
            // Solved board: every block on its own lane with no dots.
            std::vector<int> dots(n, 0);
            std::vector<int> home(n, 0);
            for (int i : cells) home[i] = board.laneAt(i);
            // The scramble runs backwards from here, so this is where the empty cell ends up once
            // the solution has been played.
            int empty = cells[std::uniform_int_distribution<int>(0, static_cast<int>(cells.size()) - 1)(rng)];
            int previous = -1;
            std::vector<int> moves;
            bool stuck = false;
            for (int step = 0; step < o.moves; ++step) {
                std::vector<int> options;
                for (int d = 0; d < kDirectionCount; ++d) {
                    const int s = board.getAdjacentTileIndex(empty, d);
                    // The block at s would gain a dot, so it must be below maxDots now. previous
                    // is where the last block went; taking it again would only undo that step.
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
                    options[std::uniform_int_distribution<int>(0, static_cast<int>(options.size()) - 1)(rng)];
                // Undoes one move of the solution: the block goes from s into the empty cell,
                // takes its lane along and gains a dot for the move it must later make. Its new
                // cell goes to the front of moves. With empty = 4, s = 5 and then s = 8, moves
                // becomes 4, then 5, 4: played forwards, the block on 5 goes to 8 and the one on 4
                // to 5.
                dots[empty] = dots[s] + 1;
                home[empty] = home[s];
                dots[s] = 0;
                moves.insert(moves.begin(), empty);
                previous = empty;
                empty = s;
            }
            if (stuck) continue;
            bool everyBlockMoved = true;
            // A block without dots has never left its solved place, so the level would start with
            // it already finished.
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
                // home still holds the lane of the block that last left the empty cell, so that
                // cell takes its lane from the board instead.
                level.tileLaneIndexes[i] = i == empty ? board.laneAt(i) : home[i];
            }
            level.moveCount = static_cast<int>(moves.size());
            std::copy(moves.begin(), moves.end(), level.moves);
            return level;
        }
    }
    return std::nullopt;
}

namespace {

// Reads 3-5 as a = 3, b = 5 and 4 as a = b = 4. A reversed range is refused, and so is -1: the
// dash comes first, and stoi throws on the empty text before it.
bool readRange(const std::string& text, int& a, int& b) {
    const std::size_t dash = text.find('-');
    try {
        if (dash == std::string::npos) {
            a = b = std::stoi(text);
        } else {
            a = std::stoi(text.substr(0, dash));
            b = std::stoi(text.substr(dash + 1));
        }
    } catch (...) {
        return false;
    }
    return a <= b;
}

// Reads the name=value words after the level index, in any order; a repeated one takes its last
// value. error is set on every false return, which parsePlan relies on, as it looks at the text
// and not at the result.
bool parseMake(std::istringstream& words, PlanEntry& entry, std::string& error) {
    std::string word;
    bool haveSize = false, haveMoves = false, haveDifficulty = false;
    while (words >> word) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
            error = "expected name=value, got \"" + word + "\"";
            return false;
        }
        const std::string name = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        GenerateOptions& o = entry.options;
        bool ok = true;
        try {
            if (name == "theme") {
                o.themeIndex = std::stoi(value);
            } else if (name == "size") {
                const std::size_t x = value.find('x');
                ok = x != std::string::npos;
                if (ok) {
                    o.width = std::stoi(value.substr(0, x));
                    o.height = std::stoi(value.substr(x + 1));
                    haveSize = true;
                }
            } else if (name == "holes") {
                ok = readRange(value, o.holesMin, o.holesMax);
            } else if (name == "lanes") {
                ok = readRange(value, o.lanesMin, o.lanesMax);
            } else if (name == "colors") {
                o.colors = std::stoi(value);
            } else if (name == "moves") {
                o.moves = std::stoi(value);
                haveMoves = true;
            } else if (name == "difficulty") {
                entry.targetDifficulty = std::stod(value);
                haveDifficulty = true;
            } else if (name == "random") {
                entry.maxRandomSuccess = std::stod(value);
            } else if (name == "seed") {
                entry.seed = std::stoull(value);
            } else if (name == "states") {
                entry.maxStates = std::stoull(value);
            } else if (name == "candidates") {
                entry.candidates = std::stoi(value);
            } else {
                error = "unknown setting \"" + name + "\"";
                return false;
            }
        } catch (...) {
            ok = false;
        }
        if (!ok) {
            error = "bad value in \"" + word + "\"";
            return false;
        }
    }
    if (!haveSize || !haveMoves || !haveDifficulty) {
        error = "make needs size=, moves= and difficulty=";
        return false;
    }
    if (entry.candidates < 1) {
        error = "candidates must be at least 1";
        return false;
    }
    return true;
}

}  // namespace

namespace {

// A plan line starts with a verb; the lines of a kept record never do.
bool isPlanLine(const std::string& line) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) return false;
    return std::all_of(first.begin(), first.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// The record of a keep line, from the lines after it up to the next plan line; `k` is
// left on the last of them. Returns the reason and its line number when there is none.
std::string readKept(const std::vector<std::string>& lines, std::size_t& k, Level& kept, int& number) {
    const std::size_t first = k + 1;
    std::string text;
    while (k + 1 < lines.size() && !isPlanLine(lines[k + 1])) text += lines[++k] + "\n";
    std::vector<Level> records;
    LevelTextError error;
    if (!parseLevelText(text, records, error)) {
        number = static_cast<int>(first) + error.line;
        return error.message;
    }
    if (records.size() != 1) {
        return "keep needs its level's record in export text on the lines after it (found " +
               std::to_string(records.size()) + ")";
    }
    kept = records[0];
    return "";
}

}  // namespace

bool parsePlan(const std::string& text, std::vector<PlanEntry>& plan, std::string& error) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
            // Lines emptied by a comment are kept, so that index + 1 stays the line number in the
            // plan.
            lines.push_back(line);
        }
    }
    std::vector<PlanEntry> read;
    // readKept moves k to the end of a kept record, so the loop goes on at the next plan line.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        int number = static_cast<int>(k) + 1;
        std::istringstream words(lines[k]);
        std::string verb;
        if (!(words >> verb)) continue;
        PlanEntry entry;
        std::string why;
        std::string rest;
        if (!(words >> entry.level) || entry.level < 0 || entry.level >= kLevelCount) {
            why = "expected a level index 0..59";
        } else if (verb == "keep") {
            entry.keep = true;
            if (words >> rest)
                why = "keep takes only the level index, got \"" + rest + "\"";
            else
                why = readKept(lines, k, entry.kept, number);
        } else if (verb != "make") {
            why = "unknown verb \"" + verb + "\"";
        } else {
            parseMake(words, entry, why);
        }
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        read.push_back(entry);
    }
    // plan is replaced only once the whole text has been read; after an error it is as the caller
    // passed it.
    plan = std::move(read);
    return true;
}

std::optional<Chosen> makePlannedLevel(const PlanEntry& entry, int threads) {
    struct Candidate {
        std::optional<Level> level;
        SolveResult measure;
    };
    std::vector<Candidate> candidates(entry.candidates);
    threads = std::max(1, std::min(threads, entry.candidates));
    // With 3 threads and 8 candidates, the first worker takes 0, 3, 6, the second 1, 4, 7 and the
    // third 2, 5. No slot has two writers and the vector keeps its size, so no lock is needed.
    // Seeds depend on k alone, so the number of threads does not change the levels made.
    auto work = [&](int first) {
        for (int k = first; k < entry.candidates; k += threads) {
            Candidate& c = candidates[k];
            c.level = generateLevel(entry.options, entry.seed + static_cast<uint64_t>(k));
            if (c.level) c.measure = solveLevel(*c.level, entry.maxStates);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& t : pool) t.join();

    std::optional<Chosen> best;
    double bestScore = 0;
    for (int k = 0; k < entry.candidates; ++k) {
        const Candidate& c = candidates[k];
        if (!c.level || c.measure.solutions == 0 || c.measure.randomSuccess > entry.maxRandomSuccess ||
            c.measure.states > entry.maxStates)
            continue;
        const double score = std::fabs(c.measure.difficulty - entry.targetDifficulty);
        // Strictly less, so at equal distance from the target the earlier candidate wins.
        if (!best || score < bestScore) {
            best = Chosen{*c.level, c.measure, entry.seed + static_cast<uint64_t>(k)};
            bestScore = score;
        }
    }
    return best;
}

// The export texts go in as they stand, as elements of the array's initialiser. The array has
// kLevelCount elements: fewer levels would leave the rest zeroed, more would not compile.
std::string levelTableSource(const std::vector<Level>& levels) {
    std::string out =
        "// clang-format off\n"
        "// The sixty levels, written at build time by `levels table` from game/board/levels.txt:\n"
        "// change that file (through tools/levels/plan.txt), not this one.\n"
        "#include \"game/board/Tables.h\"\n"
        "\n"
        "const Level levelTable[kLevelCount] = {\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        out += "// Level " + std::to_string(i) + "\n";
        out += exportLevelText(levels[i]) + "\n";
    }
    out += "};\n";
    return out;
}

// Prints the highest row first, since y grows upwards, with a line of lane numbers under each row
// of cells. A level that does not load gives a line with the reason instead.
std::string showLevel(const Level& level) {
    Board board;
    const LoadResult loaded = board.load(level);
    if (loaded != LoadResult::Ok) return std::string("cannot show: ") + loadResultName(loaded) + "\n";
    std::ostringstream out;
    out << board.width << " x " << board.height << ", theme " << level.themeIndex << ", " << board.laneCount
        << " lanes (";
    for (int k = 0; k < board.laneCount; ++k)
        out << (k ? " " : "") << k << ":" << char('A' + board.laneColors[k]);
    out << "), " << level.moveCount << " moves\n";
    for (int y = board.height - 1; y >= 0; --y) {
        // A cell takes six characters, so three spaces shift the odd rows by half a cell.
        std::string cells = (y & 1) ? "   " : "";
        std::string lanes = cells;
        for (int x = 0; x < board.width; ++x) {
            const int s = board.boardStates[x][y];
            const int i = x + y * board.width;
            if (s == -1) {
                cells += "  .   ";
                lanes += "      ";
                continue;
            }
            if (i == board.emptyTileIndex) {
                cells += " [__] ";
            } else {
                cells += " [";
                cells += char('A' + board.boardColors[x][y]);
                cells += std::to_string(s);
                cells += "] ";
            }
            // The extra space after a lane below 10 keeps the column six characters wide, in step
            // with the cells above.
            lanes +=
                "  " + std::to_string(board.boardLanes[x][y]) + (board.boardLanes[x][y] < 10 ? "   " : "  ");
        }
        while (!lanes.empty() && lanes.back() == ' ') lanes.pop_back();
        while (!cells.empty() && cells.back() == ' ') cells.pop_back();
        out << "row " << y << (y < 10 ? " " : "") << " " << cells << "\n";
        std::string laneLine = "lane   " + lanes;
        while (laneLine.back() == ' ') laneLine.pop_back();
        out << laneLine << "\n";
    }
    return out.str();
}
