// SPDX-License-Identifier: MIT
// The terminal front end on a pseudo-terminal: it opens only on a terminal, reads
// keys from it and always gives the terminal back as it found it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/front/front_ends.h"
#include "tests/pc/sixel_decoder.h"

namespace pc {
namespace {

// How a child's pseudo-terminal and screen are set up.
struct ChildSetup {
    unsigned short rows = 25, cols = 80;
    unsigned short x_pixels = 0, y_pixels = 0;  // the text area in pixels, 0: not told
    const char* graphics = "braille";           // PC_TERMINAL_GRAPHICS; nullptr: ask the terminal
    std::function<void(Video&)> draw;           // the first screen; empty: "AAA" in the top row
    std::function<void(Video&)> on_event;       // changes the screen after each event
    rlim_t address_space = RLIM_INFINITY;       // the child's limit (not under AddressSanitizer)
    const char* term = "xterm-256color";
    bool chosen = false;  // opened by the automatic choice (PC_DISPLAY unset, no window), not by name
};

// A child process whose standard input and output are a fresh pseudo-terminal.
// It opens the terminal display, shows a screen, says "ready" on its report pipe and
// then reports each input event it gets, one line each, until it has got `events`.
struct PtyChild {
    pid_t pid = -1;
    int master = -1;
    int report = -1;  // read end of the child's report pipe
    std::string screen_output;

    explicit PtyChild(int events, const ChildSetup& setup = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        winsize ws{};
        ws.ws_row = setup.rows;
        ws.ws_col = setup.cols;
        ws.ws_xpixel = setup.x_pixels;
        ws.ws_ypixel = setup.y_pixels;
        pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid == 0) {
            close(fds[0]);
            setenv("TERM", setup.term, 1);
#ifndef __SANITIZE_ADDRESS__
            const rlimit limit{setup.address_space, setup.address_space};
            setrlimit(RLIMIT_AS, &limit);
#endif
            if (setup.graphics != nullptr) setenv("PC_TERMINAL_GRAPHICS", setup.graphics, 1);
            else unsetenv("PC_TERMINAL_GRAPHICS");
            int status = 0;
            {
                std::unique_ptr<Display> display;
                try {
                    if (setup.chosen) {
                        unsetenv("DISPLAY");
                        unsetenv("WAYLAND_DISPLAY");
                        MachineOptions automatic;
                        automatic.display = "";
                        display = open_display(automatic);
                    } else {
                        display = make_terminal_display();
                    }
                } catch (const SettingError& e) {
                    // Why it cannot open, on the report pipe.
                    [[maybe_unused]] auto n = write(fds[1], e.what(), std::strlen(e.what()));
                    _exit(12);
                }
                if (!display) _exit(10);
                Video video;
                if (setup.draw) {
                    setup.draw(video);
                } else {
                    video.set_cursor(0, 0);
                    video.write_char('A', 0x1E, 3);
                }
                display->present(video);
                [[maybe_unused]] auto n = write(fds[1], "ready\n", 6);
                for (int got = 0; got < events;) {
                    auto ev = display->next_event(video, 5000);
                    if (!ev) {
                        status = 11;  // nothing came for five seconds
                        break;
                    }
                    if (setup.on_event) {
                        setup.on_event(video);
                        display->present(video);
                    }
                    std::string line = ev->kind == InputEvent::Kind::ctrl_break ? "break"
                                       : ev->kind == InputEvent::Kind::quit    ? "quit"
                                       : ev->key.two_code() ? "x:" + std::to_string(ev->key.scan)
                                                            : "k:" + std::to_string(ev->key.code);
                    line += '\n';
                    n = write(fds[1], line.data(), line.size());
                    ++got;
                }
            }
            _exit(status);
        }
        close(fds[1]);
        report = fds[0];
    }

    ~PtyChild() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) close(master);
        if (report >= 0) close(report);
    }

    // Reads report lines until `want` of them came, draining the screen output meanwhile
    // so that the child never blocks on a full terminal.
    std::string read_report(int want) {
        std::string got;
        int lines = 0;
        while (lines < want) {
            pollfd fds[2] = {{report, POLLIN, 0}, {master, POLLIN, 0}};
            if (poll(fds, 2, 10000) <= 0) break;
            char buf[4096];
            if (fds[1].revents & POLLIN) {
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) screen_output.append(buf, static_cast<std::size_t>(n));
            }
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = read(report, buf, 1);
                if (n <= 0) break;
                got += buf[0];
                if (buf[0] == '\n') ++lines;
            }
        }
        return got;
    }

    // Reads the screen output until it holds text (true) or ten seconds pass.
    bool wait_for_output(const std::string& text) {
        for (int i = 0; i < 100 && screen_output.find(text) == std::string::npos; ++i) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, 100) > 0) {
                char buf[4096];
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) screen_output.append(buf, static_cast<std::size_t>(n));
            }
        }
        return screen_output.find(text) != std::string::npos;
    }

    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Waits for the child, still draining its output; returns its wait status.
    int finish() {
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, 100) > 0) {
                char buf[4096];
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) screen_output.append(buf, static_cast<std::size_t>(n));
            }
        }
        pid = -1;
        // What it wrote last is still waiting in the terminal.
        for (pollfd fd{master, POLLIN, 0}; poll(&fd, 1, 0) > 0;) {
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            screen_output.append(buf, static_cast<std::size_t>(n));
        }
        return status;
    }

    bool terminal_is_cooked() const {
        termios t{};
        return tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
    }
};

