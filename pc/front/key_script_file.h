// SPDX-License-Identifier: MIT
// The key script PC_KEYS names, read from its file or pipe within a bounded size.
#pragma once

#include <cstddef>
#include <string>

namespace pc {

// The most a key script may hold, from a file or a pipe alike: a file's size is not
// taken on trust (/proc/self/pagemap says 0 and reads on for terabytes), and a pipe
// has none.
inline constexpr std::size_t longest_key_script = std::size_t{256} << 20;

// The text of the key script at path: a file, or a pipe or FIFO with a writer. Nothing
// else is read: a device may never end (/dev/zero), and a FIFO that nobody writes
// would hold the start with nothing said. Throws SettingError.
std::string read_key_script_file(const std::string& path);

}  // namespace pc
