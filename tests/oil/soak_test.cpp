// SPDX-License-Identifier: MIT
// Long random play of gusherquest: thousands of keys and typed replies, biased
// toward what each question wants, with the money and the wells checked between
// every two keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "oil/console.h"
#include "oil/game.h"
#include "oil/geology.h"
#include "oil/numbers.h"
#include "oil/wells.h"
#include "pc/machine.h"
#include "tests/support/soak.h"

namespace oil {
namespace {

using soak::char_key;
using soak::scan_key;
using soak::Weighted;

// What the game is waiting for, told by the prompt before the cursor.
enum class Wait { command, location, complete, display, quit };

// The state between two keys, which check_step compares with the state at the key before. It keeps
// the values themselves, because the running game goes on changing its own once a key has been
// handed over.
struct Snapshot {
    float balance = 0;
    float drilling_cost = 0;
    float total_monthly_income = 0;
    float total_monthly_expense = 0;
    Prospect prospect;
    Well well;

    // The list fills the members by position. The first four are all floats, so a swapped pair
    // would still compile and the checks would then compare the wrong sums.
    static Snapshot of(const Game& g) {
        return {g.balance, g.drilling_cost, g.total_monthly_income, g.total_monthly_expense, g.prospect, g.well};
    }
};

// A grid of zeros stands for "no prospect": check_map then has nothing to look at, and check_step
// tells by it whether a prospect was cleared or made.
bool all_zero(const Grid& grid) {
    for (const auto& row : grid)
        for (auto v : row)
            if (v != 0) return false;
    return true;
}

// The stored value of an expression: binary32, as every single is kept.
float single(double x) { return static_cast<float>(x); }

// Twelve digits, because the stream's usual six would print 1234567 as 1.23457e+06, and two
// balances a dollar apart would look the same in a failure message.
std::string money(double x) {
    std::ostringstream out;
    out.precision(12);
    out << x;
    return out.str();
}

// Plays whole games and judges them from inside. run_once starts the program on a machine whose
// display calls next_key for each key; next_key first checks what the previous key did, then
// chooses another from what the screen asks. A failed check is recorded with fail and answered
// with a quit event, so the game unwinds and run_once sees the failure.
class GusherSoak : public soak::Soak {
public:
    GusherSoak(std::uint64_t seed, long keys) : Soak(seed, keys, 60) {}

    long wells() const { return wells_; }
    long completions() const { return completions_; }
    long prospects() const { return prospects_; }
    int broke() const { return broke_; }
    float highest() const { return highest_; }

private:
    void run_once() override {
        // From 300 to 5299 keys. An investor gets 20000 more below, since a balance that grows
        // month by month needs long play to become large.
        run_keys_left_ = 300 + rng_.below(5000);
        pending_.clear();
        // Each run starts a new game, so its first state must not be compared with the last state
        // of the run before. The counters of wells, completions and prospects are left alone and
        // add up over the runs.
        last_.reset();
        break_sent_ = quit_sent_ = false;
        quit_yes_ = false;
        investor_ = rng_.chance(25);
        if (investor_) run_keys_left_ += 20000;

        pc::MachineOptions o;
        o.adapter = rng_.chance(70) ? pc::AdapterKind::vga : pc::AdapterKind::ega;
        o.start_ticks = static_cast<std::uint32_t>(rng_.below(1500000));
        auto display = std::make_unique<soak::TypingDisplay>([this](const pc::Video& v) { return next_key(v); });
        pc::Machine machine(o, std::move(display));
        // The program finds whatever mode was in force before it; it puts it back.
        static const int start_modes[] = {3, 3, 3, 2, 6, 16};
        // Mode 3 stands three times among the six, so about half the runs start there. The mode is
        // kept in a local, to be compared when the program has ended.
        const int start_mode = start_modes[rng_.below(6)];
        machine.video.set_mode(start_mode);

        // The error is copied out here before it is thrown on, so it is known below whatever
        // becomes of the exception inside run_program.
        std::optional<RuntimeError> error;
        int status = -1;
        try {
            run_program(machine, [&](Console& console) {
                Game game(console);
                // The game lives only inside this lambda and game_ merely points at it. The
                // handlers clear the pointer before throwing on, because next_key reads the game
                // through it and takes null to mean that there is none to play.
                game_ = &game;
                try {
                    run_game(game);
                } catch (const RuntimeError& e) {
                    error = e;
                    game_ = nullptr;
                    throw;
                } catch (...) {
                    game_ = nullptr;
                    throw;
                }
            });
        } catch (const pc::ProgramEnd& end) {
            // status stays -1 if run_program comes back without a ProgramEnd, so such a return is
            // reported as a failure as well.
            status = end.status;
        }
        game_ = nullptr;
        // A failed check has already ended the run with a quit event, so it is reported ahead of
        // the status and mode, which would only show how the run was cut short.
        if (failed()) return;
        if (error) return fail("run-time error " + std::to_string(error->number) + " at " + std::to_string(error->position));
        if (status != 0) return fail("the program ended with status " + std::to_string(status));
        // (The machine itself ends a run that ran out of keys, in its own start mode.)
        if (!quit_sent_ && machine.video.mode() != start_mode) return fail("the program did not put back the mode it found");
        // A run ended by the quit event, by Ctrl-Break or by a yes to the quit question needs no
        // reason of money.
        if (quit_sent_ || break_sent_ || quit_yes_) return;
        // Otherwise the game ended itself, which it may only do for want of money.
        if (!last_) return fail("the game ended before the first key");
        // last_ is the state at the last key asked for, not at the very end. A balance under one
        // dollar, or a last well that cost more than the balance, explains the end: 20000 dollars
        // left after a well of 24000 counts as broke.
        if (last_->balance < 1 || last_->drilling_cost > last_->balance) {
            ++broke_;
            return;
        }
        fail("the game ended with " + money(last_->balance) + " dollars and a last well of " + money(last_->drilling_cost));
    }

