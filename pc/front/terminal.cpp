// SPDX-License-Identifier: MIT
// The terminal front end: the PC screen drawn cell for cell with ncursesw, keys read
// straight from the terminal and decoded into PC keys.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/front/terminal.h"

#include "pc/font.h"
#include "pc/front/braille.h"
#include "pc/front/terminal_cells.h"
#include "pc/front/escape_decoder.h"
#include "pc/front/sixel_picture.h"
#include "pc/front/terminal_query.h"
#include "pc/front/terminal_restore.h"
#include "pc/settings.h"
#include "pc/quoted.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1  // keeps clear(), erase() and friends from eating C++ names
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif

namespace pc {
namespace {

using terminal::restore_record;
using terminal::restore_terminal_now;

using SteadyClock = std::chrono::steady_clock;

constexpr int screen_cols = Video::max_cols;
constexpr int screen_rows = Video::rows;

// ncurses keeps each cell of the screen it is told of a few times over, and counts
// them in shorts: told of no more than this, a terminal of any size shows the game in
// its top left corner, and costs what one of this size does.
constexpr int max_terminal_cols = 320;
constexpr int max_terminal_lines = 120;

// The terminal's size in cells and pixels, as it says now; nothing when it does not say.
std::optional<winsize> terminal_size() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return ws;
}

// TERM as a message names it.
std::string named_terminal() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' ? "TERM=" + quoted_text::for_terminal(term) : "TERM (unset)";
}

constexpr std::string_view what_to_set =
    ": set TERM to the terminal's own type (such as xterm-256color, linux, screen or vt100), or play "
    "headless with a key script: PC_DISPLAY=headless PC_KEYS=FILE";

// Why the terminal of the screen just made cannot show the game, or nothing when it
// can: it must move the cursor to a cell.
std::string unusable_terminal() {
    if (tigetflag("hc") > 0) return named_terminal() + " is a printing terminal (its description has hc)";
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<const char*>(-1))
        return named_terminal() + " cannot move the cursor to a cell (its description has no cup capability)";
    return "";
}

