// SPDX-License-Identifier: MIT
// --help and --version, answered before a program's machine starts (no display needed).
#pragma once

#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "pc/write_whole.h"

namespace pc {

struct ProgramAbout {
    std::string_view name;     // "tarnok"
    std::string_view version;  // "1.0.0"
    std::string_view usage;    // the whole --help text, ending in a newline
};

// When the first argument is --help or --version: the usage, or "NAME VERSION", on
// standard output, and the program's exit status (0, or 2 when that could not be
// written). Otherwise nothing: every other argument, and all but the first, stay the game's.
inline std::optional<int> answer_standard_options(int argc, char** argv, const ProgramAbout& about) {
    if (argc < 2) return std::nullopt;
    const std::string_view first = argv[1];
    std::string text;
    if (first == "--help") {
        text = about.usage;
    } else if (first == "--version") {
        text = std::string(about.name) + " " + std::string(about.version) + "\n";
    } else {
        return std::nullopt;
    }
    if (write_whole(STDOUT_FILENO, text)) return 0;
    const std::string why = std::string(about.name) + ": cannot write to standard output: " + std::strerror(errno) + "\n";
    write_whole(STDERR_FILENO, why);
    return 2;
}

}  // namespace pc
