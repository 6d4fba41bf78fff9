// DOS file and process services on POSIX files in the current directory.
#include "pc/dos.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pc {

Dos::Dos() {
    for (int& fd : fds_) fd = -1;
}

Dos::~Dos() {
    for (int fd : fds_) {
        if (fd >= 0) ::close(fd);
    }
}

namespace {

int claim(int (&fds)[8], int fd) {
    if (fd < 0) return -1;
    for (int i = 0; i < 8; ++i) {
        if (fds[i] < 0) {
            fds[i] = fd;
            return i;
        }
    }
    ::close(fd);
    return -1;
}

}  // namespace

int Dos::create(const std::string& name) {
    return claim(fds_, ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

int Dos::open_read(const std::string& name) {
    return claim(fds_, ::open(name.c_str(), O_RDONLY | O_CLOEXEC));
}

long Dos::read(int handle, std::span<std::uint8_t> into) {
    if (handle < 0 || handle >= max_handles || fds_[handle] < 0) return -1;
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n = ::read(fds_[handle], into.data() + got, into.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

long Dos::write(int handle, std::span<const std::uint8_t> bytes) {
    if (handle < 0 || handle >= max_handles || fds_[handle] < 0) return -1;
    if (write_budget_ >= 0) {
        // A simulated full disk: write what still fits, then fail.
        const auto fits = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(write_budget_));
        write_budget_ -= static_cast<long>(fits);
        if (fits < bytes.size()) {
            if (fits > 0 && ::write(fds_[handle], bytes.data(), fits) < 0) return -1;
            errno = ENOSPC;
            return -1;
        }
    }
    std::size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::write(fds_[handle], bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        put += static_cast<std::size_t>(n);
    }
    return static_cast<long>(put);
}

bool Dos::close(int handle) {
    if (handle < 0 || handle >= max_handles || fds_[handle] < 0) return false;
    const int rc = ::close(fds_[handle]);
    fds_[handle] = -1;
    return rc == 0;
}

bool Dos::rename(const std::string& from, const std::string& to) {
    // The data goes to the disk before the name does, so that a power cut right
    // after a rename leaves the old file or the whole new one, never an empty one.
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(from.c_str(), to.c_str()) != 0) return false;
    if (const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Dos::remove(const std::string& name) { return ::unlink(name.c_str()) == 0; }

void Dos::exit(int status) { throw ProgramEnd{status}; }

}  // namespace pc
