// SPDX-License-Identifier: MIT
// Long random play of tarnok: thousands of keys, biased toward the keys of the
// screen in view, with the rules and the save file checked between every two keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "peg/board.h"
#include "peg/play.h"
#include "peg/savefile.h"
#include "save_files.h"
#include "tarnok_runs.h"
#include "tests/support/case_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/own_folder.h"
#include "tests/support/soak.h"

namespace peg {
namespace {

namespace fs = std::filesystem;
using soak::char_key;
using soak::scan_key;
using soak::Weighted;
using testing::cell_of_hole;
using testing::hole_of_cell;

// The part of the state the rules speak of.
struct Snapshot {
    int move_count = 0;
    std::array<Move, move_list_size> move_list{};
    std::array<std::uint8_t, hole_count> cur_board{};
    std::array<std::uint8_t, hole_count> end_board{};

    static Snapshot of(const Board& b) {
        return {b.move_count, b.move_list, b.cur_board, b.end_board};
    }
    bool same_game(const Snapshot& o) const {
        if (move_count != o.move_count || cur_board != o.cur_board || end_board != o.end_board) return false;
        for (int k = 0; k < move_count; ++k) {
            if (move_list[k].from != o.move_list[k].from || move_list[k].to != o.move_list[k].to) return false;
        }
        return true;
    }
    int pegs() const {
        int n = 0;
        for (auto b : cur_board) n += b;
        return n;
    }
    // The file a save of this game must be, worked out from the layout alone.
    std::vector<std::uint8_t> file() const {
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(move_count)};
        for (int k = 0; k < move_count; ++k) {
            bytes.push_back(move_list[k].from);
            bytes.push_back(move_list[k].to);
        }
        for (int i = 0; i < hole_count; ++i) {
            bytes.push_back(cur_board[i]);
            bytes.push_back(end_board[i]);
        }
        return bytes;
    }
};

std::string row_text(const pc::Video& v, int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(v.cell(row, c).ch);
    return s;
}

enum class Screen { title, play, look_back, menu, editor, other };

Screen screen_in_view(const Tarnok& g, const pc::Video& v) {
    if (g.view.editing) return Screen::editor;
    const std::string bottom = row_text(v, 24);
    if (bottom.find(short_prompt) != std::string::npos) return Screen::play;
    if (bottom.find("(ESC) to resume game (") != std::string::npos) return Screen::look_back;
    if (row_text(v, 3).find("Please select one of the following") != std::string::npos) return Screen::menu;
    if (row_text(v, 1).find("PRESS: I for Instructions") != std::string::npos) return Screen::title;
    return Screen::other;
}

// A jump between hole numbers, by the geometry alone: (over, ok).
std::pair<int, bool> jumped_over(int from, int to) {
    if (from < 1 || from > hole_count || to < 1 || to > hole_count) return {0, false};
    const auto [fr, fc] = cell_of_hole(from);
    const auto [tr, tc] = cell_of_hole(to);
    const bool straight = (std::abs(fr - tr) == 2 && fc == tc) || (std::abs(fc - tc) == 2 && fr == tr);
    if (!straight) return {0, false};
    const int over = hole_of_cell((fr + tr) / 2, (fc + tc) / 2);
    return {over, over > 0};
}

// Every jump the board allows, whatever stands in the holes.
const std::vector<Move>& board_jumps() {
    static const std::vector<Move> jumps = [] {
        std::vector<Move> all;
        for (int from = 1; from <= hole_count; ++from)
            for (int to = 1; to <= hole_count; ++to)
                if (jumped_over(from, to).second) all.push_back({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)});
        return all;
    }();
    return jumps;
}

