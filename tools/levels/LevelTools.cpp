/*
 * Turns the text of a level plan into entries, picks the best generated level for an entry, and
 * writes levels out as C++ source or as a drawing. parsePlan cuts the text into lines and hands
 * the rest of an entry to parseMake or readKept, whose message it prefixes with a line number.
 * makePlannedLevel takes one parsed entry, measures its candidates on several threads, then
 * chooses among them on the calling thread. levelTableSource and showLevel work on finished levels
 * and need nothing from the plan code.
 */
#include "tools/levels/LevelTools.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <thread>

#include "game/board/Board.h"
#include "game/board/LevelText.h"

namespace {

// Reads "3-5" as a=3, b=5 and a lone "4" as a=b=4. The first dash is the separator, so "-3" has an
// empty left part, std::stoi throws and the result is false. A reversed range such as "5-3" is
// refused too, but a and b have been written by then, so callers must not use them after false.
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

// Expects `words` to stand after the verb and the level index. Settings may come in any order and
// a repeated one overwrites the earlier value. Each false return sets `error`, which parsePlan
// relies on because it looks at the message and not at the result.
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
            // std::stoi and its relatives throw on text that is no number and on one out of range;
            // both end in the same message, which quotes the whole word.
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
    // A blank line has no first word and so counts as part of the record being read.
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
            // Lines left empty by a comment are stored as well, so that index + 1 stays the line
            // number in the plan.
            lines.push_back(line);
        }
    }
    std::vector<PlanEntry> read;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // readKept may replace this with a line inside the record, where the fault really is.
        int number = static_cast<int>(k) + 1;
        std::istringstream words(lines[k]);
        std::string verb;
        if (!(words >> verb)) continue;
        PlanEntry entry;
        std::string why;
        std::string rest;
        if (!(words >> entry.level) || entry.level < 0 || entry.level >= kLevelCount) {
            why = "expected a level index 0.." + std::to_string(kLevelCount - 1);
        } else if (verb == "keep") {
            entry.keep = true;
            if (words >> rest)
                why = "keep takes only the level index, got \"" + rest + "\"";
            else
                why = readKept(lines, k, entry.kept, number);
        } else if (verb != "make") {
            why = "unknown verb \"" + verb + "\"";
        } else {
            // The result can be dropped, since a failure always leaves a message in `why`.
            parseMake(words, entry, why);
        }
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        read.push_back(entry);
    }
    // The caller's plan is replaced only once the whole text has been read; after an error it is
    // as it was.
    plan = std::move(read);
    return true;
}

std::optional<Chosen> makePlannedLevel(const PlanEntry& entry, int threads) {
    struct Candidate {
        std::optional<Level> level;
        SolveResult measure;
    };
    std::vector<Candidate> candidates(entry.candidates);
    const GradeLimits limits{entry.maxRandomSuccess, entry.maxStates};
    // Must come before the threads start: `work` captures `threads` by reference and uses it as
    // its stride.
    threads = std::max(1, std::min(threads, entry.candidates));
    // Each worker takes every `threads`-th candidate from its own start. With 3 threads and 8
    // candidates they take 0,3,6 then 1,4,7 then 2,5. No two touch the same slot and the vector
    // never grows, so no lock is needed.
    auto work = [&](int first) {
        for (int k = first; k < entry.candidates; k += threads) {
            Candidate& c = candidates[k];
            c.level = generateLevel(entry.options, entry.seed + static_cast<uint64_t>(k));
            if (c.level) c.measure = gradeLevel(*c.level, limits);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    // The calling thread does the share of worker 0, so the pool holds one thread fewer than
    // `threads`.
    work(0);
    for (std::thread& t : pool) t.join();

    std::optional<Chosen> best;
    double bestScore = 0;
    for (int k = 0; k < entry.candidates; ++k) {
        const Candidate& c = candidates[k];
        if (!c.level || !passesGrade(c.measure, limits)) continue;
        const double score = std::fabs(c.measure.difficulty - entry.targetDifficulty);
        // Candidates are compared in seed order and only a strictly smaller distance wins, so a
        // tie goes to the lowest seed however the threads ran. For a target of 3.0, difficulties
        // 2.5, 3.4 and 3.4 score 0.5, 0.4 and 0.4, and the second is chosen.
        if (!best || score < bestScore) {
            best = Chosen{*c.level, c.measure, entry.seed + static_cast<uint64_t>(k)};
            bestScore = score;
        }
    }
    return best;
}

// The number of records is not checked here. C++ would fill a short initializer list with zeroed
// levels without an error, so the caller has to make sure there are kLevelCount of them, as
// cmdTable does.
std::string levelTableSource(const std::vector<Level>& levels) {
    std::string out =
        "// clang-format off\n"
        "// The level table, written at build time by `levels table` from game/board/levels.txt:\n"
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
        // Every cell is six characters wide in both lines, so the three spaces before an odd row
        // are half a cell. The "row" and "lane" prefixes are seven characters each, which keeps a
        // lane number under its block.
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
            // The empty tile is known by its flat index, row by row from the bottom, and not by
            // its state, so it has to be tested before the block is drawn.
            if (i == board.emptyTileIndex) {
                cells += " [__] ";
            } else {
                cells += " [";
                cells += char('A' + board.boardColors[x][y]);
                cells += std::to_string(s);
                cells += "] ";
            }
            // A two-digit lane gets one space less behind it, which holds the width at six.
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
