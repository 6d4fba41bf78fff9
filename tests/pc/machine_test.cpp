// SPDX-License-Identifier: MIT
// Whole headless runs through pc::run: scripts, dumps, the virtual clock, settings.
#include "pc/run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/render.h"
#include "tests/support/case_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/own_folder.h"

namespace pc {
namespace {

// Runs a "program" under pc::run with the given PC_* settings. The cases of this
// suite run in parallel in one folder, so each one works in a folder of its own.
class RunTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* v : {"PC_KEYS", "PC_DUMP", "PC_TRACE", "PC_TICKS", "PC_ADAPTER", "PC_DISPLAY", "PC_SCALE",
                              "PC_TERMINAL_GRAPHICS"})
            unsetenv(v);
    }
    support::OwnFolder folder_{support::case_folder("run")};
    void script(const std::string& text) {
        std::ofstream("keys.txt") << text;
        setenv("PC_KEYS", "keys.txt", 1);
    }
    int run(const std::function<void(Machine&)>& body) {
        setenv("PC_DISPLAY", "headless", 1);
        char name[] = "prog";
        char* argv[] = {name, nullptr};
        return pc::run(1, argv, "prog", [&](Machine& m, const std::vector<std::string>&) { body(m); });
    }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(RunTest, KeysArriveInOrderAndTwoCodeKeysComeInTwoReads) {
    script("a<up><ret>");
    std::vector<int> codes;
    const int status = run([&](Machine& m) {
        for (;;) codes.push_back(m.read_code());
    });
    EXPECT_EQ(status, 3) << "a script that runs out ends the program with 3";
    EXPECT_EQ(codes, (std::vector<int>{'a', 0, 72, 13}));
}

TEST_F(RunTest, ProgramStatusAndNoKeysWhenHeadlessWithoutScript) {
    EXPECT_EQ(run([](Machine& m) { m.exit(7); }), 7);
    EXPECT_EQ(run([](Machine&) {}), 0);
    EXPECT_EQ(run([](Machine& m) { m.read_key(); }), 3);
}

TEST_F(RunTest, VirtualClockMovesOnReadsAndEmptyTests) {
    setenv("PC_TICKS", "1000", 1);
    script("<wait:3>x");
    std::vector<std::uint32_t> seen;
    std::vector<bool> tests;
    run([&](Machine& m) {
        seen.push_back(m.ticks());  // 1000, then 1001
        seen.push_back(m.ticks());
        // The wait passes in one empty test that moves the clock its three ticks; then x.
        for (int i = 0; i < 2; ++i) tests.push_back(m.key_waiting());
        seen.push_back(m.ticks());
        EXPECT_EQ(m.read_code(), 'x');
        m.exit(0);
    });
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1000, 1001, 1005}));
    EXPECT_EQ(tests, (std::vector<bool>{false, true}));

    // A waiting read sits through the empty tests at once, a tick each.
    script("<wait:40>y");
    run([](Machine& m) {
        EXPECT_EQ(m.read_code(), 'y');
        EXPECT_EQ(m.ticks(), 1040u);
        m.exit(0);
    });
}

// A wait costs one empty test however long it is: a thousand of the longest waits
// come to a thousand tests, the clock skipped ahead past midnight and on.
TEST_F(RunTest, TheLongestWaitsCostNoMoreThanShortOnes) {
    setenv("PC_TICKS", "0", 1);
    std::string keys;
    for (int i = 0; i < 1000; ++i) keys += "<wait:1000000000>";
    script(keys + "z");
    long empty_tests = 0;
    std::uint32_t at_z = 0;
    run([&](Machine& m) {
        while (!m.key_waiting()) {
            if (++empty_tests > 100000) m.exit(9);  // polled through, as each tick had its test
        }
        at_z = m.ticks();
        m.exit(0);
    });
    EXPECT_EQ(empty_tests, 1000);
    EXPECT_EQ(at_z, static_cast<std::uint32_t>(1000ull * 1000000000ull % ticks_per_day));
}

