// SPDX-License-Identifier: MIT
// DOS file and process services on POSIX files in the current directory.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cstdlib>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <vector>

#include "pc/dos_names.h"
#include "pc/file_size_signal.h"
#include "pc/side_file.h"

namespace pc {

using dos_names::folder_entries;
using dos_names::host_name;
using dos_names::same_dos_name;

namespace {

bool is_suffix_char(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ".name.XXXXXX" for this name in any case.
bool is_side_name(std::string_view entry, std::string_view name) {
    if (entry.size() != name.size() + 2 + side_suffix_length) return false;
    if (entry[0] != '.' || entry[1 + name.size()] != '.') return false;
    if (!same_dos_name(entry.substr(1, name.size()), name)) return false;
    const std::string_view suffix = entry.substr(entry.size() - side_suffix_length);
    return std::all_of(suffix.begin(), suffix.end(), is_suffix_char);
}

bool is_read_only(const std::string& name, const struct stat& st) {
    // DOS's read-only attribute is the owner's write bit; even root keeps off.
    return (st.st_mode & S_IWUSR) == 0 || ::access(name.c_str(), W_OK) != 0;
}

// Side files that killed writes of `path` left behind: plain files of ours with
// one link that no running write holds its lock on (a write locks its side file
// from its creation to its rename). Anything else of such a name (a link, a
// folder, someone else's file) stays.
void remove_stale_side_files(const std::string& path) {
    const PathParts target = split_path(path);
    for (const std::string& entry : folder_entries(target.folder)) {
        if (!is_side_name(entry, target.name)) continue;
        const std::string n = target.beside(entry);
        struct stat st {};
        if (::lstat(n.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) continue;
        if (st.st_uid != ::geteuid()) continue;
        const int fd = ::open(n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Looked at again under the lock: a write that made the file an instant
            // ago may have taken it over or renamed it since it was first looked at.
            if (::fstat(fd, &opened) == 0 && opened.st_nlink == 1) remove_own(n, st.st_dev, st.st_ino);
        }
        ::close(fd);
    }
}

void sync_folder(const std::string& folder) {
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

Dos::Dos() = default;

Dos::~Dos() {
    for (File& f : files_) {
        if (f.fd < 0) continue;
        ::close(f.fd);
        if (!f.side.empty()) remove_own(f.side, f.dev, f.ino);
    }
}

int Dos::claim(File file) {
    for (int i = 0; i < max_handles; ++i) {
        if (files_[i].fd < 0) {
            files_[i] = std::move(file);
            return i;
        }
    }
    ::close(file.fd);
    if (!file.side.empty()) remove_own(file.side, file.dev, file.ino);
    errno = EMFILE;
    return -1;
}

Dos::File* Dos::file(int handle) {
    if (handle < 0 || handle >= max_handles || files_[handle].fd < 0) return nullptr;
    return &files_[handle];
}

int Dos::open_read(const std::string& name) {
    const std::string host = host_name(name);
    // Looked at before it is opened, as opening some devices does something;
    // looked at again once open, as the name may have changed in between.
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    File opened;
    opened.fd = fd;
    return claim(std::move(opened));
}

int Dos::create(const std::string& name) {
    std::string target = host_name(name);
    struct stat st {};
    // Through a link the save goes to the file it names, and the link stays. A
    // link that names no file, or something other than a file, is refused below.
    std::optional<uid_t> link_owner;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        link_owner = st.st_uid;
        char* named = ::realpath(target.c_str(), nullptr);
        if (!named) return -1;
        target = named;
        std::free(named);
    }
    bool replacing = false;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        // As the kernel's protected_symlinks rule in a shared folder: a link is saved
        // through only when it is the player's (or root's) and its target is the
        // link's owner's (or the link is root's), so that a link another user
        // planted never makes the player replace a file of the player's choosing.
        if (link_owner && ((*link_owner != ::geteuid() && *link_owner != 0) ||
                           (*link_owner != st.st_uid && *link_owner != 0))) {
            errno = EACCES;
            return -1;
        }
        if (is_read_only(target, st)) {
            errno = EACCES;
            return -1;
        }
        replacing = true;
    } else if (errno != ENOENT) {
        return -1;
    }
    // Under a file-size limit of 0 not one byte could be written.
    if (rlimit limit{}; ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur == 0) {
        errno = EFBIG;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string side = side_path(target, side_suffix());
        // Only a file made here and now: never one that was there, nor a link.
        const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        struct stat made {};
        ::fstat(fd, &made);
        // Held until the rename, so that other writes know the file is in use.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            remove_own(side, made.st_dev, made.st_ino);
            continue;
        }
        // Between its making and its lock another program's sweep may have taken
        // the file for one that a killed write left, and removed it: then it is
        // made again under a new name.
        if (struct stat named {}; ::lstat(side.c_str(), &named) != 0 || named.st_dev != made.st_dev ||
                                  named.st_ino != made.st_ino) {
            ::close(fd);
            continue;
        }
        if (replacing) {
            // The new file keeps the owner of the one it replaces, so that its owner
            // can save again (in a sticky folder only the owner may replace it); where
            // that cannot be (another user's file, saved by one who is not root) the
            // save is refused rather than the file taken over. Its group is kept where
            // the player is in it, and its permissions always.
            if (made.st_uid != st.st_uid && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
                ::close(fd);
                remove_own(side, made.st_dev, made.st_ino);
                errno = EPERM;
                return -1;
            }
            if (made.st_gid != st.st_gid) {
                [[maybe_unused]] const int kept = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
            }
            ::fchmod(fd, st.st_mode & 0777);
        }
        return claim({.fd = fd, .failed = false, .side = std::move(side), .target = target, .dev = made.st_dev,
                      .ino = made.st_ino});
    }
    errno = EEXIST;
    return -1;
}

long Dos::read(int handle, std::span<std::uint8_t> into) {
    File* f = file(handle);
    if (!f) return -1;
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n = ::read(f->fd, into.data() + got, into.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

long Dos::write(int handle, std::span<const std::uint8_t> bytes) {
    File* f = file(handle);
    if (!f) return -1;
    const IgnoreFileSizeSignal no_signal;
    std::size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::write(f->fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            f->failed = true;
            return -1;
        }
        put += static_cast<std::size_t>(n);
    }
    return static_cast<long>(put);
}

bool Dos::close(int handle) {
    File* f = file(handle);
    if (!f) return false;
    const File done = std::move(*f);
    *f = File{};
    if (done.side.empty()) return ::close(done.fd) == 0;
    // The data goes to the disk before the name does, so that a power cut right
    // after the rename leaves the old file or the whole new one, never an empty one.
    // The side file stays open (and locked) until it has its name.
    const bool ok = !done.failed && ::fsync(done.fd) == 0 && ::rename(done.side.c_str(), done.target.c_str()) == 0;
    if (!ok) {
        ::close(done.fd);
        remove_own(done.side, done.dev, done.ino);
        return false;
    }
    const bool closed = ::close(done.fd) == 0;
    sync_folder(split_path(done.target).folder);
    remove_stale_side_files(done.target);
    return closed;
}

void Dos::exit(int status) { throw ProgramEnd{status}; }

}  // namespace pc