    // The order matters: the state left by the previous key is checked before another key can
    // change it. When the keys run out, a reply already begun is still typed to its Enter, because
    // quitting waits for pending_ to be empty.
    pc::InputEvent next_key(const pc::Video& v) {
        if (failed() || !game_) return soak::quit_event();
        check(v);
        if (failed()) return soak::quit_event();
        if (out_of_keys() && pending_.empty()) {
            quit_sent_ = true;
            return soak::quit_event();
        }
        const pc::InputEvent ev = choose_key(v);
        if (ev.kind == pc::InputEvent::Kind::ctrl_break) break_sent_ = true;
        return typed(ev);
    }

    // ---- the checks ----

    void check(const pc::Video& v) {
        const Snapshot now = Snapshot::of(*game_);
        // This test comes first because a NaN compares false with everything: an expense of NaN
        // would slip through the "below 0" test that follows.
        if (!std::isfinite(now.balance) || !std::isfinite(now.total_monthly_income) ||
            !std::isfinite(now.total_monthly_expense)) {
            return fail("money is no longer a number");
        }
        if (now.total_monthly_expense < 0) return fail("the monthly expenses are below 0");
        const Well& w = now.well;
        for (float rate : {w.oil_rate, w.gas_rate, w.water_rate}) {
            if (!std::isfinite(rate) || rate < 0) return fail("a daily rate is " + money(rate));
        }
        // The remainder must be exactly 0: a rate of 3000 passes and 3500 fails.
        if (std::fmod(w.gas_rate, 1000.0f) != 0) return fail("the gas rate is not whole thousands");
        check_map(now, v);
        if (failed()) return;
        // The first key of a run has no state before it, so the steps are compared from the second
        // key on.
        if (last_) check_step(*last_, now);
        highest_ = std::max(highest_, now.balance);
        last_ = now;
    }

    // On the map every drilled point shows its marker, every other point a digit.
    void check_map(const Snapshot& now, const pc::Video& v) {
        if (!v.is_graphics() || all_zero(now.prospect.depth_grid)) return;
        // Grid row 0 is left out, as the player's rows are 1 to 16. Row 1 stands lowest, on screen
        // row 16, and row 16 on screen row 1; the columns are two cells apart. Point C7 (c = 2) is
        // therefore read at screen row 10, column 9.
        for (int r = 1; r <= 16; ++r) {
            for (int c = 0; c < grid_points; ++c) {
                const std::uint8_t ch = v.cell(17 - r, 2 * c + 5).ch;
                const bool drilled = now.prospect.depth_grid[r][c] == drilled_mark;
                if (drilled ? (ch != 219 && ch != 176) : (ch < '0' || ch > '9')) {
                    return fail(std::string(1, static_cast<char>('A' + c)) + std::to_string(r) + (drilled ? ", drilled," : "") +
                                " shows character " + std::to_string(ch) + " on the map");
                }
            }
        }
    }

