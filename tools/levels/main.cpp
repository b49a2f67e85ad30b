// levels: checks, measures, prints and makes the levels, and writes the level table.
//
//   levels verify [FILE...]               check the level file, or export text files
//   levels solve [--tsv] [--max-states N] [--file FILE] [N...]
//   levels export [--file FILE] [N...]    the levels' records as export text
//   levels generate [--seed S] [--count K] --size WxH --moves M [--holes A-B] [--lanes A-B]
//                   [--colors C] [--theme T] [--max-states N] [-o OUT]
//   levels generate --plan FILE [--threads N] [--max-states N] [-o OUT]
//   levels table [FILE] [-o OUT]          the level table's source, from FILE or the level file
//   levels show [--file FILE] [N...]
//   levels code N | levels code --file FILE   the code of a level, or of the first record in FILE
//   levels decode CODE                    the record of a code, as export text
//   levels endless N [--measure|--code]   endless level N (1, 2, ...) as export text, or its code
//
// The level file is game/board/levels.txt of the source tree, unless --file or FILE names
// another. The tool never links the compiled table: the build writes that table with it.
//
// A search stops at --max-states boards (kDefaultStateLimit unless given); a level it could
// not finish is named on one line with the limit.
//
// Exit codes: 0 all well, 1 a check failed, 2 bad usage or unreadable input, 3 a level needs more
// states than the limit allows.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/board/LevelCheck.h"
#include "game/board/EndlessLevels.h"
#include "game/board/LevelCode.h"
#include "game/board/LevelText.h"
#include "game/board/Solver.h"
#include "tools/levels/LevelTools.h"

namespace {

// Returned for bad arguments, and also for files that cannot be read or written.
constexpr int kUsageError = 2;
constexpr int kOverLimit = 3;

static_assert(kDefaultStateLimit == 16'000'000, "the usage text names the default limit");
// LANES_LEVEL_FILE has to be a macro that expands to a string literal, because it is joined to the
// literals around it at compile time.
const char* kUsage =
    "usage: levels verify [FILE...]\n"
    "       levels solve [--tsv] [--max-states N] [--file FILE] [N...]\n"
    "       levels export [--file FILE] [N...]\n"
    "       levels generate [--seed S] [--count K] --size WxH --moves M [--holes A-B] [--lanes A-B]\n"
    "                       [--colors C] [--theme T] [--max-states N] [-o OUT]\n"
    "       levels generate --plan FILE [--threads N] [--max-states N] [-o OUT]\n"
    "       levels table [FILE] [-o OUT]\n"
    "       levels show [--file FILE] [N...]\n"
    "       levels code N | levels code --file FILE\n"
    "       levels decode CODE\n"
    "       levels endless N [--measure|--code]\n"
    "The levels are read from " LANES_LEVEL_FILE " unless a FILE is named.\n"
    "A search stops after --max-states boards (default 16000000); exit status 3\n"
    "names a level that needs more.\n";

// Returns the exit code so that a command can end with `return usage(...)`. The helpers that
// return bool call it for the message alone, and their callers return kUsageError themselves.
int usage(const std::string& message) {
    std::fprintf(stderr, "levels: %s\n%s", message.c_str(), kUsage);
    return kUsageError;
}

// The levels of one file together with its path, which verify and table put in their messages.
// `name` is set only after the file has been read and parsed.
struct Input {
    std::vector<Level> levels;
    std::string name;  // the file read
};

// Opened in binary so that the bytes arrive unchanged on every platform. An empty file counts as
// read and gives an empty text; false means that the file could not be opened.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Levels from an export text file; prints the reason and returns false when it cannot.
bool readLevels(const std::string& path, Input& input) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "levels: cannot read %s\n", path.c_str());
        return false;
    }
    LevelTextError error;
    if (!parseLevelText(text, input.levels, error)) {
        std::fprintf(stderr, "levels: %s:%d: %s\n", path.c_str(), error.line, error.message.c_str());
        return false;
    }
    input.name = path;
    return true;
}

// The game's level file.
bool readLevelFile(Input& input) {
    return readLevels(LANES_LEVEL_FILE, input);
}

// `text` to standard output, or to the file `out` when one is named.
int emit(const std::string& text, const std::string& out) {
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text;
    // The stream buffers its output, so a full disk may show only at the flush. A failed open
    // leaves the stream in a failed state as well, so this one test covers opening and writing.
    if (!file.flush()) {
        std::fprintf(stderr, "levels: cannot write %s\n", out.c_str());
        return kUsageError;
    }
    return 0;
}

