// SPDX-License-Identifier: MIT
// DOS file names on a host that tells case apart: one name found in a folder whatever its case.
// A library of its own, so that tarnok-solve opens the save the game opens and links nothing
// else of the machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos_names {

// Equal but for the case of ASCII letters, as DOS compares names.
bool same_dos_name(std::string_view a, std::string_view b);

// Every entry of a folder (".", ".." and hidden ones too), none if it cannot be read.
std::vector<std::string> folder_entries(const std::string& folder);

// The name a file of `folder` has there, found as DOS finds it: the name itself if there is
// one (of any kind), else the first entry in byte order that differs only in case, else the
// name as given (for a file to be made).
std::string host_name(const std::string& name, const std::string& folder = ".");

}  // namespace dos_names