std::optional<std::vector<std::uint8_t>> file_bytes(const std::string& name) {
    std::error_code ec;
    if (!fs::is_regular_file(name, ec)) return std::nullopt;
    std::ifstream in(name, std::ios::binary);
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TarnokSoak : public soak::Soak {
public:
    TarnokSoak(std::uint64_t seed, long keys) : Soak(seed, keys, 40) {}

    long jumps() const { return jumps_; }
    long saves() const { return saves_; }
    long loads() const { return loads_; }
    long wins() const { return wins_; }
    long losses() const { return losses_; }
    // Keys read on each kind of screen: title, play, look-back, menu, editor, other.
    std::string screens() const {
        std::string out;
        for (long n : screens_) out += " " + std::to_string(n);
        return out;
    }

private:
    void run_once() override {
        run_keys_left_ = 200 + rng_.below(4000);
        disturb_save_file();
        known_save_ = file_bytes(std::string{save_name});

        pc::MachineOptions o;
        const int adapter = rng_.below(20);
        o.adapter = adapter == 0 ? pc::AdapterKind::mono : adapter < 4 ? pc::AdapterKind::cga
                  : adapter < 7 ? pc::AdapterKind::ega : pc::AdapterKind::vga;
        o.start_ticks = static_cast<std::uint32_t>(rng_.below(1500000));
        auto display = std::make_unique<soak::TypingDisplay>([this](const pc::Video& v) { return next_key(v); });
        pc::Machine machine(o, std::move(display));
        // Now and then the disk is full for the run: a save longer than a limit below 300 bytes fails.
        std::optional<support::FileSizeLimit> full_disk;
        if (rng_.chance(15)) full_disk.emplace(static_cast<rlim_t>(rng_.below(300)));
        Tarnok g(machine);
        game_ = &g;
        last_.reset();
        last_play_.reset();
        menu_since_play_ = false;
        log_drawn_ = true;
        target_.reset();

        // Text mode by /C, and a few command lines that look like it or not.
        static const Weighted<std::vector<std::string>> command_lines[] = {
            {50, {}}, {30, {"/C"}}, {4, {"-c"}}, {4, {"/cxyz", "/x"}}, {4, {"c"}}, {4, {"/X"}}, {4, {"/"}}};
        const std::vector<std::string> args = pick(rng_, command_lines);
        int status = -1;
        try {
            run_tarnok(g, args);
        } catch (const pc::ProgramEnd& end) {
            status = end.status;
        }
        game_ = nullptr;
        if (!failed() && status != 0) fail("the program ended with status " + std::to_string(status));
        if (!failed() && o.adapter == pc::AdapterKind::mono &&
            machine.dos.pending_stdout() != "Sorry your monitor/adapter type isn't supported by Tarnok") {
            fail("no message for an unsupported display");
        }
    }

    // Between runs the save file may be damaged, cut short or lost; the game must
    // refuse what it did not write and never load it.
    void disturb_save_file() {
        const std::string name{save_name};
        auto bytes = file_bytes(name);
        if (!bytes || !rng_.chance(25)) return;
        switch (rng_.below(5)) {
            case 0: fs::remove(name); return;
            case 1: bytes->resize(static_cast<std::size_t>(rng_.below(static_cast<int>(bytes->size()) + 1))); break;
            case 2:
                if (!bytes->empty()) (*bytes)[rng_.below(static_cast<int>(bytes->size()))] ^= static_cast<std::uint8_t>(1 + rng_.below(255));
                break;
            case 3: bytes->push_back(static_cast<std::uint8_t>(rng_.below(256))); break;
            default:
                bytes->resize(static_cast<std::size_t>(rng_.below(160)));
                for (auto& b : *bytes) b = static_cast<std::uint8_t>(rng_.below(3));
        }
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    pc::InputEvent next_key(const pc::Video& v) {
        if (failed() || out_of_keys()) return soak::quit_event();
        check(v);
        if (failed()) return soak::quit_event();
        const pc::InputEvent ev = choose_key(v);
        return typed(ev);
    }

    // ---- the checks, made each time the game waits for a key ----

    void check(const pc::Video& v) {
        const Tarnok& g = *game_;
        const Snapshot now = Snapshot::of(g.board);
        if (now.move_count < 0 || now.move_count > max_saved_moves) {
            return fail("move_count is " + std::to_string(now.move_count));
        }
        for (int i = 0; i < hole_count; ++i) {
            if (now.cur_board[i] > 1 || now.end_board[i] > 1) return fail("a board byte other than 0 or 1 at hole " + std::to_string(i + 1));
        }
        check_save_file();
        const Screen screen = screen_in_view(g, v);
        ++screens_[static_cast<int>(screen)];
        if (screen == Screen::menu || screen == Screen::editor) menu_since_play_ = true;
        if (screen == Screen::play) {
            const std::string top = row_text(v, 1);
            if (!last_ || screen != last_screen_ || !now.same_game(*last_)) {
                wins_ += top.find("Congratulations! You have won!") != std::string::npos;
                losses_ += top.find("Ooops! Looks like you lost this one...") != std::string::npos;
            }
            // The menu step of play redraws the whole log; the title's way into play
            // does not.
            if (menu_since_play_) log_drawn_ = last_play_.has_value() || now.move_count == 0;
            check_play(g, now, v);
            last_play_ = now;
            menu_since_play_ = false;
        }
        last_ = now;
        last_screen_ = screen;
    }

    void check_play(const Tarnok& g, const Snapshot& now, const pc::Video& v) {
        if (hole_at(g.view.ptr_row, g.view.ptr_col) < 0) return fail("the pointer is off the holes");
        if (g.view.selected) {
            const int sel = hole_at(*g.view.selected);
            if (sel < 0) return fail("the selection is off the holes");
            if (now.cur_board[sel - 1] != 1) return fail("hole " + std::to_string(sel) + " is selected but holds no peg");
        }
        // On a text board every hole shows what cur_board holds (but while the
        // endgame is on view, and after a menu that left no peg and drew nothing).
        if (g.view.screen_kind == ScreenKind::text && v.mode() == 3 && now.pegs() > 0 &&
            row_text(v, 2).find("Press any key to resume game.") == std::string::npos) {
            for (int h = 1; h <= hole_count; ++h) {
                const auto [r, c] = cell_of_hole(h);
                const std::uint8_t shown = v.cell(2 * r + 3, 7 * c + 13).ch;
                if (shown != (now.cur_board[h - 1] ? '!' : '.')) {
                    return fail("hole " + std::to_string(h) + " shows '" + std::string(1, static_cast<char>(shown)) +
                                "' for a board byte of " + std::to_string(now.cur_board[h - 1]));
                }
            }
            // The log shows the last eleven jumps, newest on row 15, once it has been
            // drawn whole (play started from the title does not draw a loaded log).
            if (!log_drawn_) return check_rules(now);
            auto two = [](int n) { return (n < 10 ? " " : "") + std::to_string(n); };
            for (int k = std::max(0, now.move_count - 11); k < now.move_count; ++k) {
                const int row = log_bottom - (now.move_count - 1 - k);
                const std::string want = two(now.move_list[k].from) + "  -  " + two(now.move_list[k].to) + " ";
                const std::string shown = row_text(v, row).substr(log_left, 10);
                if (shown != want) return fail("log row " + std::to_string(row) + " shows '" + shown + "', not '" + want + "'");
            }
        }
        check_rules(now);
    }

    // The board and the log against the last play seen.
    void check_rules(const Snapshot& now) {
        if (!last_play_ || menu_since_play_) {
            // Only the menu sets a board: a new one starts with no jumps, a loaded
            // one is the save file's game, anything else leaves the game alone.
            if (last_play_ && now.same_game(*last_play_)) return;
            if (now.move_count == 0) return;
            if (known_save_) {
                if (auto saved = decode_save(*known_save_)) {
                    Board loaded;
                    install_saved_game(loaded, *saved);
                    if (Snapshot::of(loaded).same_game(now)) {
                        ++loads_;
                        return;
                    }
                }
            }
            return fail("after the menu the game is neither the one before, a new board, nor the saved game");
        }
        const Snapshot& was = *last_play_;
        if (now.pegs() > was.pegs()) return fail("the peg count rose from " + std::to_string(was.pegs()) + " to " + std::to_string(now.pegs()));
        if (now.end_board != was.end_board) return fail("end_board changed in play");
        if (now.move_count < was.move_count) return fail("move_count fell in play");
        for (int k = 0; k < was.move_count; ++k) {
            if (now.move_list[k].from != was.move_list[k].from || now.move_list[k].to != was.move_list[k].to) {
                return fail("move " + std::to_string(k + 1) + " of the log changed");
            }
        }
        // Replaying the new log entries on the board before must give the board now.
        auto board = was.cur_board;
        for (int k = was.move_count; k < now.move_count; ++k) {
            const Move mv = now.move_list[k];
            const auto [over, ok] = jumped_over(mv.from, mv.to);
            if (!ok) return fail("logged move " + std::to_string(mv.from) + "-" + std::to_string(mv.to) + " is no jump");
            if (board[mv.from - 1] != 1 || board[over - 1] != 1 || board[mv.to - 1] != 0) {
                return fail("logged jump " + std::to_string(mv.from) + "-" + std::to_string(mv.to) + " was not possible on the board");
            }
            board[mv.from - 1] = board[over - 1] = 0;
            board[mv.to - 1] = 1;
            ++jumps_;
        }
        if (board != now.cur_board) {
            return fail("cur_board changed by more than the logged jumps (" + std::to_string(was.pegs()) + " pegs and " +
                        std::to_string(was.move_count) + " jumps before, " + std::to_string(now.pegs()) + " and " +
                        std::to_string(now.move_count) + " now)");
        }
    }

    void check_save_file() {
        if (!testing::side_files().empty()) return fail("a save left its side file behind");
        const auto bytes = file_bytes(std::string{save_name});
        if (bytes == known_save_) return;
        // Only a save changes the file, and it writes the game as it stood at the
        // key that asked for it, which the save does not change.
        if (!bytes) return fail("the save file went away");
        if (!last_) return fail("the save file changed before any key");
        if (*bytes != last_->file()) return fail("the save file is not the game that was saved");
        const auto loaded = decode_save(*bytes);
        if (!loaded) return fail("the loader refuses a file the game wrote");
        Board g;
        install_saved_game(g, *loaded);
        if (!Snapshot::of(g).same_game(*last_)) return fail("the save file does not reload to the game saved");
        known_save_ = bytes;
        ++saves_;
    }

    // ---- the keys ----

    pc::InputEvent choose_key(const pc::Video& v) {
        const Tarnok& g = *game_;
        if (rng_.below(5000) == 0) return soak::break_event();  // ends the program at once
        switch (screen_in_view(g, v)) {
            case Screen::play: return play_key(g);
            case Screen::look_back: {
                static const Weighted<int> keys[] = {{30, -72}, {30, -80}, {20, 27}, {5, 13}, {5, -75}, {5, 'x'}};
                return key_of(pick(rng_, keys));
            }
            case Screen::menu: {
                static const Weighted<int> keys[] = {
                    {12, 'S'}, {6, 's'}, {10, 'L'}, {5, 'l'}, {10, 'R'}, {3, 'r'}, {6, 'E'}, {2, 'e'},
                    {6, 'U'}, {2, 'u'}, {6, 'V'}, {2, 'v'}, {2, 'I'}, {1, 'i'}, {1, 'Q'}, {1, 'q'},
                    {1, -73}, {1, -82}, {2, -83}, {1, -85}, {1, -86}, {3, 'x'}, {2, 13}, {2, 27}};
                return key_of(pick(rng_, keys));
            }
            case Screen::editor: {
                static const Weighted<int> keys[] = {
                    {10, -72}, {10, -80}, {10, -75}, {10, -77}, {10, ' '}, {10, 13}, {3, 'C'}, {2, 'c'},
                    {4, 'E'}, {2, 'e'}, {4, 'B'}, {2, 'b'}, {4, 'P'}, {2, 'p'}, {4, 'y'}, {2, 'Y'},
                    {3, 'n'}, {4, 27}, {2, -73}, {2, 'x'}};
                return key_of(pick(rng_, keys));
            }
            case Screen::title: {
                static const Weighted<int> keys[] = {{40, ' '}, {20, 'M'}, {5, 'm'}, {8, 'I'}, {2, 'i'}, {3, -73}, {5, -77}, {5, 13}, {5, 'q'}};
                return key_of(pick(rng_, keys));
            }
            case Screen::other: break;
        }
        // Submenus, instructions, confirmations: their letters and a few others.
        static const Weighted<int> keys[] = {
            {5, 'S'}, {5, 'T'}, {5, 'A'}, {5, 'C'}, {5, 'D'}, {8, 'P'}, {4, 'E'}, {4, 'O'}, {3, 'L'},
            {2, 's'}, {2, 't'}, {2, 'a'}, {2, 'c'}, {2, 'd'}, {3, 'p'}, {2, 'e'}, {2, 'o'}, {2, 'l'},
            {3, 'y'}, {3, 'n'}, {4, ' '}, {3, 13}, {3, 27}, {2, -79}, {2, -80}, {2, -72}, {2, 'z'}};
        return key_of(pick(rng_, keys));
    }

    // Negative values are two-code keys (their scan code); 'x' and 'z' stand for
    // any code at all.
    pc::InputEvent key_of(int k) {
        if (k == 'x') return char_key(rng_.below(256));
        if (k == 'z') return scan_key(rng_.below(256));
        return k < 0 ? scan_key(-k) : char_key(k);
    }

    pc::InputEvent play_key(const Tarnok& g) {
        if (rng_.chance(65)) {
            if (auto k = planned_key(g)) return *k;
        }
        const bool long_game = g.board.move_count >= 12;
        const Weighted<int> keys[] = {
            {12, -72}, {12, -80}, {12, -75}, {12, -77}, {10, ' '}, {10, 13}, {4, 'M'}, {1, 'm'},
            {3, 'D'}, {1, 'd'}, {long_game ? 8 : 2, -73}, {2, 'x'}, {2, 'z'}, {1, 27}};
        const int k = pick(rng_, keys);
        if (k == 27 && !rng_.chance(20)) return char_key(' ');  // ESC ends the run: keep it rare
        return key_of(k);
    }

    // Steers toward a legal jump, one key at a time from where the pointer is, so
    // that random keys in between do not spoil the plan.
    std::optional<pc::InputEvent> planned_key(const Tarnok& g) {
        auto legal = [&](const Move& m) {
            const auto [over, ok] = jumped_over(m.from, m.to);
            return ok && g.board.cur_board[m.from - 1] == 1 && g.board.cur_board[over - 1] == 1 && g.board.cur_board[m.to - 1] == 0;
        };
        const int sel = g.view.selected ? hole_at(*g.view.selected) : 0;
        if (!target_ || !legal(*target_) || (sel > 0 && sel != target_->from)) {
            std::vector<Move> jumps;
            for (const Move& m : board_jumps()) {
                if (legal(m) && (sel <= 0 || sel == m.from)) jumps.push_back(m);
            }
            if (jumps.empty()) {
                target_.reset();
                // Unselect a peg that cannot jump.
                if (sel > 0) return steer(g, sel);
                return std::nullopt;
            }
            target_ = jumps[rng_.below(static_cast<int>(jumps.size()))];
            // With few pegs left, play for the win when one can be found.
            if (sel <= 0 && Snapshot::of(g.board).pegs() <= 10) {
                int budget = 20000;
                std::vector<Move> line;
                auto board = g.board.cur_board;
                if (winning_line(board, g.board.end_board, line, budget) && !line.empty()) target_ = line.front();
            }
        }
        return steer(g, sel == target_->from ? target_->to : target_->from);
    }

    // A depth-first search for jumps that leave exactly the endgame's pegs.
    static bool winning_line(std::array<std::uint8_t, hole_count>& board, const std::array<std::uint8_t, hole_count>& end,
                             std::vector<Move>& line, int& budget) {
        if (board == end) return true;
        if (--budget <= 0) return false;
        for (const Move& m : board_jumps()) {
            const int over = jumped_over(m.from, m.to).first;
            if (board[m.from - 1] != 1 || board[over - 1] != 1 || board[m.to - 1] != 0) continue;
            board[m.from - 1] = board[over - 1] = 0;
            board[m.to - 1] = 1;
            line.push_back(m);
            if (winning_line(board, end, line, budget)) return true;
            line.pop_back();
            board[m.from - 1] = board[over - 1] = 1;
            board[m.to - 1] = 0;
        }
        return false;
    }

    // The next key toward a hole, RETURN once there. Columns are unbroken runs of
    // holes and the middle row has a hole in every column, so going by that row
    // never leaves the board.
    static pc::InputEvent steer(const Tarnok& g, int hole) {
        const auto [tr, tc] = cell_of_hole(hole);
        const int r = g.view.ptr_row, c = g.view.ptr_col;
        if (c != tc) {
            if (r != 4) return scan_key(r < 4 ? pc::scan::down : pc::scan::up);
            return scan_key(c < tc ? pc::scan::right : pc::scan::left);
        }
        if (r != tr) return scan_key(r < tr ? pc::scan::down : pc::scan::up);
        return char_key(13);
    }

    long jumps_ = 0, saves_ = 0, loads_ = 0, wins_ = 0, losses_ = 0;
    std::array<long, 6> screens_{};
    Tarnok* game_ = nullptr;
    std::optional<Snapshot> last_, last_play_;
    Screen last_screen_ = Screen::other;
    bool menu_since_play_ = false;
    bool log_drawn_ = true;
    std::optional<std::vector<std::uint8_t>> known_save_;
    std::optional<Move> target_;
};

// Runs in a folder of its own: the save file's name is fixed.
class SoakFolder : public ::testing::Test {
protected:
    support::OwnFolder folder_{support::case_folder("soak")};
};

TEST_F(SoakFolder, RandomPlayKeepsTheRulesAndTheSaveFile) {
    const std::uint64_t seed = soak::setting("SOAK_SEED", 11);
    const long keys = static_cast<long>(soak::setting("SOAK_KEYS", 8000));
    TarnokSoak soak(seed, keys);
    soak.run();
    EXPECT_EQ(soak.failure(), "");
    std::cout << "tarnok soak: seed " << seed << ", " << keys << " keys, " << soak.runs() << " runs, "
              << soak.jumps() << " jumps, " << soak.saves() << " saves, " << soak.loads() << " loads, " << soak.wins() << " won, "
              << soak.losses() << " lost; keys by screen"
              << soak.screens() << "\n";
    // A soak that never got going would prove nothing.
    if (keys >= 8000) {
        EXPECT_GT(soak.jumps(), 100);
        EXPECT_GT(soak.saves(), 5);
        EXPECT_GT(soak.loads(), 2);
    }
}

// Found by the soak: a peg selected before the menu installs a board on which
// its hole is empty must not stay selected, or the next RETURN jumps a peg out
// of an empty hole and the board gains a peg the log does not account for.
TEST(SoakFinds, ASelectionOnAHoleTheNewBoardLeftEmptyIsDropped) {
    // Select hole 11, then play The Cross (pegs in 6, 12, 17 to 21, 26 and 32),
    // then RETURN on hole 13: 11 to 13 over 12 would be a jump if 11 held a peg.
    for (const std::string arg : {"", "/C"}) {
        testing::Session s(testing::from_title("<up><left><ret>MUTP<up><right><ret><esc>"));
        EXPECT_EQ(s.run(arg.empty() ? std::vector<std::string>{} : std::vector<std::string>{arg}), 0);
        EXPECT_EQ(s.g.board.move_count, 0) << arg;
        EXPECT_EQ(peg_count(s.g.board.cur_board), 9) << arg;
        EXPECT_EQ(s.g.board.cur_board[10], 0) << arg;
        EXPECT_EQ(s.g.board.cur_board[12], 0) << arg;
    }
}

}  // namespace
}  // namespace peg