// --max-states: a whole number of boards, 1..kMaxStateLimit.
bool parseMaxStates(const std::string& text, uint64_t& limit) {
    // std::strtoull skips leading spaces and accepts a sign, and would turn "-1" into the largest
    // 64-bit value. Asking for a digit first keeps those out.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    // The call sets errno on overflow but never clears it, so an old value would look like an
    // overflow here.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < 1 || v > kMaxStateLimit) return false;
    limit = v;
    return true;
}

// The line for a search that met its limit; `what` names the level.
void reportOverLimit(const std::string& what, uint64_t limit) {
    std::fprintf(stderr, "levels: %s needs more than %llu states; raise --max-states to search further\n",
                 what.c_str(), static_cast<unsigned long long>(limit));
}

// Accepts 0 to count - 1 and leaves `index` alone on failure. With a count of 12, "11" passes and
// "12" does not.
bool parseIndex(const std::string& text, int count, int& index) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test: std::strtol gives 0 for it and stops at the terminator, which
    // would pass for level 0. A number too large for long comes back as its largest value and
    // fails against `count`, so the cast below cannot lose anything.
    if (text.empty() || *end != '\0' || v < 0 || v >= count) return false;
    index = static_cast<int>(v);
    return true;
}

// The level indexes named on the command line, or all of them.
bool pickIndexes(const std::vector<std::string>& args, int count, std::vector<int>& indexes) {
    // Without arguments the indexes run in file order. Named ones keep the order in which they
    // were typed, and a level named twice is handled twice.
    if (args.empty()) {
        for (int i = 0; i < count; ++i) indexes.push_back(i);
        return true;
    }
    for (const std::string& a : args) {
        int index = 0;
        if (!parseIndex(a, count, index)) {
            usage("no level \"" + a + "\" (levels are 0.." + std::to_string(count - 1) + ")");
            return false;
        }
        indexes.push_back(index);
    }
    return true;
}

// The options of a command over picked levels: "--file FILE" (the level file without it),
// level indexes (all of them without any), when `flag` is given that one switch, and when
// `maxStates` is given "--max-states N". False, with the reason printed, for bad usage or an
// unreadable file.
bool readPickedLevels(const std::vector<std::string>& args, Input& input, std::vector<int>& indexes,
                      const char* flag = nullptr, bool* flagSet = nullptr, uint64_t* maxStates = nullptr) {
    input = Input();
    bool fromFile = false;
    std::vector<std::string> picks;
    // Indexes are only collected in this loop and checked after it, because their range depends on
    // the file. That lets --file stand before or behind them, as in "solve 3 --file my.txt".
    for (std::size_t k = 0; k < args.size(); ++k) {
        // A command that passes no `flag` or no `maxStates` does not know that option, and the
        // word falls through to the unknown option message.
        if (flag && args[k] == flag) {
            *flagSet = true;
        } else if (maxStates && args[k] == "--max-states") {
            if (k + 1 >= args.size() || !parseMaxStates(args[k + 1], *maxStates)) {
                usage("--max-states needs a number of states from 1 to " + std::to_string(kMaxStateLimit));
                return false;
            }
            ++k;
        } else if (args[k] == "--file") {
            if (k + 1 >= args.size()) {
                usage("--file needs a file");
                return false;
            }
            // Starts afresh, so that when --file is given twice the last file counts and the
            // records of the two do not mix.
            input = Input();
            if (!readLevels(args[++k], input)) return false;
            fromFile = true;
        } else if (!args[k].empty() && args[k][0] == '-') {
            usage("unknown option " + args[k]);
            return false;
        } else {
            picks.push_back(args[k]);
        }
    }
    // The game's level file is read only when no other was named, so a command with --file works
    // even where that file is missing.
    if (!fromFile && !readLevelFile(input)) return false;
    return pickIndexes(picks, static_cast<int>(input.levels.size()), indexes);
}

