// SPDX-License-Identifier: MIT
// What a terminal says of itself when asked at start: the size of its text area in
// pixels (XTWINOPS) and whether it draws sixel images (its device attributes).
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace pc {

struct TerminalAnswers {
    std::optional<bool> sixel;                  // none: the attributes never came
    int text_width_px = 0, text_height_px = 0;  // 0: not said
    std::string typed;                          // the other bytes: keys typed meanwhile
};

// The answers taken out of the bytes the terminal sent; what is left was typed.
TerminalAnswers read_answers(std::string bytes);

// Asks on out_fd and reads in_fd until the attributes come (a terminal answers in
// order, so they come last) or wait is over. Nothing when the question cannot be sent.
std::optional<TerminalAnswers> ask_terminal(int in_fd, int out_fd, std::chrono::milliseconds wait);

}  // namespace pc
