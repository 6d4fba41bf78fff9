// SPDX-License-Identifier: MIT
// A file-size limit for the life of an object: the disk that fills up part-way.
#pragma once

#include <sys/resource.h>

namespace support {

// While it lives, no file of this process grows past the given size (RLIMIT_FSIZE):
// a write that would is cut short and the next one fails, as on a full disk, and
// pc::Dos meets it as it meets a full disk. The limit before is back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
};

}  // namespace support
