// SPDX-License-Identifier: MIT
// Argument handling, the three modes (solve a board, the built-in problems, level counts), the
// progress line, and what a run that runs out of memory or is interrupted says.
#include "solve/cli.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <new>
#include <sstream>

#include "pc/dos_names.h"
#include "peg/save_format.h"
#include "solve/hole_list.h"
#include "solve/level_count.h"
#include "solve/problems.h"
#include "solve/run_control.h"
#include "solve/save_reader.h"
#include "solve/solver.h"
#include "solve/wording.h"

#ifndef TARNOK_SOLVE_VERSION
#error "the build passes the project's version in"
#endif

namespace solve {

namespace {

using Clock = std::chrono::steady_clock;

// The board's holes and its centre in the usage's example: all but the centre.
const std::string usage_text = [] {
    // The numbers come from the board's constants, so the example skips exactly the centre hole
    // and ends at the highest one. This string is built during static initialisation, so run_solve
    // must not be called from another file's static initialiser.
    const std::string last = std::to_string(peg::hole_count);
    return "usage: tarnok-solve [--memory SIZE] [--hint] [FILE]            solve a saved game (default tarnok.sav)\n"
           "       tarnok-solve [--memory SIZE] --start HOLES --end HOLES  solve from one board to another\n"
           "       tarnok-solve --builtin                                  decide the built-in boards and patterns\n"
           "       tarnok-solve [--memory SIZE] --count [--start HOLES]    count positions after each number of jumps\n"
           "       tarnok-solve --help | --version\n"
           "--hint: the answer in one sentence, as tarnok's page gives it (for a file or --start/--end).\n"
           "HOLES lists hole numbers 1 to " + last + " and ranges, as in 1-" + std::to_string(peg::centre_hole - 1) +
           "," + std::to_string(peg::centre_hole + 1) + "-" + last + ".\n"
           "SIZE caps the memory a search takes, in bytes or with K, M, G or T (powers of 1024); by default\n"
           "what the machine has available (the memory cgroup's limit or MemAvailable, whichever is less)\n"
           "less a sixteenth, 4G when the machine does not say.\n"
           "Exit status: 0 a win exists (or the count is done), 1 no win exists, 2 bad input or a failure,\n"
           "130 interrupted.\n";
}();

const char* no_win_text = "No win is possible from this board.";

// Second line of a no-win answer. Only the searched case uses r.positions; the other reasons come
// from comparing the boards and need no figure.
std::string reason_text(const SolveResult& r) {
    switch (r.reason) {
        case Reason::more_end_pegs: return "The endgame has more pegs than the board.";
        case Reason::same_peg_count:
            return "The endgame has as many pegs as the board, on other holes, and every jump removes one.";
        case Reason::empty_end: return "The endgame has no pegs, and a jump always leaves one.";
        case Reason::no_jump: return "Not one jump can be made on this board.";
        case Reason::position_class: return "The pegs and the endgame lie in different position classes.";
        case Reason::pagoda:
            return "The board has too few pegs in a part of it where the endgame needs them (a pagoda function).";
        case Reason::searched:
            return "No sequence of jumps reaches the endgame: all " + counted(r.positions, "position") +
                   " that could lead there were examined.";
        // A reason that comes with a win lands here, such as already_there; solve_and_print asks
        // for a text only when there is no win.
        default: return "";
    }
}

// The words that run_builtin puts in brackets after "no win". The default stands for a full
// search, so a newly added Reason would be reported as one until it gets its own case.
std::string short_reason(Reason reason) {
    switch (reason) {
        case Reason::more_end_pegs: return "endgame has more pegs";
        case Reason::same_peg_count: return "as many pegs as the endgame";
        case Reason::empty_end: return "empty endgame";
        case Reason::no_jump: return "no jump possible";
        case Reason::position_class: return "position classes";
        case Reason::pagoda: return "pagoda function";
        default: return "exhaustive search";
    }
}

// Rewrites one line on the terminal a few times a second; erases it when done.
class ProgressLine {
public:
    // Starting last_ at the construction time holds back the first text for a quarter of a second,
    // so a quick search draws nothing at all.
    ProgressLine(std::ostream& err, bool enabled) : err_(err), enabled_(enabled), started_(Clock::now()) {
        last_ = started_;
    }
    // Also runs when OutOfMemory or Interrupted passes through, so the line is gone before
    // run_solve's handlers write their message to the same stream.
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A text that comes within 250 ms of the last one drawn is dropped, not kept for later, so
    // callers may report as often as they like.
    void show(const std::string& text) {
        if (!enabled_) return;
        const auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        // '\r' goes back only to the start of the current row. A text that wrapped on an 80-column
        // terminal could not be overwritten, hence the cut at 79.
        std::string line = text.substr(0, 79);
        // Spaces cover what is left of a longer predecessor: after 60 characters, a text of 45 is
        // followed by 15 spaces. The comparison comes first because the sizes are unsigned and the
        // subtraction would wrap.
        err_ << '\r' << line << std::string(width_ > line.size() ? width_ - line.size() : 0, ' ') << std::flush;
        width_ = line.size();
    }

