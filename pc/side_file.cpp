// SPDX-License-Identifier: MIT
// Side files: their names, their making and their rename over the file they replace.
#include "pc/side_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "pc/file_size_signal.h"

namespace pc {

PathParts split_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    // A slash at position 0 is kept as the folder, since substr(0, 0) would give an empty one:
    // "/a" splits into "/" and "a", "d/a" into "d" and "a".
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string side_suffix() {
    static std::atomic<std::uint64_t> serial{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The atomic serial keeps two calls apart even when they read the same clock value in one
    // process.
    std::uint64_t x = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                      (static_cast<std::uint64_t>(::getpid()) << 48) ^ (++serial * 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static constexpr std::string_view chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    // Six base-62 digits, lowest first, so 62^6 or about 5.7e10 names.
    for (int i = 0; i < side_suffix_length; ++i, x /= chars.size()) suffix += chars[x % chars.size()];
    return suffix;
}

std::string side_path(const std::string& path, const std::string& suffix) {
    const PathParts p = split_path(path);
    return p.beside("." + p.name + "." + suffix);
}

void remove_own(const std::string& side, dev_t dev, ino_t ino) {
    struct stat st {};
    if (::lstat(side.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino) ::unlink(side.c_str());
}

int write_and_close(int fd, const std::function<bool(std::FILE*)>& write) {
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    int err = 0;
    // Cleared so that a stale errno is not reported when write fails without setting one; EIO
    // stands in then.
    errno = 0;
    if (!write(file) || std::fflush(file) != 0 || std::ferror(file)) err = errno != 0 ? errno : EIO;
    // Closes even after a failure, as this also frees fd, but the first error is the one kept.
    if (std::fclose(file) != 0 && err == 0) err = errno;
    return err;
}

bool write_file_whole(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    const IgnoreFileSizeSignal no_signal;
    std::string side;
    int fd = -1;
    // Only a taken name is tried again, with a new suffix; after 100 of them errno is still
    // EEXIST.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        side = side_path(path, side_suffix());
        fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // Device and inode are noted while fd is open, for remove_own to compare after a failure.
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(side.c_str());
        errno = err;
        return false;
    }
    int err = write_and_close(fd, write);
    // Both names share a folder, so the rename stays on one file system and replaces path in one
    // step.
    if (err == 0 && ::rename(side.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        remove_own(side, made.st_dev, made.st_ino);
        // Set last, because the clean-up's own calls can change errno.
        errno = err;
        return false;
    }
    return true;
}

}  // namespace pc