TEST_F(RunTest, CtrlBreakSetsTheFlagAndWakesAWaitingRead) {
    script("<ctrl-break>q");
    bool broke = false;
    std::vector<int> codes;
    run([&](Machine& m) {
        codes.push_back(m.read_code());
        codes.push_back(m.read_code());
        broke = m.take_break();
        EXPECT_FALSE(m.take_break());
        codes.push_back(m.read_code());
    });
    EXPECT_TRUE(broke);
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 'q'}));
}

TEST_F(RunTest, DumpsAreNumberedAndTheLastOneWrittenAtTheEnd) {
    script("a<dump>b<dump>");
    setenv("PC_DUMP", "shot", 1);
    const int status = run([](Machine& m) {
        for (int i = 0;; ++i) {
            m.read_code();
            m.video.set_cursor(0, i);
            m.video.write_char(static_cast<std::uint8_t>('0' + i), 0x1E);
        }
    });
    EXPECT_EQ(status, 3);
    const auto d1 = lines_of(slurp("shot-1.txt"));
    const auto d2 = lines_of(slurp("shot-2.txt"));
    const auto last = lines_of(slurp("shot.txt"));
    ASSERT_EQ(d1.size(), 51u);
    EXPECT_EQ(d1[0], "mode 3");
    EXPECT_EQ(d1[1].substr(0, 2), "0 ");
    EXPECT_EQ(d2[1].substr(0, 3), "01 ");
    EXPECT_EQ(last, d2);
    EXPECT_EQ(d1[26].substr(0, 4), "1e07");
}

TEST_F(RunTest, TextDumpShowsCodePage437AsUtf8) {
    Video v;
    const std::uint8_t chars[] = {0, 25, 219, 'A', 176};
    for (int i = 0; i < 5; ++i) {
        v.set_cursor(3, i);
        v.write_char(chars[i], 0x1F);
    }
    const auto lines = lines_of(text_dump(v));
    EXPECT_EQ(lines[4].substr(0, 11), " ↓█A░");
    EXPECT_EQ(lines[26 + 3].substr(0, 10), "1f1f1f1f1f");
}

// Reads a PNG back as RGB.
RgbImage read_png(const std::string& path) {
    RgbImage img;
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&p, path.c_str())) return img;
    p.format = PNG_FORMAT_RGB;
    img.width = static_cast<int>(p.width);
    img.height = static_cast<int>(p.height);
    img.rgb.resize(PNG_IMAGE_SIZE(p));
    png_image_finish_read(&p, nullptr, img.rgb.data(), 0, nullptr);
    return img;
}

