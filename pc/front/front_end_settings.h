// SPDX-License-Identifier: MIT
// PC_DISPLAY and the front ends' own settings checked against the list of front ends.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pc {

// Throws SettingError for a PC_DISPLAY that names no front end, or a front end's
// setting (read from the environment) set to a value it does not take.
void check_front_end_settings(const std::string& display);

// "a", "a or b", "a, b or c".
std::string one_of(std::span<const std::string_view> values);

}  // namespace pc