TEST(TerminalDisplay, OpensOnlyOnATerminal) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        _exit(make_terminal_display() == nullptr ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a display opened without a terminal";
}

// Started where nothing can show it (no graphical session, no terminal), a game
// with no key script says why and how to play instead of ending at its first key.
TEST(TerminalDisplay, NowhereToShowTheGameIsAnError) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        MachineOptions options;
        options.display = "";
        try {
            open_display(options);
            _exit(1);
        } catch (const SettingError& e) {
            const std::string message = e.what();
            for (const char* part : {"nowhere to show the game", "DISPLAY", "WAYLAND_DISPLAY", "terminal", "PC_KEYS"})
                if (message.find(part) == std::string::npos) _exit(2);
        }
        options.key_script = "x";  // a script to play: headless
        _exit(open_display(options) == nullptr ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: the message does not say why and how, 3: no headless run";
}

TEST(TerminalDisplay, KeysFromTheTerminalAndTheTerminalGivenBack) {
    PtyChild child(4);
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(child.read_report(1), "ready\n");
    EXPECT_NE(child.screen_output.find("AAA"), std::string::npos) << "the screen was not drawn";
    // An arrow key, Ctrl+C, a lone Esc (told apart only by the pause after it), a letter.
    child.type("\x1b[A\x03\x1b");
    const std::string first = child.read_report(3);
    child.type("q");
    EXPECT_EQ(first + child.read_report(1), "x:72\nbreak\nk:27\nk:113\n");
    const int status = child.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(child.terminal_is_cooked()) << "the terminal was left in raw mode";
}

// Every terminal whose description can place the cursor plays, the Linux console
// included, whose description has no size: the size comes from the terminal.
TEST(TerminalDisplay, EveryTerminalThatPlacesTheCursorPlays) {
    struct Case {
        const char* term;
        unsigned short rows, cols;
        bool chosen;
        const char* shown;
    };
    const Case cases[] = {
        {"linux", 25, 80, false, "AAA"},
        {"linux", 25, 80, true, "AAA"},
        {"linux", 20, 60, false, "(now 60 by 20)"},
        {"vt100", 25, 80, false, "AAA"},
        {"xterm-mono", 25, 80, false, "AAA"},
        {"screen", 25, 80, true, "AAA"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("TERM=") + c.term + " " + std::to_string(c.rows) + " x " +
                                 std::to_string(c.cols) + (c.chosen ? ", chosen automatically" : "");
        ChildSetup setup;
        setup.term = c.term;
        setup.rows = c.rows;
        setup.cols = c.cols;
        setup.chosen = c.chosen;
        PtyChild child(1, setup);
        ASSERT_GT(child.pid, 0);
        ASSERT_EQ(child.read_report(1), "ready\n") << name;
        EXPECT_TRUE(child.wait_for_output(c.shown)) << name << ": does not show " << c.shown;
        child.type("q");
        EXPECT_EQ(child.read_report(1), "k:113\n") << name;
        const int status = child.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": status " << status;
        EXPECT_TRUE(child.terminal_is_cooked()) << name;
    }
}

// A terminal that cannot show the game says which capability it lacks and what to
// set, by name or chosen automatically, and its name reaches the message quoted.
TEST(TerminalDisplay, ATerminalThatCannotShowTheGameSaysWhy) {
    struct Case {
        const char* term;
        bool chosen;
        const char* said;
    };
    const Case cases[] = {
        {"dumb", false, "TERM=dumb cannot move the cursor to a cell (its description has no cup capability)"},
        {"dumb", true, "nowhere to show the game: TERM=dumb cannot move the cursor"},
        {"no-such-terminal", false, "TERM=no-such-terminal names no terminal that ncurses has a description of"},
        {"x\x1b]0;T\x07", false, "TERM=x\\x1b]0;T\\x07 names no terminal"},
    };
    for (const Case& c : cases) {
        ChildSetup setup;
        setup.term = c.term;
        setup.chosen = c.chosen;
        PtyChild child(1, setup);
        ASSERT_GT(child.pid, 0);
        const std::string said = child.read_report(1);  // the message has no line end: up to the exit
        const int status = child.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 12) << c.term << ": status " << status;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find("set TERM to the terminal's own type"), std::string::npos) << said;
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << "a raw Esc in the message";
        EXPECT_TRUE(child.terminal_is_cooked()) << c.term;
    }
}