TEST_F(RunTest, PngDumpUsesThePalette) {
    setenv("PC_DUMP", "gfx", 1);
    run([](Machine& m) {
        m.video.set_mode(16);
        m.video.set_pixel(0, 0, 6);
        m.video.set_pixel(639, 349, 14);
        m.video.set_palette_register(2, 36);  // 100100: red at 1/3 + 2/3
        m.video.set_pixel(5, 5, 2);
    });
    const RgbImage img = read_png("gfx.png");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 350);
    EXPECT_EQ(img.at(0, 0), (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(img.at(639, 349), (Rgb{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(img.at(5, 5), (Rgb{0xFF, 0x00, 0x00}));
    EXPECT_EQ(img.at(1, 1), (Rgb{0, 0, 0}));
}

TEST_F(RunTest, TextModePngIs640By350WithBrightBackgrounds) {
    setenv("PC_DUMP", "txt", 1);
    run([](Machine& m) {
        m.video.set_cursor(0, 0);
        m.video.write_char(' ', 0xC0);  // bit 7: bright background, not blinking
    });
    const RgbImage img = read_png("txt.png");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 350);
    EXPECT_EQ(img.at(3, 3), (Rgb{0xFF, 0x55, 0x55}));
}

TEST_F(RunTest, BadSettingsStopWithStatus2BeforeTheProgramStarts) {
    bool started = false;
    auto program = [&started](Machine&) { started = true; };
    setenv("PC_ADAPTER", "hercules", 1);
    EXPECT_EQ(run(program), 2);
    // A setting's bytes reach the message as \xNN, never as a terminal's controls.
    setenv("PC_ADAPTER", "\x1b]0;TITLE\x07\x1b[2J", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(program), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog: unknown PC_ADAPTER '\\x1b]0;TITLE\\x07\\x1b[2J' (use vga, ega, cga or mono)\n");
    unsetenv("PC_ADAPTER");
    setenv("PC_SCALE", "blurry", 1);
    EXPECT_EQ(run(program), 2);
    unsetenv("PC_SCALE");
    setenv("PC_TERMINAL_GRAPHICS", "kitty", 1);
    EXPECT_EQ(run(program), 2);
    unsetenv("PC_TERMINAL_GRAPHICS");
    setenv("PC_DISPLAY", "braille", 1);
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(pc::run(1, argv, "prog", [&](Machine& m, const std::vector<std::string>&) { program(m); }), 2);
    script("ab\n c<bogus>");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(program), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2, column 3"), std::string::npos);
    setenv("PC_KEYS", "no-such-file", 1);
    EXPECT_EQ(run(program), 2);
    setenv("PC_KEYS", ".", 1);
    EXPECT_EQ(run(program), 2) << "a folder is not an empty key script";
    unsetenv("PC_KEYS");
    setenv("PC_TICKS", "-5", 1);
    EXPECT_EQ(run(program), 2);
    EXPECT_FALSE(started);
    unsetenv("PC_TICKS");
    setenv("PC_DUMP", "no-such-dir/x", 1);
    EXPECT_EQ(run([](Machine&) {}), 2);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_address_sanitizer = true;
#elif defined(__has_feature)
constexpr bool under_address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool under_address_sanitizer = false;
#endif

// Runs body in a child process allowed only extra_bytes of address space beyond
// what it holds at the start; its exit status, and its standard error in *err.
int in_limited_child(std::size_t extra_bytes, const std::function<int()>& body, std::string* err) {
    const std::string err_file = "child-stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        std::size_t size_kib = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmSize:", 0) == 0) size_kib = std::stoul(line.substr(7));
        }
        const rlimit limit{size_kib * 1024 + extra_bytes, size_kib * 1024 + extra_bytes};
        if (size_kib == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(99);
        if (!freopen(err_file.c_str(), "w", stderr)) _exit(98);
        try {
            _exit(body());
        } catch (...) {
            std::abort();  // as an exception that leaves main would end a program
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    *err = slurp(err_file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A long script costs about its own size in memory, not many times that; a
// script that still does not fit ends the program with a message, not an abort.
TEST_F(RunTest, KeyScriptsWithinLittleMemory) {
    if (under_address_sanitizer) GTEST_SKIP() << "the sanitizer's own reservations need more address space";
    constexpr std::size_t mib = 1 << 20;
    auto read_every_key = [this] {
        return run([](Machine& m) {
            for (;;) m.read_key();
        });
    };
    std::string err;
    {
        std::ofstream("keys.txt") << std::string(16 * mib, ' ');
    }
    setenv("PC_KEYS", "keys.txt", 1);
    EXPECT_EQ(in_limited_child(64 * mib, read_every_key, &err), 3) << "16 MiB of spaces in 64 MiB: " << err;

    std::filesystem::resize_file("keys.txt", 200 * mib);  // code-0 keys, sparse on disk
    EXPECT_EQ(in_limited_child(64 * mib, read_every_key, &err), 2);
    EXPECT_NE(err.find("out of memory"), std::string::npos) << err;
    EXPECT_NE(err.find("keys.txt"), std::string::npos) << err;
    std::filesystem::remove("keys.txt");
}

// The names in the folder that start with prefix.
std::vector<std::string> names_starting(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file-size limit, as a full disk, cuts a write short: the file is not put in place.
TEST_F(RunTest, AFileSizeLimitCutsAWriteShort) {
    run([](Machine& m) {
        Dos& dos = m.dos;
        std::filesystem::remove("full.bin");
        const support::FileSizeLimit full_disk(5);
        const int h = dos.create("full.bin");
        const std::uint8_t bytes[4] = {1, 2, 3, 4};
        EXPECT_EQ(dos.write(h, bytes), 4);
        EXPECT_EQ(dos.write(h, bytes), -1) << "only one byte of the second write fits";
        EXPECT_FALSE(dos.close(h)) << "a file cut short is not put in place";
        EXPECT_EQ(dos.open_read("full.bin"), -1);
        EXPECT_EQ(names_starting(".full.bin"), std::vector<std::string>{}) << "its side file is gone";
    });
}

TEST_F(RunTest, StandardOutputIsWrittenAtTheEnd) {
    testing::internal::CaptureStdout();
    run([](Machine& m) { m.dos.write_stdout("hello"); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello");

    setenv("PC_DUMP", "no-such-dir/x", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run([](Machine& m) { m.dos.write_stdout("kept"); }), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "kept") << "a failed dump loses no output";
}

// What the program says and cannot be written is a failure, never a success: a
// full disk or a closed pipe on standard output or error gives status 2, and the
// pipe's signal does not end the program. Each case runs in a child, whose
// standard streams it may point anywhere.
TEST_F(RunTest, ALostMessageIsAFailure) {
    enum class To { full_disk, closed_pipe };
    struct Case {
        const char* what;
        int stream;  // the one that cannot be written
        To to;
        std::string said;  // on standard output
        const char* adapter;
        int status;
    };
    const Case cases[] = {
        {"output to a full disk", 1, To::full_disk, "Sorry", "vga", 2},
        {"output to a closed pipe", 1, To::closed_pipe, "Sorry", "vga", 2},
        {"no output to a full disk", 1, To::full_disk, "", "vga", 0},
        {"a bad setting's message to a full disk", 2, To::full_disk, "", "hercules", 2},
        {"a bad setting's message to a closed pipe", 2, To::closed_pipe, "", "hercules", 2},
    };
    for (const Case& c : cases) {
        setenv("PC_ADAPTER", c.adapter, 1);
        int lost[2];
        ASSERT_EQ(pipe(lost), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int full = open("/dev/full", O_WRONLY);
            if (full < 0) _exit(90);
            close(lost[0]);  // no reader
            dup2(c.to == To::full_disk ? full : lost[1], c.stream);
            _exit(run([&](Machine& m) { m.dos.write_stdout(c.said); }));
        }
        close(lost[0]);
        close(lost[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what;
    }
}

// PC_KEYS names a file or a pipe: nothing else is read, and a FIFO nobody
// writes is refused at once. Each case runs in a child that a hang ends.
TEST_F(RunTest, AKeyScriptIsReadOnlyFromAFileOrAPipe) {
    std::filesystem::remove("no-writer");
    ASSERT_EQ(mkfifo("no-writer", 0600), 0);
    int piped[2];
    ASSERT_EQ(pipe(piped), 0);
    const std::string script = "ab";
    ASSERT_EQ(write(piped[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    close(piped[1]);
    std::ofstream("large-keys") << "x";
    std::filesystem::resize_file("large-keys", std::uintmax_t{1} << 40);  // sparse on disk
    const struct {
        const char* what;
        std::string keys;
        int status;
        const char* said;
    } cases[] = {
        {"an endless device", "/dev/zero", 2, "neither a file nor a pipe"},
        {"a FIFO with no writer", "no-writer", 2, "no writer"},
        // A file whose size reads 0 and that reads on for terabytes: read to the cap.
        {"a file that says it is empty and never ends", "/proc/self/pagemap", 2, "at most 256 MiB"},
        {"a file larger than the cap", "large-keys", 2, "at most 256 MiB"},
        {"a pipe holding a script", "/dev/fd/" + std::to_string(piped[0]), 0, ""},
    };
    for (const auto& c : cases) {
        setenv("PC_KEYS", c.keys.c_str(), 1);
        testing::internal::CaptureStderr();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            std::string typed;
            const int status = run([&](Machine& m) {
                for (int k = 0; k < 2; ++k) typed += static_cast<char>(m.read_key().code);
            });
            _exit(status == 0 && typed != script ? 91 : status);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << WTERMSIG(status) << " (a hang?)";
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what;
        EXPECT_NE(err.find(c.said), std::string::npos) << c.what << ": " << err;
    }
    close(piped[0]);
    std::filesystem::remove("large-keys");
}

// A dump cut off by a file-size limit is reported like any other failed dump,
// not ended by the signal the limit sends. The limit is set in a child, whose
// standard error goes to a pipe: a limit does not apply to pipes.
// A dump cut off by a file-size limit (a full disk) is written not at all: no empty or
// half file and no side file is left, and the older dump of that name stays whole.
TEST_F(RunTest, AFileSizeLimitGivesADumpErrorNotASignal) {
    script("<dump>");
    setenv("PC_DUMP", "shot", 1);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{600}}) {
        for (const std::string& n : names_starting(".shot")) std::filesystem::remove(n);
        std::ofstream("shot-1.txt") << "older dump";
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(err[1], 2);
            const rlimit small{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(90);
            _exit(run([](Machine& m) { m.read_key(); }));
        }
        close(err[1]);
        std::string message;
        char buffer[256];
        for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, static_cast<std::size_t>(n));
        close(err[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << limit << " bytes: ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 2) << limit << " bytes";
        EXPECT_NE(message.find("cannot write the screen dump shot-1.txt"), std::string::npos) << message;
        EXPECT_EQ(slurp("shot-1.txt"), "older dump") << limit << " bytes";
        EXPECT_EQ(names_starting(".shot"), std::vector<std::string>{}) << limit << " bytes: a side file is left";
    }
}

// Dumps and the trace never write through a link planted in their place (another
// user's, in a shared folder): the link is replaced by the file, its target untouched.
TEST_F(RunTest, DumpsAndTracesReplaceALinkAndNeverWriteThroughIt) {
    std::ofstream("victim") << "not yours";
    for (const char* name : {"shot-1.txt", "shot-1.png", "shot.txt", "shot.png", "run.trace"}) {
        std::filesystem::remove(name);
        std::filesystem::create_symlink("victim", name);
    }
    script("<dump>");
    setenv("PC_DUMP", "shot", 1);
    setenv("PC_TRACE", "run.trace", 1);
    EXPECT_EQ(run([](Machine& m) {
                  m.video.write_text(0, 0, "dumped", 7);
                  m.read_key();
              }),
              3);
    unsetenv("PC_TRACE");
    EXPECT_EQ(slurp("victim"), "not yours");
    for (const char* name : {"shot-1.txt", "shot-1.png", "shot.txt", "shot.png", "run.trace"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name))) << name;
    }
    EXPECT_NE(slurp("shot-1.txt").find("dumped"), std::string::npos);
    EXPECT_NE(slurp("run.trace").find("\"dumped\""), std::string::npos);
}

TEST_F(RunTest, FilesInTheCurrentDirectory) {
    run([](Machine& m) {
        Dos& dos = m.dos;
        for (const std::string& n : names_starting("")) std::filesystem::remove_all(n);
        const int h = dos.create("file.bin");
        ASSERT_GE(h, 0);
        const std::uint8_t bytes[] = {1, 2, 3};
        EXPECT_EQ(dos.write(h, bytes), 3);
        EXPECT_EQ(dos.open_read("file.bin"), -1) << "a file being made is not there before its close";
        EXPECT_TRUE(dos.close(h));
        EXPECT_FALSE(dos.close(h));
        const int r = dos.open_read("file.bin");
        std::uint8_t back[8] = {};
        EXPECT_EQ(dos.read(r, back), 3);
        EXPECT_EQ(back[2], 3);
        EXPECT_TRUE(dos.close(r));
        EXPECT_EQ(dos.open_read("missing.bin"), -1);
        EXPECT_EQ(dos.read(-1, back), -1);

        // Any case finds the file, and a create replaces it rather than making a second.
        const int upper = dos.open_read("FILE.Bin");
        EXPECT_EQ(dos.read(upper, back), 3);
        EXPECT_TRUE(dos.close(upper));
        const int again = dos.create("File.BIN");
        EXPECT_EQ(dos.write(again, std::span(bytes).first(1)), 1);
        EXPECT_TRUE(dos.close(again));
        EXPECT_EQ(names_starting(""), std::vector<std::string>{"file.bin"});
        EXPECT_EQ(std::filesystem::file_size("file.bin"), 1u);

        // Handles run out after eight open files; a create then leaves nothing.
        std::vector<int> open;
        for (int i = 0; i < 8; ++i) open.push_back(dos.open_read("file.bin"));
        EXPECT_EQ(std::count(open.begin(), open.end(), -1), 0);
        EXPECT_EQ(dos.create("more.bin"), -1);
        for (int r : open) dos.close(r);
        EXPECT_EQ(names_starting(""), std::vector<std::string>{"file.bin"});
    });
}

}  // namespace
}  // namespace pc