// The screen, told of the terminal's own size up to the largest size it is told of:
// from the terminal itself, as the description of some (the Linux console) has none.
SCREEN* new_bounded_screen() {
    // ncurses takes LINES and COLUMNS over the terminal's answer; they are set for
    // the call only, to the bounded size, and put back as they were.
    const char* names[] = {"LINES", "COLUMNS"};
    std::optional<std::string> before[2];
    for (int i = 0; i < 2; ++i)
        if (const char* v = std::getenv(names[i])) before[i] = v;
    if (const auto ws = terminal_size()) {
        setenv("LINES", std::to_string(std::min<int>(ws->ws_row, max_terminal_lines)).c_str(), 1);
        setenv("COLUMNS", std::to_string(std::min<int>(ws->ws_col, max_terminal_cols)).c_str(), 1);
    } else {
        // Not told: the description's size, else 80 x 24.
        unsetenv("LINES");
        unsetenv("COLUMNS");
    }
    use_env(TRUE);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    for (int i = 0; i < 2; ++i) {
        if (before[i]) setenv(names[i], before[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
    return screen;
}

void append_cap(std::string& out, const char* name) {
    const char* s = tigetstr(name);
    if (s != nullptr && s != reinterpret_cast<const char*>(-1)) out += s;
}

// PC colour number (blue is 1, red 4) to the curses colour (red is 1, blue 4).
short curses_colour(int pc_colour) {
    static constexpr short order[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return static_cast<short>(order[pc_colour & 7] + (pc_colour & 8));
}

int grey_level(int colour) {
    const Rgb t = text_rgb(colour);
    return t.r * 3 + t.g * 6 + t.b;
}

class TerminalDisplay final : public Display {
public:
    static std::unique_ptr<Display> open();
    ~TerminalDisplay() override;

    void present(const Video& video) override;
    std::optional<InputEvent> next_event(const Video& video, int wait_ms) override;

private:
    enum class Colours { none, eight, sixteen };

    TerminalDisplay() = default;
    bool start();  // false when ncurses cannot start; throws SettingError for a terminal it cannot use
    void undo_start();
    void choose_graphics();            // sixel or Braille, by the setting or the terminal's answer
    void take_resize();                // terminal size changed: re-measure, redraw later
    void draw_sixel(const Video& video);
    // The PC row after the last one a sixel picture shows.
    int picture_end_row() const { return rows_.first + std::min(rows_.count, LINES - 1); }
    void show_enlarge_request();
    void build_cells(const Video& video, std::vector<TermCell>& out) const;
    void put_cell(int row, int col, const TermCell& cell);
    int cursor_look(const Video& video) const;
    void place_cursor(const Video& video);

    SCREEN* screen_ = nullptr;
    std::string saved_ctype_;
    EscapeDecoder decoder_;
    SteadyClock::time_point last_byte_time_{};
    bool hung_up_ = false;

    Colours colours_ = Colours::none;
    int pair_offset_ = 1;
    std::vector<TermCell> shadow_ = std::vector<TermCell>(screen_rows * screen_cols);
    std::vector<TermCell> next_ = std::vector<TermCell>(screen_rows * screen_cols);
    bool shadow_valid_ = false;
    bool drawn_ = false;
    std::uint64_t drawn_generation_ = 0;
    int drawn_mode_ = -1;
    int drawn_cursor_row_ = -1, drawn_cursor_col_ = -1;
    int drawn_look_ = -1;            // 0 hidden, 1 line, 2 block; -1 not yet shown
    std::string cursor_style_cap_;   // the terminal's Ss (cursor style), if any
    bool too_small_ = false;
    ShownRows rows_{0, screen_rows};  // the PC rows the terminal shows
    int drawn_first_row_ = -1;

    // Graphics modes as sixel images where the terminal draws them: the picture as
    // the terminal holds it, to send only what changed.
    bool sixel_ = false;
    int cell_px_w_ = 0, cell_px_h_ = 0;  // a terminal cell in pixels, 0 when not known
    bool picture_shown_ = false;         // the terminal shows a sixel picture
    SixelPicture sixel_picture_;         // what the terminal shows of it
};

std::unique_ptr<Display> TerminalDisplay::open() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
    if (restore_record.active) return nullptr;  // one terminal display at a time
    std::unique_ptr<TerminalDisplay> display(new TerminalDisplay());
    if (!display->start()) return nullptr;
    return display;
}

void TerminalDisplay::undo_start() {
    std::setlocale(LC_CTYPE, saved_ctype_.c_str());
    for (int& fd : restore_record.resize_pipe) close(fd), fd = -1;
}

bool TerminalDisplay::start() {
    if (tcgetattr(STDIN_FILENO, &restore_record.saved_mode) != 0) return false;
    if (pipe(restore_record.resize_pipe) != 0) return false;
    for (int fd : restore_record.resize_pipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }

    // Wide characters need a UTF-8 character type; a terminal left in the C locale
    // (common over ssh) almost always speaks UTF-8 all the same.
    if (const char* ctype = std::setlocale(LC_CTYPE, nullptr)) saved_ctype_ = ctype;
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

    // Signal actions as they were before ncurses adds its own, to be put back at the end.
    terminal::keep_signal_actions();

    screen_ = new_bounded_screen();
    if (screen_ == nullptr) {
        undo_start();
        // Standard input and output are a terminal: what fails is its description.
        throw SettingError{named_terminal() + " names no terminal that ncurses has a description of" +
                           std::string(what_to_set)};
    }
    set_term(screen_);
    if (const std::string why = unusable_terminal(); !why.empty()) {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        undo_start();
        throw SettingError{why + std::string(what_to_set)};
    }
    raw();  // Ctrl+C arrives as byte 3, Ctrl+Z and Ctrl+S as keys
    noecho();
    nonl();
    meta(stdscr, TRUE);
    keypad(stdscr, FALSE);   // keys are decoded here, from the bytes
    typeahead(-1);           // input is read elsewhere; never hold back an update for it
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);

    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= 256) colours_ = Colours::sixteen;
        else if (COLORS >= 8 && COLOR_PAIRS >= 64) colours_ = Colours::eight;
    }
    if (colours_ == Colours::sixteen) {
        // Pair 0 is the terminal's own colours; with only 256 pairs black on black
        // goes without a pair of its own (a blank shows it just as well).
        pair_offset_ = COLOR_PAIRS > 256 ? 1 : 0;
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 16; ++bg)
                if (pair_offset_ > 0 || fg != bg || fg != 0)
                    init_pair(static_cast<short>(pair_offset_ + fg * 16 + bg), curses_colour(fg),
                              curses_colour(bg));
    } else if (colours_ == Colours::eight) {
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (fg != bg) init_pair(static_cast<short>(fg * 8 + bg), curses_colour(fg), curses_colour(bg));
    }

    append_cap(cursor_style_cap_, "Ss");
    choose_graphics();
    std::string reset;
    if (sixel_) reset += "\x1b[?8452l";  // sixel cursor placement back to the terminal's own
    append_cap(reset, "Se");
    append_cap(reset, "sgr0");
    append_cap(reset, "cnorm");
    append_cap(reset, "rmcup");
    reset += "\r\n";
    restore_record.reset_length = std::min(reset.size(), restore_record.reset_bytes.size());
    std::memcpy(restore_record.reset_bytes.data(), reset.data(), restore_record.reset_length);
    restore_record.active = 1;
    terminal::catch_signals();
    static bool exit_hook = false;
    if (!exit_hook) exit_hook = std::atexit(restore_terminal_now) == 0;

    take_resize();
    return true;
}