    // Keeps two clocks: the elapsed time runs from construction, the time left from the first
    // report outside the depth-first phase, so that phase does not distort the estimate. The
    // second clock is set before show() decides whether to draw, so a dropped report still starts
    // it.
    void search(const SearchProgress& p) {
        if (!enabled_) return;
        const auto now = Clock::now();
        if (p.phase != Phase::depth_first && !exact_started_) {
            exact_started_ = true;
            exact_start_ = now;
        }
        std::string text = progress_text(p, std::chrono::duration<double>(now - started_).count());
        if (p.phase != Phase::depth_first)
            text += time_left_text(p.share_done, std::chrono::duration<double>(now - exact_start_).count());
        show(text);
    }

    // Safe to repeat: width_ is 0 after the first call, so the destructor writes nothing when the
    // caller has already cleared the line.
    void clear() {
        if (enabled_ && width_ > 0) err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
        width_ = 0;
    }

private:
    std::ostream& err_;
    bool enabled_;
    Clock::time_point started_;
    Clock::time_point last_;
    bool exact_started_ = false;
    // Holds a real time only once exact_started_ is true.
    Clock::time_point exact_start_;
    // Characters of the last text drawn, without its padding; 0 means there is nothing to erase.
    std::size_t width_ = 0;
};

// "4 MiB the program needs at the least". Written through a stream, which copies the words
// from the program's text as they stand: a string built from them at compile time may be
// laid out in overlapping pieces ("neeeds"), which spelling checkers of programs read.
std::string least_memory_text() {
    std::ostringstream text;
    text << size_text(least_memory_cap) << " the program needs at the least";
    return text.str();
}

// Returns the status so that a caller can report and leave in one statement. The usage goes with
// mistakes in how options are combined or written, not with a bad value inside one.
int bad_input(std::ostream& err, const std::string& message, bool with_usage = false) {
    err << "tarnok-solve: " << message << '\n';
    if (with_usage) err << usage_text;
    return status_bad_input;
}

// "512M", "4G", "1.5GiB", "1000000": a size in bytes, or false.
bool parse_size(const std::string& text, std::size_t& bytes) {
    // Reads digits, an optional fraction, then a unit in either case. For "1.5GiB" the value is
    // 1.5, the unit "GIB" gives a factor of 1024^3, and the result is 1610612736. `bytes` is
    // written only on success.
    std::size_t pos = 0;
    double value = 0;
    bool digits = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // A double cannot wrap round as an integer would: an absurdly long number grows towards
        // infinity and fails the range check below.
        value = value * 10 + (text[pos++] - '0');
        digits = true;
    }
    if (pos < text.size() && text[pos] == '.') {
        double scale = 0.1;
        for (++pos; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos, scale /= 10) {
            value += (text[pos] - '0') * scale;
            digits = true;
        }
    }
    // ".5G" and "1." both pass, since one digit on either side of the point is enough; "." alone
    // or a bare "G" does not.
    if (!digits) return false;
    std::string unit = text.substr(pos);
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string units = "KMGT";
    double factor = 1;
    if (!unit.empty() && units.find(unit[0]) != std::string::npos) {
        // One factor of 1024 for each place in "KMGT": G is at index 2, so the loop runs three
        // times.
        for (std::size_t k = 0; k <= units.find(unit[0]); ++k) factor *= 1024;
        unit.erase(0, 1);
        // "K", "KB" and "KiB" all mean 1024. Whatever else follows the letter stays in `unit` and
        // is refused below, as is a space before the unit.
        if (unit == "IB" || unit == "B") unit.clear();
    } else if (unit == "B") {
        unit.clear();
    }
    if (!unit.empty()) return false;
    const double total = value * factor;
    // The upper bound keeps the conversion within a 64-bit size_t, as converting a double that
    // does not fit is undefined. The cast then drops any fraction of a byte.
    if (total < 1 || total > 1e18) return false;
    bytes = static_cast<std::size_t>(total);
    return true;
}

// Shared by the whole run: run_solve fills in the defaults, run_modes and run_count change them,
// and run_solve's handlers read them back to explain a failure. That is why it is passed by
// reference and outlives the try block.
struct Settings {
    std::size_t memory_bytes = 0;
    std::size_t address_limit = SIZE_MAX;  // ulimit -v, when it is what caps memory_bytes
    bool memory_given = false;             // --memory, else the machine's room
    bool counting = false;                 // --count: no search, levels one after another
    // Borrowed from run_solve's caller; it must be set before a mode starts, since each of them
    // reads it without a null check.
    const CliOptions* options = nullptr;
    bool hint = false;  // the answer as one sentence, not every jump
};

// `out` is run_solve's buffer, while the progress line goes straight to the terminal through
// `err`. The returned status tells a win from no win.
int solve_and_print(Bits start, Bits end, std::ostream& out, std::ostream& err, const Settings& settings) {
    ProgressLine line(err, settings.options->show_progress);
    SolveLimits limits;
    limits.memory_bytes = settings.memory_bytes;
    const SolveResult r = solve_board(start, end, limits, [&](const SearchProgress& p) { line.search(p); });
    line.clear();
    if (settings.hint) {
        // One sentence serves both outcomes, so this branch leaves before the reason and the list
        // of jumps.
        out << verdict_sentence(r) << '\n';
        return r.winnable ? status_winnable : status_no_win;
    }
    if (!r.winnable) {
        out << no_win_text << '\n' << reason_text(r) << '\n';
        return status_no_win;
    }
    // A board that already matches counts as a win, so the status is that of a win here too.
    if (r.reason == Reason::already_there) out << "The board already matches the endgame: no jump is needed.\n";
    // The hole jumped over is not printed: it is the one between the two.
    for (const Move& m : r.moves) out << m.from << " - " << m.to << '\n';
    return status_winnable;
}

int run_builtin(std::ostream& out, std::ostream& err, const Settings& settings) {
    geometry();  // the board's tables are made once, and belong to no one problem's time
    for (const Problem& p : builtin_problems()) {
        // A fresh line for each problem restarts both of its clocks.
        ProgressLine line(err, settings.options->show_progress);
        SolveLimits limits;
        limits.memory_bytes = settings.memory_bytes;
        const auto t0 = Clock::now();
        const SolveResult r = solve_board(p.start, p.end, limits, [&](const SearchProgress& s) { line.search(s); });
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        line.clear();
        std::string answer =
            r.winnable ? "won in " + counted(r.moves.size(), "jump") : "no win (" + short_reason(r.reason) + ")";
        std::ostringstream s;
        // The widths are minimums: a longer name or answer pushes the later columns right and is
        // not cut. A stream of its own keeps the number format from sticking to `out`.
        s << std::left << std::setw(17) << (p.name + ":") << std::setw(32) << answer << std::right << std::fixed
          << std::setprecision(3) << std::setw(10) << ms << " ms";
        out << s.str() << '\n';
    }
    // The status says that the list was completed, even when some of its boards have no win.
    return status_winnable;
}

int run_count(Bits start, std::ostream& out, std::ostream& err, Settings& settings) {
    ProgressLine line(err, settings.options->show_progress);
    CountLimits limits;
    limits.memory_bytes = settings.memory_bytes;
    // Must be set before count_levels starts: if that throws OutOfMemory, run_solve words the
    // message by this flag.
    settings.counting = true;
    const auto counts = count_levels(start, limits, [&](int jumps, std::uint64_t n) {
        line.show("counting level " + std::to_string(jumps) + " (positions after " + counted(jumps, "jump") +
                  "): " + grouped(n) + " so far");
    });
    line.clear();
    std::uint64_t total = 0;
    // The index is the number of jumps made. Each jump removes one peg, so no position can turn up
    // on two levels and the total counts none twice.
    for (std::size_t k = 0; k < counts.size(); ++k) {
        out << k << ' ' << counts[k] << '\n';
        total += counts[k];
    }
    out << "total " << total << '\n';
    return status_winnable;
}

// Reads every argument first, then checks the combination, the memory and the hole lists, and only
// then starts a mode, so a mistake is reported before any long work.
int run_modes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Settings& settings) {
    std::string file;
    std::string start_text, end_text, memory_text;
    bool have_start = false, have_end = false, have_memory = false, builtin = false, count = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes both "--start=1-5" and "--start 1-5". The second form moves `i` on so that the
        // loop does not see the value again as a file name; `a` still refers to the option itself.
        // False means that no value follows or that the option merely begins with the name.
        auto value_of = [&](const std::string& name, std::string& value) {
            if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
                value = a.substr(name.size() + 1);
                return true;
            }
            if (a != name) return false;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        // Answers at once, so arguments after it are not checked.
        if (a == "--help" || a == "-h") {
            out << usage_text;
            return status_winnable;
        } else if (a == "--version") {
            out << "tarnok-solve " TARNOK_SOLVE_VERSION "\n";
            return status_winnable;
        } else if (a == "--builtin") {
            builtin = true;
        } else if (a == "--count") {
            count = true;
        } else if (a == "--hint") {
            settings.hint = true;
        } else if (a.rfind("--start", 0) == 0) {
            // The prefix test also lets in words such as "--starting"; value_of refuses them. A
            // repeated option is refused before it can take a value.
            if (have_start || !value_of("--start", start_text))
                return bad_input(err, "--start needs one hole list", true);
            have_start = true;
        } else if (a.rfind("--end", 0) == 0) {
            if (have_end || !value_of("--end", end_text)) return bad_input(err, "--end needs one hole list", true);
            have_end = true;
        } else if (a.rfind("--memory", 0) == 0) {
            if (have_memory || !value_of("--memory", memory_text))
                return bad_input(err, "--memory needs one size", true);
            have_memory = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return bad_input(err, "unknown option " + shown(a), true);
        } else {
            // A lone "-" also arrives here and is taken as a file name.
            if (!file.empty()) return bad_input(err, "only one saved game at a time", true);
            file = a;
        }
    }

    // --start and --end together make one mode. The one pair allowed is --count with --start: that
    // gives 2 and passes the exception below, while adding --end still gives 2 but is refused.
    // With 0 the default saved game is solved.
    const int modes = (builtin ? 1 : 0) + (count ? 1 : 0) + (have_start || have_end ? 1 : 0) + (file.empty() ? 0 : 1);
    if (modes > 1 && !(count && have_start && !have_end && !builtin && file.empty()))
        return bad_input(err, "choose one of a saved game, --start/--end, --builtin and --count", true);
    if (settings.hint && (builtin || count)) return bad_input(err, "--hint answers for one board", true);

    settings.memory_given = have_memory;
    if (have_memory && !parse_size(memory_text, settings.memory_bytes))
        return bad_input(err, "--memory: \"" + shown(memory_text) + "\" is no size (try 512M or 8G)");
    // Tested before the address-space limit lowers the figure, so the message blames the size the
    // user typed.
    if (have_memory && settings.memory_bytes < least_memory_cap)
        return bad_input(err, "--memory: " + shown(memory_text) + " is less than the " + least_memory_text());
    // An address-space limit caps what the program can map, whatever it is allowed.
    std::size_t limit = 0;
    // Applies to a given size and to the default alike. Recording the limit only when it is the
    // smaller one lets run_solve's messages name the cap that really holds.
    if (const std::size_t room = address_space_room(limit, worker_count() + 1); room < settings.memory_bytes) {
        settings.memory_bytes = room;
        settings.address_limit = limit;
    }
    if (settings.memory_bytes < least_memory_cap)
        return bad_input(err, "the address-space limit (ulimit -v) of " + size_text(limit) + " leaves less than the " +
                                  least_memory_text());
    Bits start = 0, end = 0;
    std::string error;
    if (have_start && !parse_hole_list(start_text, start, error)) return bad_input(err, "--start: " + error);
    if (have_end && !parse_hole_list(end_text, end, error)) return bad_input(err, "--end: " + error);

    if (builtin) return run_builtin(out, err, settings);
    if (count) return run_count(have_start ? start : standard_board(), out, err, settings);
    if (have_start || have_end) {
        // One of the two alone passes the mode count above, so it has to be caught here.
        if (!have_start || !have_end) return bad_input(err, "--start and --end go together", true);
        return solve_and_print(start, end, out, err, settings);
    }
    SavedGame game;
    // The game's own save is found as the game finds it, whatever the case of its name (a
    // TARNOK.SAV from a DOS disk); a file named on the command line is taken as named.
    const std::string path = file.empty() ? dos_names::host_name(std::string{peg::save_name}) : file;
    if (!read_save_file(path, game, error)) return bad_input(err, error);
    return solve_and_print(game.cur_board, game.end_board, out, err, settings);
}

}  // namespace

