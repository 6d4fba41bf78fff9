// SPDX-License-Identifier: MIT
// Text written whole to a descriptor: a lost write is told by the result, never by a signal.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "pc/file_size_signal.h"

namespace pc {

// False when any of text was lost (a full disk, a file-size limit, a closed pipe);
// errno then says why.
inline bool write_whole(int fd, std::string_view text) {
    const IgnoreFileSizeSignal no_size_signal;
    const IgnoreSignal no_pipe_signal(SIGPIPE);
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace pc