    // Sorts the step by whether the grids were empty before and are empty now, then by which
    // points and totals changed. Each case ends in expect_balance with the balances its rule
    // allows, so money that moves for no known reason fails.
    void check_step(const Snapshot& was, const Snapshot& now) {
        const bool was_clear = all_zero(was.prospect.depth_grid) && all_zero(was.prospect.pay_grid);
        const bool now_clear = all_zero(now.prospect.depth_grid) && all_zero(now.prospect.pay_grid);
        if (now_clear) {
            // N: the month and the lease are charged, the prospect is cleared.
            if (was_clear) return expect_balance(was, now, {was.balance}, "while a prospect was asked for");
            // Counted when a prospect is given up, not when one is made. With a balance of 100000,
            // expenses of 500 and income of 4000, the new balance must be 100000 - 500 - 10000 +
            // 4000 = 93500.
            ++prospects_;
            return expect_balance(was, now, {month(was, 10000)}, "for a new prospect");
        }
        if (was_clear) {
            // A new prospect was generated: no point is drilled yet, and no money moves.
            for (int r = 0; r < grid_points; ++r) {
                for (int c = 0; c < grid_points; ++c) {
                    if (now.prospect.depth_grid[r][c] == drilled_mark) return fail("a new prospect holds a drilled point");
                    if (now.prospect.pay_grid[r][c] < 0) return fail("a new prospect holds negative pay");
                }
            }
            return expect_balance(was, now, {was.balance}, "while a prospect was made");
        }
        // Once a prospect is made its pay stays fixed; drilling may change the depth grid only.
        if (now.prospect.pay_grid != was.prospect.pay_grid) return fail("the pay grid changed");
        // dr and dc keep the last changed point, so they mean something only when exactly one
        // point has changed. The tests below settle that before using them.
        int drilled_now = 0, dr = -1, dc = -1;
        for (int r = 0; r < grid_points; ++r) {
            for (int c = 0; c < grid_points; ++c) {
                const auto a = was.prospect.depth_grid[r][c], b = now.prospect.depth_grid[r][c];
                if (a == b) continue;
                if (a == drilled_mark) return fail("a drilled point is no longer drilled");
                if (b != drilled_mark) return fail("a depth changed");
                ++drilled_now, dr = r, dc = c;
            }
        }
        if (drilled_now > 1) return fail("two points drilled at one key");
        if (drilled_now == 1) {
            ++wells_;
            if (dr < 1 || dr > 16) return fail("row " + std::to_string(dr) + " was drilled");
            if (now.well.row != dr || now.well.column != dc) return fail("the well is not where the point was drilled");
            // The depth must come from the earlier state, since drilling has overwritten the point
            // with drilled_mark in the present one.
            const std::int16_t depth = was.prospect.depth_grid[dr][dc];
            if (now.well.well_depth != depth) return fail("the well's depth is not the point's");
            // Thirty dollars a foot, so a well at -5089 costs 152670. Depths are negative, hence
            // the absolute value.
            if (now.drilling_cost != single(30.0 * std::fabs(static_cast<double>(depth)))) {
                return fail("drilling cost " + money(now.drilling_cost) + " for a depth of " + std::to_string(depth));
            }
            // Drilling charges the well and nothing else; income and expenses may change only at a
            // later key, when the well is completed.
            if (now.total_monthly_income != was.total_monthly_income ||
                now.total_monthly_expense != was.total_monthly_expense) {
                return fail("the monthly totals moved when a well was drilled");
            }
            return expect_balance(was, now, {single(static_cast<double>(was.balance) - now.drilling_cost)}, "for drilling");
        }
        // No point drilled: nothing, a redrill penalty, a declined well, or a
        // completed one.
        if (now.total_monthly_income != was.total_monthly_income ||
            now.total_monthly_expense != was.total_monthly_expense) {
            return check_completion(was, now);
        }
        std::vector<float> allowed = {was.balance, single(static_cast<double>(was.balance) - 1000),
                                      month(was, now.drilling_cost)};
        // A plugged well adds neither income nor expense. If there was no earlier income to
        // decline, both totals stay as they were, and the completion arrives here instead of in
        // check_completion. Its balance is then allowed too.
        if (auto done = completed_balance(was, now)) allowed.push_back(*done);
        expect_balance(was, now, allowed, "with no well drilled");
    }