TEST(TerminalDisplay, TooSmallATerminalAsksToBeEnlargedAndGoesOnWhenItIs) {
    ChildSetup small;
    small.rows = 20;
    small.cols = 60;
    PtyChild child(2, small);
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(child.read_report(1), "ready\n");
    EXPECT_TRUE(child.wait_for_output("80 columns by 24 lines (now 60 by 20)"));
    EXPECT_EQ(child.screen_output.find("AAA"), std::string::npos) << "drawn on a terminal too small";
    child.type("z");  // typed meanwhile: kept for the program
    EXPECT_EQ(child.read_report(1), "k:122\n");
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &ws), 0);  // the child gets SIGWINCH
    EXPECT_TRUE(child.wait_for_output("AAA")) << "not drawn once the terminal was big enough";
    child.type("y");
    EXPECT_EQ(child.read_report(1), "k:121\n");
    const int status = child.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A test picture of all 16 colours in stripes and steps.
void draw_test_picture(Video& video) {
    video.set_mode(16);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) video.set_pixel(x, y, static_cast<std::uint8_t>((x / 3 + y / 7) % 16));
}

// Where the terminal tells the size of its cells, graphics modes are sixel images of
// the very pixels (here one terminal pixel each), and later frames send only what
// changed.
TEST(TerminalDisplay, GraphicsAsSixelImagesOfThePictureRedrawnWhereItChanged) {
    ChildSetup setup;
    setup.graphics = "sixel";
    setup.rows = 26;       // a line more than the screen: all of it is picture
    setup.x_pixels = 640;  // cells of 8 x 14
    setup.y_pixels = 26 * 14;
    setup.draw = draw_test_picture;
    setup.on_event = [](Video& video) {
        for (int y = 100; y < 110; ++y)
            for (int x = 200; x < 210; ++x) video.set_pixel(x, y, 15);
    };
    PtyChild child(1, setup);
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(child.read_report(1), "ready\n");
    ASSERT_TRUE(child.wait_for_output("\x1b\\\x1b" "8")) << "no sixel image";

    Video want;
    draw_test_picture(want);
    auto expect_canvas = [&want](const testing::SixelCanvas& canvas, const char* when) {
        int wrong = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                if (canvas.at(x, y) != want.pixel(x, y) && ++wrong <= 3)
                    ADD_FAILURE() << when << ": pixel " << x << "," << y << " is " << canvas.at(x, y) << ", not "
                                  << int(want.pixel(x, y));
        for (const auto& [reg, rgb] : canvas.registers) {
            const Rgb c = want.colour_rgb(reg);
            EXPECT_NEAR(rgb.r, c.r * 100 / 255, 1) << when << ": register " << reg;
            EXPECT_NEAR(rgb.b, c.b * 100 / 255, 1) << when << ": register " << reg;
        }
    };
    testing::SixelCanvas canvas(640, 350);
    ASSERT_TRUE(testing::paint_output(child.screen_output, canvas, 8, 14));
    expect_canvas(canvas, "first frame");

    const std::size_t seen = child.screen_output.size();
    child.type("k");
    EXPECT_EQ(child.read_report(1), "k:107\n");
    child.finish();
    for (int y = 100; y < 110; ++y)
        for (int x = 200; x < 210; ++x) want.set_pixel(x, y, 15);
    testing::SixelCanvas changes(640, 350);
    ASSERT_TRUE(testing::paint_output(std::string_view(child.screen_output).substr(seen), changes, 8, 14));
    EXPECT_GT(changes.images, 0) << "the change was not drawn";
    // The 10 x 10 pixels touch 2 x 2 cells: no more than a few cells are sent again.
    EXPECT_LE(changes.painted, 4 * 8 * 14) << "more than the changed cells sent";
    ASSERT_TRUE(testing::paint_output(std::string_view(child.screen_output).substr(seen), canvas, 8, 14));
    expect_canvas(canvas, "after the change");
    EXPECT_TRUE(child.terminal_is_cooked());
}

