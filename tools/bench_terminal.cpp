// SPDX-License-Identifier: MIT
// Peak memory of a game in the terminal front end on terminals of ordinary and absurd
// sizes: bench_terminal PROGRAM KEY_SCRIPT [ARGS...] runs the program on a fresh
// pseudo-terminal of each size, with the key script typed, and prints its peak
// resident memory and time. A last run starts at 80 x 25 and is resized to 10,000 x
// 10,000 and back while it waits for keys.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Size {
    unsigned short rows, cols, x_pixels, y_pixels;
    const char* graphics;
};

// Reads what the program shows until it has shown nothing for quiet_ms, or it ends.
void drain(int master, int quiet_ms) {
    char buf[1 << 16];
    for (pollfd fd{master, POLLIN, 0}; poll(&fd, 1, quiet_ms) > 0;) {
        if (read(master, buf, sizeof buf) <= 0) return;
    }
}

struct Result {
    int status = 0;
    long peak_kib = 0;
    double seconds = 0;
};

// Runs argv on a terminal of the given size; keys: the key script (PC_KEYS), or
// nothing for a live run that is resized and then ended with SIGTERM.
Result run(const Size& size, const std::vector<char*>& argv, const char* keys) {
    winsize ws{size.rows, size.cols, size.x_pixels, size.y_pixels};
    const auto start = std::chrono::steady_clock::now();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("PC_DISPLAY", "terminal", 1);
        setenv("PC_TERMINAL_GRAPHICS", size.graphics, 1);
        if (keys != nullptr)
            setenv("PC_KEYS", keys, 1);
        else
            unsetenv("PC_KEYS");
        execv(argv[0], argv.data());
        _exit(127);
    }
    Result r;
    if (pid < 0) return r;
    if (keys == nullptr) {
        drain(master, 300);
        for (const auto& [rows, cols] : {std::pair{10000, 10000}, std::pair{25, 40000}, std::pair{25, 80}}) {
            winsize to{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
            ioctl(master, TIOCSWINSZ, &to);
            drain(master, 300);
            [[maybe_unused]] auto n = write(master, " ", 1);
            drain(master, 300);
        }
        kill(pid, SIGTERM);
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        drain(master, 50);
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid || done < 0) break;
    }
    close(master);
    r.status = status;
    r.peak_kib = usage.ru_maxrss;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

std::string outcome(int status) {
    if (WIFEXITED(status)) return "status " + std::to_string(WEXITSTATUS(status));
    return "signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_terminal PROGRAM KEY_SCRIPT [ARGS...]\n");
        return 2;
    }
    std::vector<char*> program{argv[1]};
    for (int i = 3; i < argc; ++i) program.push_back(argv[i]);
    program.push_back(nullptr);
    const Size sizes[] = {
        {25, 80, 0, 0, "braille"},
        {25, 40000, 0, 0, "braille"},
        {40000, 80, 0, 0, "braille"},
        {10000, 10000, 0, 0, "braille"},
        {26, 80, 640, 364, "sixel"},
        {26, 80, 65535, 65535, "sixel"},
        {10000, 10000, 65535, 65535, "sixel"},
    };
    std::printf("%-34s %-8s %10s %9s  %s\n", "terminal", "graphics", "peak MiB", "seconds", "end");
    auto print = [](const std::string& terminal, const char* graphics, const Result& r) {
        std::printf("%-34s %-8s %10.1f %9.2f  %s\n", terminal.c_str(), graphics, r.peak_kib / 1024.0, r.seconds,
                    outcome(r.status).c_str());
    };
    for (const Size& s : sizes) {
        std::string terminal = std::to_string(s.cols) + " x " + std::to_string(s.rows);
        if (s.x_pixels > 0) terminal += " (" + std::to_string(s.x_pixels) + " x " + std::to_string(s.y_pixels) + " px)";
        print(terminal, s.graphics, run(s, program, argv[2]));
    }
    print("80 x 25, resized", "braille", run({25, 80, 0, 0, "braille"}, program, nullptr));
    return 0;
}