    // balance - expenses - cost + income, left to right.
    static float month(const Snapshot& s, double cost) {
        // The sum runs in doubles and is rounded once. With a balance of 16777218, an expense of 1
        // and a cost of 1 it gives 16777216; rounding to a single after each step would give
        // 16777215.
        return single(static_cast<double>(s.balance) - s.total_monthly_expense - cost + s.total_monthly_income);
    }

    // What a completion should leave behind: the well's own month first, then the totals and the
    // balance once that month is booked.
    struct Completion {
        float income, expense, total_income, total_expense, balance;
    };
    // A completion of now.well from the balance and totals of `was`, by the rules.
    static Completion complete(const Snapshot& was, const Well& w) {
        const double depth = std::fabs(static_cast<double>(w.well_depth));
        // For 210 barrels of oil and no water this is floor(500 + 30975) = 31475. A well of 6000
        // feet is capped at three dollars a foot, so its expense is 18000.
        double expense = std::floor(3.0 * w.water_rate * 29.5 + 500 + 5.0 * w.oil_rate * 29.5);
        if (3 * depth < expense) expense = 3 * depth;
        const float monthly_expense = single(expense);
        // With 210 barrels and 3000 of gas: 80535 + 110.625, floored to 80645.
        const float monthly_income = single(std::floor(13.0 * w.oil_rate * 29.5 + 0.00125 * w.gas_rate * 29.5));
        // Only a loss plugs the well; a month that comes out at exactly 0 keeps it.
        const bool plugged = single(static_cast<double>(monthly_income) - monthly_expense) < 0;
        // The fifteen dollars a foot are paid whether or not the well is plugged, and plugging
        // costs 5000 more. The balance is rounded to a single after each charge, which matters
        // once it is too large for odd dollars.
        float balance = single(static_cast<double>(was.balance) - single(15 * depth));
        if (plugged) balance = single(static_cast<double>(balance) - 5000);
        const float inc = plugged ? 0 : monthly_income, exp = plugged ? 0 : monthly_expense;
        const float total_expense = single(static_cast<double>(exp) + was.total_monthly_expense);
        const double earlier = was.total_monthly_income;
        // The earlier wells lose half a percent while the new one counts in full: 80000 before and
        // 10000 new make 90000 - 400 = 89600. A plugged well brings in 0, yet the others still
        // decline.
        const float total_income = single((inc + earlier) - 0.005 * earlier);
        balance = single(std::floor(static_cast<double>(total_income) + balance - total_expense));
        return {inc, exp, total_income, total_expense, balance};
    }
    static std::optional<float> completed_balance(const Snapshot& was, const Snapshot& now) {
        const Completion c = complete(was, now.well);
        // Both totals must match exactly, otherwise the step was no completion and its balance
        // must not widen what check_step allows.
        if (c.total_income != now.total_monthly_income || c.total_expense != now.total_monthly_expense) return std::nullopt;
        return c.balance;
    }

    // Works the completion out again from the state before it and compares in the order the
    // figures depend on each other: cost, the well's month, totals, balance. The message then
    // names the first figure that went wrong.
    void check_completion(const Snapshot& was, const Snapshot& now) {
        ++completions_;
        const Well& w = now.well;
        const Completion c = complete(was, w);
        if (w.completion_cost != single(15 * std::fabs(static_cast<double>(w.well_depth)))) return fail("completion cost");
        if (w.monthly_income != c.income || w.monthly_expense != c.expense) {
            return fail("the well's month: income " + money(w.monthly_income) + ", expense " + money(w.monthly_expense) +
                        "; by the rules " + money(c.income) + ", " + money(c.expense));
        }
        if (now.total_monthly_income != c.total_income || now.total_monthly_expense != c.total_expense) {
            return fail("the monthly totals: " + money(now.total_monthly_income) + ", " + money(now.total_monthly_expense) +
                        "; by the rules " + money(c.total_income) + ", " + money(c.total_expense));
        }
        expect_balance(was, now, {c.balance}, "for a completion");
    }

    // The balances are compared without a tolerance. That works because the allowed values are
    // rounded to singles at the places the rules name; a missing or extra rounding shows up here
    // as a failure.
    void expect_balance(const Snapshot& was, const Snapshot& now, const std::vector<float>& allowed, const char* when) {
        for (float a : allowed)
            if (now.balance == a) return;
        std::string list;
        for (float a : allowed) list += " " + money(a);
        fail(std::string("the balance went from ") + money(was.balance) + " to " + money(now.balance) + " " + when +
             "; the rules allow" + list);
    }