// Unless told, the front end asks the terminal (device attributes, the size of its
// text area) and draws sixel images only where it offers them; keys typed before the
// answers still reach the program.
TEST(TerminalDisplay, TheTerminalIsAskedWhetherItDrawsSixelImages) {
    struct Case {
        const char* answer;
        bool sixel;
    };
    const Case cases[] = {
        {"\x1b[4;350;640t\x1b[?63;1;2;4;6;9;15;22c", true},
        {"\x1b[?1;2c", false},
    };
    for (const Case& c : cases) {
        ChildSetup setup;
        setup.graphics = nullptr;
        setup.draw = draw_test_picture;
        PtyChild child(1, setup);
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(child.wait_for_output("\x1b[c")) << "no device attributes query";
        child.type(std::string("q") + c.answer);
        ASSERT_EQ(child.read_report(1), "ready\n");
        EXPECT_EQ(child.read_report(1), "k:113\n") << "the key typed before the answer";
        child.finish();
        const bool drawn_as_sixel = child.screen_output.find("\x1bP0;1;0q") != std::string::npos;
        EXPECT_EQ(drawn_as_sixel, c.sixel) << c.answer + 1;
        if (c.sixel) {
            testing::SixelCanvas canvas(640, 350);
            ASSERT_TRUE(testing::paint_output(child.screen_output, canvas, 8, 14));
            EXPECT_EQ(canvas.at(639, 335), (639 / 3 + 335 / 7) % 16) << "cells of 8 x 14 from the text area's size";
            // The terminal's last line is never an image (one there would scroll the
            // terminal): the last row is cells.
            EXPECT_EQ(canvas.at(0, 336), -1);
            EXPECT_EQ(canvas.at(639, 349), -1);
        }
    }
}

// The screen is 80 x 25 cells however large the terminal says it is: the game plays
// on in its top left corner, in what memory a terminal of about that size takes,
// from the start or after a resize.
TEST(TerminalDisplay, AnySizeOfTerminalPlaysOnInTheCorner) {
    struct Case {
        unsigned short rows, cols, x_pixels, y_pixels;
        bool sixel;
        std::vector<std::pair<unsigned short, unsigned short>> resizes;  // rows, cols
    };
    const Case cases[] = {
        {25, 40000, 0, 0, false, {}},
        {40000, 80, 0, 0, false, {}},
        {10000, 10000, 0, 0, false, {}},
        {25, 80, 0, 0, false, {{25, 40000}, {10000, 10000}, {25, 80}}},
        {65535, 65535, 65535, 65535, true, {}},  // cells of 1 x 1 pixels
        {26, 80, 65535, 65535, true, {}},         // cells of 819 x 2520 pixels
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.rows) + " x " + std::to_string(c.cols) +
                                 (c.resizes.empty() ? "" : ", resized") + (c.sixel ? ", sixel" : "");
        ChildSetup setup;
        setup.rows = c.rows;
        setup.cols = c.cols;
        setup.x_pixels = c.x_pixels;
        setup.y_pixels = c.y_pixels;
        setup.address_space = rlim_t{1} << 30;
        if (c.sixel) {
            setup.graphics = "sixel";
            setup.draw = draw_test_picture;
        }
        const std::string drawn = c.sixel ? "\x1bP0;1;0q" : "AAA";
        PtyChild child(1 + static_cast<int>(c.resizes.size()), setup);
        ASSERT_GT(child.pid, 0);
        ASSERT_EQ(child.read_report(1), "ready\n") << name;
        EXPECT_TRUE(child.wait_for_output(drawn)) << name << ": not drawn";
        for (const auto& [rows, cols] : c.resizes) {
            child.screen_output.clear();
            winsize ws{};
            ws.ws_row = rows;
            ws.ws_col = cols;
            ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &ws), 0);
            EXPECT_TRUE(child.wait_for_output(drawn)) << name << ": not drawn again at " << rows << " x " << cols;
            child.type("r");
            EXPECT_EQ(child.read_report(1), "k:114\n") << name;
        }
        child.type("k");
        EXPECT_EQ(child.read_report(1), "k:107\n") << name;
        const int status = child.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": status " << status;
        EXPECT_TRUE(child.terminal_is_cooked()) << name;
    }
}

TEST(TerminalDisplay, TerminalGivenBackWhenKilled) {
    // Each signal that ends a program unless it is caught; the program still ends of it.
    for (int sig : {SIGTERM, SIGSEGV, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                    SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGPOLL, SIGPWR, SIGRTMIN, SIGRTMAX}) {
        PtyChild child(1);
        ASSERT_GT(child.pid, 0);
        ASSERT_EQ(child.read_report(1), "ready\n");
        kill(child.pid, sig);
        const int status = child.finish();
        // Under a sanitizer the fault is reported by its handler, which then exits
        // or, with abort_on_error, aborts.
        const bool by_sanitizer = sig == SIGSEGV && ((WIFEXITED(status) && WEXITSTATUS(status) != 0) ||
                                                     (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT));
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == sig) || by_sanitizer)
            << "signal " << sig << ", status " << status;
        EXPECT_TRUE(child.terminal_is_cooked()) << "raw mode left after signal " << sig;
        EXPECT_NE(child.screen_output.find("\x1b[?1049l"), std::string::npos)
            << "the alternate screen was not left after signal " << sig;
    }
}

}  // namespace
}  // namespace pc