// Counts problems, not levels: one level with three problems adds three. The report is this
// command's result and goes to standard output.
int verifyLevels(const Input& input) {
    int failures = 0;
    const std::string where = input.name + ": ";
    for (std::size_t i = 0; i < input.levels.size(); ++i) {
        for (const LevelProblem& p : checkLevel(input.levels[i])) {
            ++failures;
            std::printf("%slevel %zu: %s: ", where.c_str(), i, p.property.c_str());
            // A negative cell marks a problem that belongs to no single cell.
            if (p.cell >= 0) std::printf("cell %d: ", p.cell);
            std::printf("%s\n", p.detail.c_str());
        }
    }
    // The temporary string behind c_str() lives until the whole printf call is done, so the
    // pointer is valid while it prints.
    std::printf("%s%zu levels, %s\n", where.c_str(), input.levels.size(),
                failures == 0 ? "all passed" : (std::to_string(failures) + " problems").c_str());
    return failures == 0 ? 0 : 1;
}

int cmdVerify(const std::vector<std::string>& args) {
    if (args.empty()) {
        Input input;
        if (!readLevelFile(input)) return kUsageError;
        return verifyLevels(input);
    }
    int status = 0;
    for (const std::string& path : args) {
        if (!path.empty() && path[0] == '-') return usage("unknown option " + path);
        Input input;
        // An unreadable file ends the run at once with 2, even when an earlier file had problems.
        // The files after it are not looked at.
        if (!readLevels(path, input)) return kUsageError;
        // Keeps the worst result: a file with problems followed by a good one still ends in 1.
        status = std::max(status, verifyLevels(input));
    }
    return status;
}

int cmdSolve(const std::vector<std::string>& args) {
    bool tsv = false;
    uint64_t maxStates = kDefaultStateLimit;
    Input input;
    std::vector<int> indexes;
    if (!readPickedLevels(args, input, indexes, "--tsv", &tsv, &maxStates)) return kUsageError;
    // The column names have to stay in the order of the values printed in the loop below.
    if (tsv) std::printf("index\tsolutions\tstates\tdifficulty\trandom\n");
    int status = 0;
    bool overLimit = false;
    for (int i : indexes) {
        const SolveResult r = solveLevel(input.levels[i], maxStates);
        if (!r.loaded) {
            std::fprintf(stderr, "levels: level %d cannot be loaded\n", i);
            status = 1;
            continue;
        }
        if (r.stopped) {
            // Standard output is buffered when it goes to a file or pipe. Flushing it first keeps
            // the message behind the results of the levels already solved when both streams end up
            // in one place.
            std::fflush(stdout);
            reportOverLimit("level " + std::to_string(i), maxStates);
            overLimit = true;
            // A stopped search has no final figures, so the level gets no result line and the loop
            // goes on with the next one.
            continue;
        }
        if (tsv) {
            std::printf("%d\t%llu\t%llu\t%.3f\t%.4g\n", i, static_cast<unsigned long long>(r.solutions),
                        static_cast<unsigned long long>(r.states), r.difficulty, r.randomSuccess);
        } else {
            std::printf(
                "level %d: %llu solutions, %llu states, difficulty %.3f, random tapping solves %.4g\n", i,
                static_cast<unsigned long long>(r.solutions), static_cast<unsigned long long>(r.states),
                r.difficulty, r.randomSuccess);
        }
        // A level without a solution is printed like the others but makes the command fail.
        if (r.solutions == 0) status = 1;
    }
    // Going over the limit outranks a failed level. With one unsolvable level and one unfinished
    // search the status is 3, not 1.
    return overLimit ? kOverLimit : status;
}

int cmdExport(const std::vector<std::string>& args) {
    Input input;
    std::vector<int> indexes;
    if (!readPickedLevels(args, input, indexes)) return kUsageError;
    for (int i : indexes) std::printf("%s\n", exportLevelText(input.levels[i]).c_str());
    return 0;
}

// A record with its measurements on a comment line above it.
std::string measured(const Level& level, const SolveResult& r, const std::string& note) {
    // std::snprintf cuts the text at 255 characters, and the line break comes last. A note long
    // enough to push it out would pull the record's first line into the comment, so notes have to
    // stay short.
    char line[256];
    std::snprintf(line, sizeof line,
                  "// %s: %d moves, %llu solutions, %llu states, difficulty %.3f, random %.4g\n",
                  note.c_str(), level.moveCount, static_cast<unsigned long long>(r.solutions),
                  static_cast<unsigned long long>(r.states), r.difficulty, r.randomSuccess);
    return line + exportLevelText(level) + "\n";
}

