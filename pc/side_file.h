// SPDX-License-Identifier: MIT
// Files put in place whole: a fresh side file beside the name, renamed over it once written.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

namespace pc {

// A path's folder ("." for a bare name) and its last part.
struct PathParts {
    std::string folder, name;
    // The path of another name in the same folder.
    std::string beside(const std::string& entry) const {
        return folder == "." ? entry : folder == "/" ? "/" + entry : folder + "/" + entry;
    }
};
PathParts split_path(const std::string& path);

inline constexpr int side_suffix_length = 6;
// Letters and digits, unpredictable enough that a name is rarely taken; a taken one is
// skipped by whoever makes the file.
std::string side_suffix();
// Where the bytes for path go: the hidden file ".name.SUFFIX" beside it.
std::string side_path(const std::string& path, const std::string& suffix);

// Removes a side file, but only while the name is still the file this program made
// (device and inode as when it was made).
void remove_own(const std::string& side, dev_t dev, ino_t ino);

// Puts the bytes through fd with `write`, then closes it: 0 when every byte went through,
// else the errno that says why (EIO where the writer gave none).
int write_and_close(int fd, const std::function<bool(std::FILE*)>& write);

// Writes the file at path whole or not at all, and never through a link: `write` puts
// the bytes into a side file made here and now (O_EXCL: never a file that was there,
// nor a link), which is renamed over path only when every byte went through, so that
// a link of that name is replaced, not followed. False, with errno saying why (a full
// disk, a file-size limit, a folder not ours), when it was not done; path is then as
// it was and no side file is left.
bool write_file_whole(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace pc
