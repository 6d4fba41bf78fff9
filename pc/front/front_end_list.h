// SPDX-License-Identifier: MIT
// The front ends, one row each: the name PC_DISPLAY gives it, the function that opens
// it, its settings with the values each may take, when it is the automatic choice.
#pragma once

#include <span>
#include <string_view>

namespace pc {

// A setting of one front end: its variable and the values it takes (unset, the front
// end's own default).
struct FrontEndSetting {
    std::string_view variable;
    std::span<const std::string_view> values;
};

inline constexpr std::string_view scale_values[] = {"sharp", "nearest"};  // unset: sharp
inline constexpr FrontEndSetting window_settings[] = {{"PC_SCALE", scale_values}};
// Unset, the terminal is asked whether it draws sixel images.
inline constexpr std::string_view terminal_graphics_values[] = {"sixel", "braille"};
inline constexpr FrontEndSetting terminal_settings[] = {{"PC_TERMINAL_GRAPHICS", terminal_graphics_values}};
inline constexpr std::span<const FrontEndSetting> no_settings{};

}  // namespace pc

// FRONT_END(name, open, settings, automatic, refusal), in the order the automatic
// choice tries them. open and automatic are functions of pc/front/front_ends.cpp or
// of the front end's own file (declared in pc/front/front_ends.h). The list is a
// macro so that each reader takes the columns it needs: the programs that link no live
// front end (tests, benchmarks) check the names and the settings without naming the
// functions that open SDL or curses, and only the games' pc_front_ends opens. refusal completes
// "PC_DISPLAY=name: " when the named front end cannot open; a front end that always
// opens has none, and opening it gives no live display: the machine runs headless.
#define PC_FRONT_ENDS(FRONT_END)                                                                            \
    FRONT_END("window", open_window, window_settings, in_graphical_session, "no window can be opened here") \
    FRONT_END("terminal", open_terminal, terminal_settings, on_terminal,                                    \
              "standard input and output must be a terminal")                                               \
    FRONT_END("headless", open_headless, no_settings, with_key_script, "")