// Heads the level file, which is this command's output for tools/levels/plan.txt.
const char* kLevelFileHeader =
    "// The game's levels in the editor's export text, one record after another; the build\n"
    "// compiles them into the level table. Written by\n"
    "//   levels generate --plan tools/levels/plan.txt -o game/board/levels.txt\n"
    "// so change the plan, not this file.\n";

// The whole plan is checked before the first level is made, since making levels is the slow part.
// The records are gathered in one string and written at the end, so a failure on the way leaves an
// existing output file untouched. `maxStates` limits the search of kept levels only; a generated
// level uses the limit in its plan entry.
int generateFromPlan(const std::string& path, int threads, uint64_t maxStates, const std::string& out) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "levels: cannot read %s\n", path.c_str());
        return kUsageError;
    }
    std::vector<PlanEntry> plan;
    std::string error;
    if (!parsePlan(text, plan, error)) {
        std::fprintf(stderr, "levels: %s: %s\n", path.c_str(), error.c_str());
        return kUsageError;
    }
    for (std::size_t k = 0; k < plan.size(); ++k) {
        // A level's index is its position among the records, so entry k has to be level k. This
        // catches gaps, repeats and swaps: for levels 0, 1, 1 the entry at position 2 is refused.
        if (plan[k].level != static_cast<int>(k)) {
            std::fprintf(stderr,
                         "levels: %s: entry %zu is for level %d; the plan lists levels 0..%d in order\n",
                         path.c_str(), k, plan[k].level, kLevelCount - 1);
            return kUsageError;
        }
    }
    // Only a plan that is too short gets this far. One that is too long fails in the loop above,
    // as parsePlan lets no index reach kLevelCount.
    if (plan.size() != static_cast<std::size_t>(kLevelCount)) {
        std::fprintf(stderr, "levels: %s: %zu entries, the table has %d levels\n", path.c_str(), plan.size(),
                     kLevelCount);
        return kUsageError;
    }
    std::string made = kLevelFileHeader;
    for (const PlanEntry& entry : plan) {
        if (entry.keep) {
            // A kept level is solved for the figures on its comment line. The limits for choosing
            // among candidates do not apply to it.
            const SolveResult r = solveLevel(entry.kept, maxStates);
            if (r.stopped) {
                reportOverLimit("level " + std::to_string(entry.level), maxStates);
                return kOverLimit;
            }
            made += measured(entry.kept, r, "level " + std::to_string(entry.level) + " kept");
            continue;
        }
        const std::optional<Chosen> chosen = makePlannedLevel(entry, threads);
        if (!chosen) {
            std::fprintf(stderr, "levels: level %d: no candidate passes\n", entry.level);
            // One entry without a passing candidate ends the whole run, because leaving it out
            // would shift every later level by one.
            return 1;
        }
        // The seed goes into the note so that the level can be made again from the entry's options
        // and that seed.
        made += measured(chosen->level, chosen->measure,
                         "level " + std::to_string(entry.level) + " seed " + std::to_string(chosen->seed));
    }
    return emit(made, out);
}

