// SPDX-License-Identifier: MIT
// The PC_* settings: read from the environment into the machine's options, or refused.
#pragma once

#include <stdexcept>
#include <string>

#include "pc/machine.h"

namespace pc {

// A setting that cannot be followed; run reports it and returns 2.
struct SettingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// PC_ADAPTER, PC_DISPLAY (and the front ends' own settings), PC_KEYS (its script read and
// checked), PC_DUMP, PC_TRACE and PC_TICKS, for a program of this title. Throws
// SettingError for the first that cannot be followed.
MachineOptions read_settings(const std::string& title);

}  // namespace pc