TerminalDisplay::~TerminalDisplay() {
    if (screen_ == nullptr) return;  // it never started
    if (const char* se = tigetstr("Se"); !cursor_style_cap_.empty() && se != nullptr &&
                                         se != reinterpret_cast<const char*>(-1))
        putp(se);  // the terminal's own cursor style again
    if (sixel_) putp("\x1b[?8452l");
    endwin();
    restore_record.active = 0;
    delscreen(screen_);
    terminal::put_back_signal_actions();
    for (int& fd : restore_record.resize_pipe) close(fd), fd = -1;
    std::setlocale(LC_CTYPE, saved_ctype_.c_str());
}

void TerminalDisplay::take_resize() {
    if (const auto ws = terminal_size()) {
        resizeterm(std::min<int>(ws->ws_row, max_terminal_lines), std::min<int>(ws->ws_col, max_terminal_cols));
        if (ws->ws_xpixel >= ws->ws_col && ws->ws_ypixel >= ws->ws_row) {
            cell_px_w_ = ws->ws_xpixel / ws->ws_col;
            cell_px_h_ = ws->ws_ypixel / ws->ws_row;
        }
    }
    sixel_picture_.forget();
    too_small_ = LINES < screen_rows - 1 || COLS < screen_cols;
    werase(stdscr);
    clearok(curscr, TRUE);  // whatever the terminal shows now, draw it all again
    shadow_valid_ = false;
    drawn_ = false;
    drawn_look_ = -1;
    drawn_first_row_ = -1;
    if (too_small_) show_enlarge_request();
}

void TerminalDisplay::show_enlarge_request() {
    const std::string lines[] = {"Please make this terminal at least",
                                 "80 columns by 24 lines (now " + std::to_string(COLS) + " by " +
                                     std::to_string(LINES) + ")."};
    const int top = std::max(0, (LINES - 2) / 2);
    wattrset(stdscr, A_NORMAL);
    for (int i = 0; i < 2 && top + i < LINES; ++i) {
        const std::string& text = lines[i];
        const int left = std::max(0, (COLS - static_cast<int>(text.size())) / 2);
        mvwaddnstr(stdscr, top + i, left, text.c_str(), COLS - left);
    }
    curs_set(0);
    wrefresh(stdscr);
}

void TerminalDisplay::build_cells(const Video& video, std::vector<TermCell>& out) const {
    if (video.is_graphics()) {
        // Colour numbers shown through the palette as the nearest text colour.
        std::array<std::uint8_t, 16> shown{};
        for (int c = 0; c < 16; ++c) shown[c] = nearest_text_colour(video.colour_rgb(c));
        graphics_cells(video, out, shown);
        return;
    }
    const bool mono = video.mode() == 7;
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            const Cell& c = video.cell(row, col);
            TermCell& t = out[static_cast<std::size_t>(row * screen_cols + col)];
            t.ch = cp437_to_unicode(c.ch);
            if (mono) {
                // Monochrome attributes: 0x70 reverse, 0x00 and 0x08 blank, else normal.
                const bool reverse = (c.attr & 0x77) == 0x70;
                const bool blank = (c.attr & 0x77) == 0 || (c.attr & 0x77) == 0x77;
                t.bg = reverse ? 7 : 0;
                t.fg = reverse ? 0 : blank ? 0 : static_cast<std::uint8_t>(7 | (c.attr & 8));
            } else {
                t.fg = c.attr & 15;
                t.bg = static_cast<std::uint8_t>(c.attr >> 4);
            }
        }
}