int run_solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliOptions& options) {
    Settings settings;
    settings.memory_bytes = default_memory_cap();
    settings.options = &options;
    // Nothing reaches `out` until the answer is complete: an interrupted or failed run leaves no
    // half an answer behind.
    std::ostringstream answer;
    int status = status_bad_input;
    try {
        // Progress and bad-input messages go to `err` at once; only the answer is held back.
        status = run_modes(args, answer, err, settings);
    } catch (const OutOfMemory& e) {
        // A count knows only the levels it has made: the one it stopped on, and no wider one
        // after it.
        if (settings.counting)
            err << "tarnok-solve: out of memory: this count would need about " << size_text(e.needed_bytes)
                << " for the level it was making (a later level may need more), more than the "
                << size_text(e.cap_bytes);
        else
            err << "tarnok-solve: out of memory: " << memory_need_text(e);
        // The address-space limit comes first, even when --memory was given: it has lowered the
        // cap below that size, so a larger --memory would not help.
        if (settings.address_limit != SIZE_MAX)
            err << " that the address-space limit (ulimit -v) of " << size_text(settings.address_limit)
                << " leaves; a higher limit allows more\n";
        else if (settings.memory_given)
            err << " allowed; --memory SIZE allows more\n";
        else
            err << " that this machine has available (its memory control group's limit or MemAvailable, less a "
                   "margin); --memory SIZE sets another cap\n";
        return status_bad_input;
    } catch (const std::bad_alloc&) {
        // Here an allocation itself failed, unlike the case above. With a limit of 4G, a last need
        // of 3G names the limit alone, while one of 5G is printed too, since it shows how far the
        // limit must rise.
        err << "tarnok-solve: out of memory: the system refused memory";
        // A need below the limit is no reason for the refusal: the limit itself is the figure.
        if (settings.address_limit != SIZE_MAX && last_memory_need() <= settings.address_limit)
            err << " under the address-space limit (ulimit -v) of " << size_text(settings.address_limit)
                << "; a higher limit allows more\n";
        else if (settings.address_limit != SIZE_MAX)
            err << " under the address-space limit (ulimit -v) of " << size_text(settings.address_limit)
                << "; this needs more than " << size_text(last_memory_need()) << '\n';
        else
            err << "; this needs more than " << size_text(last_memory_need()) << '\n';
        return status_bad_input;
    } catch (const Interrupted&) {
        err << "tarnok-solve: interrupted\n";
        // 130 is the shell's convention for a program ended by SIGINT: 128 plus signal number 2.
        return status_interrupted;
    }
    // Only a notice: the answer is still printed and the status stays as it was.
    if (const std::string why = thread_refusal(); !why.empty())
        err << "tarnok-solve: not every worker thread could be started (" << why << "); the work ran on fewer\n";
    // Flushing here makes a failed write show in the state of `out` by the time the caller gets
    // the status. After bad input the buffer is empty.
    out << answer.str() << std::flush;
    return status;
}

}  // namespace solve