int cmdGenerate(const std::vector<std::string>& args) {
    GenerateOptions o;
    uint64_t seed = 1;
    int count = 1;
    // hardware_concurrency() may return 0 when the number is unknown, hence the floor of 1.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string plan;
    std::string out;
    uint64_t maxStates = kDefaultStateLimit;
    bool haveSize = false, haveMoves = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        // Every option of this command takes a value, so the arguments are read in pairs. `a` is a
        // reference into `args` and stays valid when `k` moves on to the value.
        if (k + 1 >= args.size()) return usage(a + " needs a value");
        const std::string v = args[++k];
        try {
            if (a == "--plan") {
                plan = v;
            } else if (a == "-o") {
                out = v;
            } else if (a == "--max-states") {
                // Thrown so that a bad limit takes the same way out as a number that std::stoi or
                // std::stoull refuses.
                if (!parseMaxStates(v, maxStates)) throw std::invalid_argument(v);
            } else if (a == "--threads") {
                threads = std::stoi(v);
            } else if (a == "--seed") {
                seed = std::stoull(v);
            } else if (a == "--count") {
                count = std::stoi(v);
            } else if (a == "--size") {
                const std::size_t x = v.find('x');
                if (x == std::string::npos) return usage("--size takes WxH");
                o.width = std::stoi(v.substr(0, x));
                o.height = std::stoi(v.substr(x + 1));
                haveSize = true;
            } else if (a == "--moves") {
                o.moves = std::stoi(v);
                haveMoves = true;
            } else if (a == "--holes" || a == "--lanes") {
                const std::size_t dash = v.find('-');
                // Without a dash, substr(0, npos) is the whole text, so "4" gives 4 for both ends,
                // while "2-5" gives 2 and 5.
                const int lo = std::stoi(v.substr(0, dash));
                const int hi = dash == std::string::npos ? lo : std::stoi(v.substr(dash + 1));
                (a == "--holes" ? o.holesMin : o.lanesMin) = lo;
                (a == "--holes" ? o.holesMax : o.lanesMax) = hi;
            } else if (a == "--colors") {
                o.colors = std::stoi(v);
            } else if (a == "--theme") {
                o.themeIndex = std::stoi(v);
            } else {
                return usage("unknown option " + a);
            }
        } catch (...) {
            return usage("bad value for " + a + ": " + v);
        }
    }
    // The entries of a plan bring their own options, seeds and candidate counts, so only the
    // thread count, the limit and the output name are handed on.
    if (!plan.empty()) return generateFromPlan(plan, threads, maxStates, out);
    if (!haveSize || !haveMoves) return usage("generate needs --size and --moves (or --plan)");
    if (count < 1) return usage("--count must be at least 1");
    std::string text;
    bool overLimit = false;
    for (int k = 0; k < count; ++k) {
        // Seed 10 with a count of 3 tries 10, 11 and 12. The note above each record names its
        // seed, so a single level can be made again with --seed alone.
        const uint64_t s = seed + static_cast<uint64_t>(k);
        const std::optional<Level> level = generateLevel(o, s);
        // A seed that yields no level is passed over without a message. It becomes an error only
        // when no seed yields one, so fewer than `count` records may come out.
        if (!level) continue;
        const SolveResult r = solveLevel(*level, maxStates);
        if (r.stopped) {
            // Left out: a record without its measurements is not one the plan could keep.
            reportOverLimit("the level of seed " + std::to_string(s), maxStates);
            overLimit = true;
            continue;
        }
        text += measured(*level, r, "seed " + std::to_string(s));
    }
    if (text.empty() && !overLimit) {
        std::fprintf(stderr, "levels: no level fits these options\n");
        return 1;
    }
    // With nothing to write, emit is not called, so an existing output file is not emptied. When
    // only some seeds went over the limit, the finished records are still written.
    const int written = text.empty() ? 0 : emit(text, out);
    // A failed write outranks the limit status, since then even the finished levels are lost.
    return written != 0 ? written : overLimit ? kOverLimit : 0;
}

int cmdTable(const std::vector<std::string>& args) {
    std::string out;
    Input input;
    bool fromFile = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "-o") {
            if (k + 1 >= args.size()) return usage("-o needs a file");
            out = args[++k];
        } else if (!args[k].empty() && args[k][0] == '-') {
            return usage("unknown option " + args[k]);
        } else if (fromFile) {
            return usage("table reads one file");
        } else {
            input = Input();
            if (!readLevels(args[k], input)) return kUsageError;
            fromFile = true;
        }
    }
    if (!fromFile && !readLevelFile(input)) return kUsageError;
    // levelTableSource writes as many records as it gets into an array of fixed size, so the count
    // has to be right before it is called.
    if (input.levels.size() != static_cast<std::size_t>(kLevelCount)) {
        std::fprintf(stderr, "levels: %s holds %zu levels, the table needs %d\n", input.name.c_str(),
                     input.levels.size(), kLevelCount);
        return 1;
    }
    // All levels are checked before giving up, so one run lists every problem. The list goes to
    // standard error because standard output may be carrying the table.
    bool sound = true;
    for (std::size_t i = 0; i < input.levels.size(); ++i) {
        const std::vector<LevelProblem> problems = checkLevel(input.levels[i]);
        for (const LevelProblem& p : problems) {
            std::fprintf(stderr, "levels: level %zu: %s: %s\n", i, p.property.c_str(), p.detail.c_str());
        }
        sound = sound && problems.empty();
    }
    if (!sound) {
        std::fprintf(stderr, "levels: not writing a table that fails verify\n");
        return 1;
    }
    return emit(levelTableSource(input.levels), out);
}