    // ---- the keys ----

    // A new reply is only chosen when the last one has been typed to its Enter,
    // so a question waits with the cursor right after its "? ". Anywhere else
    // (column 1 after the game's own lines, mostly) the command loop waits.
    Wait waiting_for(const pc::Video& v) const {
        // Reads the cursor's row from its left edge to the cursor. Only the end of that text is
        // compared, so anything printed earlier on the row does not matter, and a prompt not
        // listed below is taken for the command loop.
        const int row = v.cursor_row();
        std::string before;
        for (int c = 0; c < v.cursor_col(); ++c) before += static_cast<char>(v.cell(row, c).ch);
        auto asks = [&](const std::string& prompt) { return before.ends_with(prompt + "? "); };
        if (asks("LOCATION ")) return Wait::location;
        if (asks(" DO YOU WISH TO COMPLETE")) return Wait::complete;
        if (asks(" EGA (E) OR CGA (C)")) return Wait::display;
        if (asks("DO YOU WANT TO QUIT")) return Wait::quit;
        return Wait::command;
    }

    // Hands out one event per call. The screen is read only when pending_ is empty; a command is a
    // single key and skips the queue, while a reply is queued whole with its Enter.
    pc::InputEvent choose_key(const pc::Video& v) {
        if (pending_.empty()) {
            if (rng_.per_mille(1)) return soak::break_event();
            // If the game asks for another key after the whole reply was typed, a yes has not
            // ended it, so the excuse for an ending is withdrawn.
            quit_yes_ = false;
            switch (waiting_for(v)) {
                case Wait::command: return command_key();
                case Wait::location: type(location_reply()); break;
                case Wait::complete: {
                    static const Weighted<const char*> replies[] = {
                        {30, "Y"}, {20, ""}, {20, "N"}, {5, "n"}, {5, "no"}, {5, "yes"}, {3, " n"}, {3, "Nope, thanks"}, {3, "?"}};
                    type(investor_ ? "Y" : pick(rng_, replies));
                    break;
                }
                case Wait::display: {
                    static const Weighted<const char*> replies[] = {
                        {40, "E"}, {20, "C"}, {8, "c"}, {8, " c"}, {5, "CGA"}, {5, ""}, {5, "e"}, {3, "C,E"}};
                    type(pick(rng_, replies));
                    break;
                }
                case Wait::quit: {
                    static const Weighted<const char*> replies[] = {
                        {40, "N"}, {10, "n"}, {10, ""}, {20, "D"}, {5, "d"}, {5, "drill"}, {4, "Y"}, {1, "yes"}, {5, "maybe"}};
                    const std::string reply = pick(rng_, replies);
                    type(reply);
                    // Only the first letter decides, so "yes" counts like "Y". "N", "drill" and an
                    // empty reply leave the flag off.
                    quit_yes_ = !reply.empty() && (reply[0] == 'Y' || reply[0] == 'y');
                    break;
                }
            }
        }
        const pc::InputEvent ev = pending_.front();
        pending_.pop_front();
        return ev;
    }

    pc::InputEvent command_key() {
        // The weights add up to 76, and D with d has 40 of them, so more than half the commands
        // drill. -1 and -2 are not keys: they ask for a random character or a random scan code
        // below.
        static const Weighted<int> keys[] = {{35, 'D'}, {5, 'd'}, {6, 'N'}, {2, 'n'}, {8, 'M'}, {2, 'm'}, {4, 'E'},
                                             {1, 'e'},  {3, ' '}, {2, 13},  {5, -1},  {3, -2}};
        // An investor keeps the wells that pay and lets the months run, so the
        // balance climbs to where a single holds only even dollars.
        static const Weighted<int> investing[] = {{10, 'D'}, {40, 'N'}, {1, 'M'}, {1, -1}};
        // A new prospect costs 10000, so with more than 20000 a month to spare each N still adds
        // over 10000 to the balance. Before that point an investor plays like anyone else.
        const int k = investor_ && game_->total_monthly_income > game_->total_monthly_expense + 20000
                          ? pick(rng_, investing) : pick(rng_, keys);
        if (k == -1) return char_key(rng_.below(256));
        if (k == -2) return scan_key(rng_.below(256));
        return char_key(k);
    }

