// Argument handling, the three modes (solve a board, the built-in problems, level counts) and
// the progress line.
#include "solve/cli.h"

#include <chrono>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "solve/hole_list.h"
#include "solve/level_count.h"
#include "solve/problems.h"
#include "solve/save_reader.h"
#include "solve/solver.h"

namespace solve {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* usage_text =
    "usage: tarnok-solve [FILE]                     solve a saved game (default tarnok.sav)\n"
    "       tarnok-solve --start HOLES --end HOLES  solve from one board to another\n"
    "       tarnok-solve --builtin                  decide the built-in boards and patterns\n"
    "       tarnok-solve --count [--start HOLES]    count positions after each number of jumps\n"
    "HOLES lists hole numbers 1 to 37 and ranges, as in 1-18,20-37.\n";

const char* no_win_text = "No win is possible from this board.";

std::string reason_text(const SolveResult& r) {
  switch (r.reason) {
    case Reason::more_end_pegs: return "The endgame has more pegs than the board.";
    case Reason::same_peg_count:
      return "The endgame has as many pegs as the board, on other holes, and every jump removes one.";
    case Reason::empty_end: return "The endgame has no pegs, and a jump always leaves one.";
    case Reason::position_class: return "The pegs and the endgame lie in different position classes.";
    case Reason::pagoda:
      return "The board has too few pegs in a part of it where the endgame needs them (a pagoda function).";
    case Reason::searched:
      return "No sequence of jumps reaches the endgame: all " + std::to_string(r.positions) +
             " positions that could lead there were examined.";
    default: return "";
  }
}

std::string short_reason(Reason reason) {
  switch (reason) {
    case Reason::more_end_pegs: return "endgame has more pegs";
    case Reason::same_peg_count: return "as many pegs as the endgame";
    case Reason::empty_end: return "empty endgame";
    case Reason::position_class: return "position classes";
    case Reason::pagoda: return "pagoda function";
    default: return "exhaustive search";
  }
}

// Rewrites one line on the terminal a few times a second; erases it when done.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool enabled) : err_(err), enabled_(enabled), started_(Clock::now()) {
    last_ = started_;
  }
  ~ProgressLine() { clear(); }

  void show(const std::string& text) {
    if (!enabled_) return;
    const auto now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    std::string line = text.substr(0, 78);
    err_ << '\r' << line << std::string(width_ > line.size() ? width_ - line.size() : 0, ' ') << std::flush;
    width_ = line.size();
  }

  void positions(std::uint64_t n) {
    const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    std::ostringstream s;
    s << n << " positions examined";
    if (seconds > 0) s << ", " << static_cast<std::uint64_t>(static_cast<double>(n) / seconds) << " a second";
    show(s.str());
  }

  void clear() {
    if (enabled_ && width_ > 0) err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    width_ = 0;
  }

 private:
  std::ostream& err_;
  bool enabled_;
  Clock::time_point started_;
  Clock::time_point last_;
  std::size_t width_ = 0;
};

int bad_input(std::ostream& err, const std::string& message, bool with_usage = false) {
  err << "tarnok-solve: " << message << '\n';
  if (with_usage) err << usage_text;
  return status_bad_input;
}

int solve_and_print(Bits start, Bits end, std::ostream& out, std::ostream& err, const CliOptions& options) {
  ProgressLine line(err, options.show_progress);
  const SolveResult r = solve_board(start, end, {}, [&](std::uint64_t n) { line.positions(n); });
  line.clear();
  if (!r.winnable) {
    out << no_win_text << '\n' << reason_text(r) << '\n';
    return status_no_win;
  }
  if (r.reason == Reason::already_there) out << "The board already matches the endgame: no jump is needed.\n";
  for (const Move& m : r.moves) out << m.from << " - " << m.to << '\n';
  return status_winnable;
}

int run_builtin(std::ostream& out, std::ostream& err, const CliOptions& options) {
  geometry();  // the board's tables are made once, and belong to no one problem's time
  for (const Problem& p : builtin_problems()) {
    ProgressLine line(err, options.show_progress);
    const auto t0 = Clock::now();
    const SolveResult r = solve_board(p.start, p.end, {}, [&](std::uint64_t n) { line.positions(n); });
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    line.clear();
    std::string answer = r.winnable ? "won in " + std::to_string(r.moves.size()) + " jumps"
                                    : "no win (" + short_reason(r.reason) + ")";
    std::ostringstream s;
    s << std::left << std::setw(17) << (p.name + ":") << std::setw(32) << answer << std::right << std::fixed
      << std::setprecision(3) << std::setw(10) << ms << " ms";
    out << s.str() << '\n' << std::flush;
  }
  return status_winnable;
}

int run_count(Bits start, std::ostream& out, std::ostream& err, const CliOptions& options) {
  ProgressLine line(err, options.show_progress);
  const auto counts = count_levels(start, {}, [&](int jumps, std::uint64_t n) {
    line.show("counting level " + std::to_string(jumps) + ": " + std::to_string(n) + " positions so far");
  });
  line.clear();
  std::uint64_t total = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    out << k << ' ' << counts[k] << '\n';
    total += counts[k];
  }
  out << "total " << total << '\n';
  return status_winnable;
}

}  // namespace

int run_solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliOptions& options) {
  std::string file;
  std::string start_text, end_text;
  bool have_start = false, have_end = false, builtin = false, count = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    if (a == "--help" || a == "-h") {
      out << usage_text;
      return status_winnable;
    } else if (a == "--builtin") {
      builtin = true;
    } else if (a == "--count") {
      count = true;
    } else if (a.rfind("--start", 0) == 0) {
      if (have_start || !value_of("--start", start_text)) return bad_input(err, "--start needs one hole list", true);
      have_start = true;
    } else if (a.rfind("--end", 0) == 0) {
      if (have_end || !value_of("--end", end_text)) return bad_input(err, "--end needs one hole list", true);
      have_end = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return bad_input(err, "unknown option " + a, true);
    } else {
      if (!file.empty()) return bad_input(err, "only one saved game at a time", true);
      file = a;
    }
  }

  const int modes = (builtin ? 1 : 0) + (count ? 1 : 0) + (have_start || have_end ? 1 : 0) + (file.empty() ? 0 : 1);
  if (modes > 1 && !(count && have_start && !have_end && !builtin && file.empty()))
    return bad_input(err, "choose one of a saved game, --start/--end, --builtin and --count", true);

  Bits start = 0, end = 0;
  std::string error;
  if (have_start && !parse_hole_list(start_text, start, error)) return bad_input(err, "--start: " + error);
  if (have_end && !parse_hole_list(end_text, end, error)) return bad_input(err, "--end: " + error);

  if (builtin) return run_builtin(out, err, options);
  if (count) return run_count(have_start ? start : standard_board(), out, err, options);
  if (have_start || have_end) {
    if (!have_start || !have_end) return bad_input(err, "--start and --end go together", true);
    return solve_and_print(start, end, out, err, options);
  }
  SavedGame game;
  if (!read_save_file(file.empty() ? "tarnok.sav" : file, game, error)) return bad_input(err, error);
  return solve_and_print(game.cur_board, game.end_board, out, err, options);
}

}  // namespace solve
