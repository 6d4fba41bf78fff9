// SPDX-License-Identifier: MIT
// Helpers for the tests of tarnok.sav: a file's bytes, the side files saves leave
// beside it, and a test body run in a child process of its own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace peg::testing {

using Bytes = std::vector<std::uint8_t>;

// Empty for a file that is not there.
inline Bytes file_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names in the current folder that look like a save's side file, ".tarnok.sav."
// and more, in any case, sorted.
inline std::vector<std::string> side_files() {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.rfind(".tarnok.sav.", 0) == 0) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// What a child process came to.
enum class ChildEnd { passed, failed, not_possible_here, killed };

// Runs body in a child process, which ends it with SIGALRM should it wait for
// longer than watchdog_seconds: a hang fails the test rather than stopping the
// suite. body returns whether it passed and says why not on standard error;
// setup returns false where the case cannot be made on this machine.
inline ChildEnd in_child(const std::function<bool()>& setup, const std::function<bool()>& body,
                         unsigned watchdog_seconds = 20) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(watchdog_seconds);
        if (!setup()) _exit(77);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0) return ChildEnd::failed;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return ChildEnd::failed;
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "the child process died of signal %d\n", WTERMSIG(status));
        return ChildEnd::killed;
    }
    const int code = WEXITSTATUS(status);
    return code == 0 ? ChildEnd::passed : code == 77 ? ChildEnd::not_possible_here : ChildEnd::failed;
}

// Collects a child's checks: each one that fails is said on standard error.
struct ChildChecks {
    bool ok = true;
    void operator()(bool cond, const char* what) {
        if (!cond) std::fprintf(stderr, "%s\n", what);
        ok = ok && cond;
    }
};

}  // namespace peg::testing