void TerminalDisplay::put_cell(int row, int col, const TermCell& cell) {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
    int fg = cell.fg & 15, bg = cell.bg & 15;
    switch (colours_) {
    case Colours::sixteen:
        if (pair_offset_ == 0 && fg == 0 && bg == 0) {
            text[0] = L' ';
            fg = 7;
        }
        pair = static_cast<short>(pair_offset_ + fg * 16 + bg);
        break;
    case Colours::eight: {
        // Bright foregrounds through bold; bright backgrounds as their dark halves.
        if (fg >= 8) attrs |= A_BOLD;
        int f = fg & 7;
        const int b = bg & 7;
        if (f == b) {
            if (fg == bg) text[0] = L' ';  // nothing to see but the background
            f = b == 7 ? 0 : 7;
        }
        pair = static_cast<short>(f * 8 + b);
        break;
    }
    case Colours::none:
        if (grey_level(bg) > grey_level(fg)) attrs |= A_REVERSE;
        else if (fg >= 8) attrs |= A_BOLD;
        if (fg == bg) text[0] = L' ';
        break;
    }
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
}

int TerminalDisplay::cursor_look(const Video& video) const {
    const CursorShape shape = video.cursor_shape();
    const int row = video.cursor_row(), col = video.cursor_col();
    if (video.is_graphics() || shape.hidden() || row < rows_.first || row >= rows_.first + rows_.count ||
        col < 0 || col >= screen_cols)
        return 0;
    // A cursor that starts in the upper half of the cell is a block, else a line.
    return (shape.start & 0x1F) <= (shape.end & 0x1F) / 2 ? 2 : 1;
}

void TerminalDisplay::place_cursor(const Video& video) {
    const int look = cursor_look(video);
    if (look != drawn_look_) {
        curs_set(look == 0 ? 0 : 1);
        // DECSCUSR where the terminal has it: blinking block (1) or underline (3),
        // as the PC's cursor blinks.
        if (look != 0 && !cursor_style_cap_.empty())
            putp(tiparm(cursor_style_cap_.c_str(), look == 2 ? 1 : 3));
        drawn_look_ = look;
    }
    if (look != 0) wmove(stdscr, video.cursor_row() - rows_.first, video.cursor_col());
    drawn_cursor_row_ = video.cursor_row();
    drawn_cursor_col_ = video.cursor_col();
}

void TerminalDisplay::choose_graphics() {
    const char* setting = std::getenv("PC_TERMINAL_GRAPHICS");
    const std::string wanted = setting != nullptr ? setting : "";
    if (wanted == "braille") return;
    const std::optional<winsize> size = terminal_size();
    if (wanted == "sixel" && size && size->ws_xpixel > 0 && size->ws_ypixel > 0) {
        sixel_ = true;  // nothing to ask: take_resize has the cells' size
        putp("\x1b[?8452h");
        return;
    }
    // The text area's size in pixels and whether sixel images are drawn. Keys typed
    // meanwhile are kept for the program.
    const auto answers = ask_terminal(STDIN_FILENO, STDOUT_FILENO, std::chrono::milliseconds(400));
    if (!answers) return;
    if (answers->sixel) sixel_ = *answers->sixel;
    const int w = answers->text_width_px, h = answers->text_height_px;
    const int lines = size ? size->ws_row : LINES, cols = size ? size->ws_col : COLS;
    if (w > 0 && h > 0 && lines > 0 && cols > 0 && w >= cols && h >= lines) {
        cell_px_w_ = w / cols;
        cell_px_h_ = h / lines;
    }
    if (!answers->typed.empty()) {
        decoder_.feed(answers->typed);
        last_byte_time_ = SteadyClock::now();
    }
    if (wanted == "sixel") sixel_ = true;
    // The cursor stays beside an image instead of below it, so that a picture at the
    // foot of the terminal never scrolls it.
    if (sixel_) putp("\x1b[?8452h");
}