    // Types a reply: its characters, now and then a slip put right with
    // Backspace, Left arrow or Esc, then Enter.
    void type(const std::string& reply) {
        for (std::size_t i = 0; i < reply.size(); ++i) {
            if (rng_.chance(3)) {
                pending_.push_back(char_key(32 + rng_.below(95)));
                pending_.push_back(rng_.chance(50) ? char_key(8) : scan_key(pc::scan::left));
            }
            if (rng_.chance(1)) {
                // Esc throws away the whole line, so the i characters already typed must be typed
                // again before the next one.
                pending_.push_back(char_key(27));
                for (std::size_t k = 0; k < i; ++k) pending_.push_back(char_key(static_cast<unsigned char>(reply[k])));
            }
            pending_.push_back(char_key(static_cast<unsigned char>(reply[i])));
        }
        if (rng_.chance(2)) pending_.push_back(scan_key(rng_.below(256)));  // keys input_line ignores
        pending_.push_back(char_key(13));
    }

    // About 65 replies in 100 name an undrilled point, 15 a drilled one, 15 come from the odd list
    // and 5 are junk. When a list of points is empty its share falls through to the branches
    // below.
    std::string location_reply() {
        const Grid& depth = game_->prospect.depth_grid;
        auto name = [&](int r, int c) {
            std::string s(1, static_cast<char>((rng_.chance(20) ? 'a' : 'A') + c));
            if (rng_.chance(10)) s += ' ';
            s += std::to_string(r);
            return s;
        };
        std::vector<std::pair<int, int>> open, drilled;
        for (int r = 1; r <= 16; ++r) {
            for (int c = 0; c < grid_points; ++c) (depth[r][c] == drilled_mark ? drilled : open).push_back({r, c});
        }
        const int kind = rng_.below(100);
        if (kind < 65 && !open.empty()) {
            const auto [r, c] = open[rng_.below(static_cast<int>(open.size()))];
            std::string s = name(r, c);
            if (rng_.chance(5)) s = "  " + s;
            if (rng_.chance(5)) s += "X";
            if (rng_.chance(5)) s += ",B2";
            return s;
        }
        if (kind < 80 && !drilled.empty()) {
            const auto [r, c] = drilled[rng_.below(static_cast<int>(drilled.size()))];
            return name(r, c);
        }
        static const char* odd[] = {"",      "R1",   "A0",     "A17",  "1A",   "Q16.5", "C6.5", "C7.5", "A99999999999",
                                    "B-3",   "A1E5", "A1D2",   "\"C7", "A.",   "A-0",   " ,A1", "@5",   "[3",
                                    "q16",   "A 1",  "A+2",    "A1e308", "A1e309", "A.5e1", "Z9",  "a",   ","};
        if (kind < 95) return odd[rng_.below(static_cast<int>(std::size(odd)))];
        std::string junk;
        const int n = rng_.below(40);
        // Up to 39 printable characters, codes 32 to 126; a length of 0 gives an empty reply.
        for (int i = 0; i < n; ++i) junk += static_cast<char>(32 + rng_.below(95));
        return junk;
    }

    int broke_ = 0;
    float highest_ = 0;
    long wells_ = 0, completions_ = 0, prospects_ = 0;
    // Not owned, and set only while a game runs.
    Game* game_ = nullptr;
    std::optional<Snapshot> last_;
    std::deque<pc::InputEvent> pending_;
    bool break_sent_ = false, quit_sent_ = false, quit_yes_ = false, investor_ = false;
};

TEST(GusherSoak, RandomPlayMovesMoneyOnlyByTheRulesAndKeepsWellsDrilled) {
    const std::uint64_t seed = soak::setting("SOAK_SEED", 11);
    const long keys = static_cast<long>(soak::setting("SOAK_KEYS", 10000));
    GusherSoak soak(seed, keys);
    soak.run();
    EXPECT_EQ(soak.failure(), "");
    std::cout << "gusherquest soak: seed " << seed << ", " << keys << " keys, " << soak.runs() << " runs, "
              << soak.wells() << " wells, " << soak.completions() << " completions, " << soak.prospects()
              << " new prospects, " << soak.broke() << " games ended for want of money, highest balance "
              << money(soak.highest()) << "\n";
    // Without these floors the test could pass by hardly playing, for instance if a changed prompt
    // were no longer recognised and wells stopped being drilled. Shorter runs are excused, as they
    // may not get that far by chance.
    if (keys >= 10000) {
        EXPECT_GT(soak.wells(), 50);
        EXPECT_GT(soak.completions(), 5);
    }
}

}  // namespace
}  // namespace oil