int cmdShow(const std::vector<std::string>& args) {
    Input input;
    std::vector<int> indexes;
    if (!readPickedLevels(args, input, indexes)) return kUsageError;
    // For a level that the board refuses, showLevel returns the reason as its text. It is printed
    // in place of the drawing and the command still ends with 0.
    for (int i : indexes) std::printf("level %d: %s\n", i, showLevel(input.levels[i]).c_str());
    return 0;
}

int cmdCode(const std::vector<std::string>& args) {
    Input input;
    // Stays 0 in the --file form, which is how the first record of the file gets picked. The other
    // form overwrites it with the parsed index.
    int index = 0;
    if (args.size() == 2 && args[0] == "--file") {
        if (!readLevels(args[1], input)) return kUsageError;
        // An export text without records parses without an error, so the list has to be tested
        // before its first element is used.
        if (input.levels.empty()) {
            std::fprintf(stderr, "levels: %s holds no record\n", args[1].c_str());
            return 1;
        }
    } else if (args.size() == 1 && args[0][0] != '-') {
        if (!readLevelFile(input)) return kUsageError;
        if (!parseIndex(args[0], static_cast<int>(input.levels.size()), index))
            return usage("no level \"" + args[0] + "\" (levels are 0.." +
                         std::to_string(input.levels.size() - 1) + ")");
    } else {
        return usage("code takes a level index or --file FILE");
    }
    const std::string code = levelCode(input.levels[index]);
    // An empty code is how levelCode says that it cannot encode the level.
    if (code.empty()) {
        std::fprintf(stderr, "levels: the record holds values no code can carry\n");
        return 1;
    }
    std::printf("%s\n", code.c_str());
    return 0;
}

int cmdDecode(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("decode takes one code");
    Level level;
    std::string why;
    // `level` is printed only after a successful read; otherwise `why` holds the reason and
    // nothing goes to standard output.
    if (!readLevelCode(args[0], level, why)) {
        std::fprintf(stderr, "levels: %s\n", why.c_str());
        return 1;
    }
    std::printf("%s\n", exportLevelText(level).c_str());
    return 0;
}

int cmdEndless(const std::vector<std::string>& args) {
    bool measure = false;
    bool code = false;
    std::string number;
    // The number and the switches may come in any order. A second number fails because `number` is
    // already filled, and ends in the same message as an unknown switch.
    for (const std::string& a : args) {
        if (a == "--measure")
            measure = true;
        else if (a == "--code")
            code = true;
        else if (number.empty() && !a.empty() && a[0] != '-')
            number = a;
        else
            return usage("endless takes a level number and --measure or --code");
    }
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(number.c_str(), &end, 10);
    // The upper bound of 1000000000 is below the largest 32-bit int, 2147483647, so the cast to
    // int below keeps the value.
    if (number.empty() || *end != '\0' || errno != 0 || n < 1 || n > 1'000'000'000)
        return usage("endless needs a level number from 1 to 1000000000");
    EndlessGenerator generator(static_cast<int>(n));
    // step() does one piece of the search and returns true when the level is settled. level(),
    // measure() and candidatesTried() are read only after that.
    while (!generator.step()) {
    }
    const std::string text = exportLevelText(generator.level()) + "\n";
    // The code wins when both switches are given.
    if (code)
        std::printf("%s\n", levelCode(generator.level()).c_str());
    else if (measure)
        std::printf("%s", measured(generator.level(), generator.measure(),
                                   "endless " + number + ", " + std::to_string(generator.candidatesTried()) +
                                       " candidates")
                              .c_str());
    else
        std::printf("%s", text.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no command");
    const std::string command = argv[1];
    // With no words after the command, both pointers are equal and the list is empty, which the
    // commands take as "use the defaults" or answer with a usage message.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "verify") return cmdVerify(args);
    if (command == "solve") return cmdSolve(args);
    if (command == "export") return cmdExport(args);
    if (command == "generate") return cmdGenerate(args);
    if (command == "table") return cmdTable(args);
    if (command == "show") return cmdShow(args);
    if (command == "code") return cmdCode(args);
    if (command == "decode") return cmdDecode(args);
    if (command == "endless") return cmdEndless(args);
    // Help that was asked for goes to standard output with status 0, while usage() writes the same
    // text to standard error and returns 2.
    if (command == "--help" || command == "help") {
        std::printf("%s", kUsage);
        return 0;
    }
    return usage("unknown command \"" + command + "\"");
}