void TerminalDisplay::draw_sixel(const Video& video) {
    const std::string out = sixel_picture_.update(video, rows_.first, picture_end_row(), cell_px_w_, cell_px_h_);
    std::fflush(stdout);
    for (std::size_t sent = 0; sent < out.size();) {
        const ssize_t n = write(STDOUT_FILENO, out.data() + sent, out.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the terminal is gone: the next read says so
        sent += static_cast<std::size_t>(n);
    }
}

void TerminalDisplay::present(const Video& video) {
    if (restore_record.resized) {
        restore_record.resized = 0;
        char drained[64];
        while (read(restore_record.resize_pipe[0], drained, sizeof drained) > 0) {
        }
        take_resize();
    }
    if (too_small_) return;

    const bool screen_changed =
        !drawn_ || video.generation() != drawn_generation_ || video.mode() != drawn_mode_;
    const bool cursor_changed = video.cursor_row() != drawn_cursor_row_ ||
                                video.cursor_col() != drawn_cursor_col_ || cursor_look(video) != drawn_look_;
    if (!screen_changed && !cursor_changed) return;

    const bool picture = sixel_ && video.is_graphics();
    if (screen_changed) {
        build_cells(video, next_);
        // A 24-line terminal follows the last row while it holds anything.
        rows_ = shown_rows(LINES, std::span<const TermCell>(&next_[(screen_rows - 1) * screen_cols], screen_cols));
        // The cells stay blank under the picture, which never takes the terminal's
        // last line: an image there scrolls the terminal (the cursor goes below it),
        // so a screen as tall as the terminal has its last row as cells.
        if (picture)
            std::fill(next_.begin() + rows_.first * screen_cols, next_.begin() + picture_end_row() * screen_cols,
                      TermCell{U' ', 0, 0});
        if (picture != picture_shown_) {
            // From a picture to cells or back: the terminal is cleared and drawn again.
            clearok(curscr, TRUE);
            shadow_valid_ = false;
            sixel_picture_.forget();
            picture_shown_ = picture;
        }
        if (rows_.first != drawn_first_row_) shadow_valid_ = false;
        for (int row = rows_.first; row < rows_.first + rows_.count; ++row)
            for (int col = 0; col < screen_cols; ++col) {
                const auto i = static_cast<std::size_t>(row * screen_cols + col);
                if (shadow_valid_ && shadow_[i] == next_[i]) continue;
                put_cell(row - rows_.first, col, next_[i]);
                shadow_[i] = next_[i];
            }
        if (rows_.first > 0) {
            const wchar_t mark[2] = {static_cast<wchar_t>(hidden_row_mark), L'\0'};
            cchar_t cc;
            setcchar(&cc, mark, A_REVERSE, 0, nullptr);
            mvwadd_wch(stdscr, 0, screen_cols - 1, &cc);
        }
        drawn_first_row_ = rows_.first;
        shadow_valid_ = true;
        drawn_ = true;
        drawn_generation_ = video.generation();
        drawn_mode_ = video.mode();
    }
    place_cursor(video);
    wrefresh(stdscr);
    if (picture && screen_changed) draw_sixel(video);
}

std::optional<InputEvent> TerminalDisplay::next_event(const Video& video, int wait_ms) {
    using std::chrono::ceil;
    using std::chrono::milliseconds;
    if (hung_up_) return InputEvent{InputEvent::Kind::quit, {}};
    const auto deadline = SteadyClock::now() + milliseconds(std::max(wait_ms, 0));
    const auto esc_delay = milliseconds(EscapeDecoder::esc_delay_ms);
    for (;;) {
        while (auto ev = decoder_.take()) {
            // Keys typed while the screen cannot be shown still count, as on a PC
            // whose monitor is off.
            return ev;
        }
        const auto now = SteadyClock::now();
        if (decoder_.pending() && now - last_byte_time_ >= esc_delay) {
            decoder_.flush();
            continue;
        }
        // Block until a byte, a resize, the end of the wait or the end of the Esc delay.
        int timeout_ms = -1;  // a negative wait: until something happens
        if (wait_ms >= 0)
            timeout_ms = std::max(0, static_cast<int>(ceil<milliseconds>(deadline - now).count()));
        if (decoder_.pending()) {
            const int esc_left = std::max(
                0, static_cast<int>(ceil<milliseconds>(last_byte_time_ + esc_delay - now).count()));
            timeout_ms = timeout_ms < 0 ? esc_left : std::min(timeout_ms, esc_left);
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {restore_record.resize_pipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, timeout_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            hung_up_ = true;
            return InputEvent{InputEvent::Kind::quit, {}};
        }
        if (fds[1].revents & POLLIN) {
            present(video);  // takes the resize and redraws
            continue;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char bytes[256];
            const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {  // the terminal is gone
                hung_up_ = true;
                return InputEvent{InputEvent::Kind::quit, {}};
            }
            decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
            last_byte_time_ = SteadyClock::now();
            continue;
        }
        if (wait_ms >= 0 && SteadyClock::now() >= deadline) return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<Display> terminal::open() { return TerminalDisplay::open(); }

}  // namespace pc
