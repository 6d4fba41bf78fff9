// SPDX-License-Identifier: MIT
// Reading the key script's file or pipe in bounded chunks.
#include "pc/front/key_script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "pc/settings.h"
#include "pc/quoted.h"

namespace pc {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string read_key_script_file(const std::string& path) {
    const std::string setting = "PC_KEYS=" + quoted_text::for_terminal(path);
    const std::string cannot = "cannot read the key script " + setting;
    const std::string too_long =
        setting + ": a key script may be at most " + std::to_string(longest_key_script >> 20) + " MiB";
    // Looked at before it is opened, as opening some devices does something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw SettingError{cannot + ": " + std::strerror(errno)};
    // A folder opens like a file but reads as nothing: it would pass for an empty script.
    if (S_ISDIR(st.st_mode)) throw SettingError{cannot + ": it is a folder"};
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        throw SettingError{cannot + ": it is neither a file nor a pipe"};
    }
    // Opened without waiting: a FIFO opens at once, writer or not.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) throw SettingError{cannot + ": " + std::strerror(errno)};
    const bool piped = S_ISFIFO(st.st_mode);
    if (!S_ISREG(st.st_mode) && !piped) throw SettingError{cannot + ": it is neither a file nor a pipe"};
    if (!piped && static_cast<std::uint64_t>(st.st_size) > longest_key_script) throw SettingError{too_long};
    std::string text;
    char chunk[1 << 16];
    if (piped) {
        // With no writer a pipe reads as its end at once; with one, it waits for data.
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n == 0) throw SettingError{cannot + ": the pipe has no writer"};
        if (n < 0 && errno != EAGAIN && errno != EINTR) throw SettingError{cannot + ": " + std::strerror(errno)};
        if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    }
    try {
        // The size a file claims sizes the text at first, never bounds the reading.
        if (!piped && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
        for (;;) {
            const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw SettingError{cannot + ": " + std::strerror(errno)};
            if (n == 0) break;
            if (text.size() + static_cast<std::size_t>(n) > longest_key_script) throw SettingError{too_long};
            text.append(chunk, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        const std::string size = piped ? "more than " + std::to_string(text.size()) : std::to_string(st.st_size);
        throw SettingError{setting + ": out of memory for the key script (" + size + " bytes)"};
    }
    return text;
}

}  // namespace pc
