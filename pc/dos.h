// SPDX-License-Identifier: MIT
// DOS services: files in the current directory as byte streams, standard output,
// and the end of the program.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pc {

// Thrown to end the program; pc::run catches it in main and returns the status.
struct ProgramEnd {
    int status = 0;
};

class Dos {
public:
    Dos();
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    // File names are found as DOS finds them, whatever their case: the name
    // itself first, else the first name in byte order that differs only in case.
    // Only regular files are files; a folder or a FIFO of that name is none.

    // Each returns a handle >= 0, or -1 on failure. A file is opened without
    // waiting, so a FIFO or a device of that name is refused at once.
    int open_read(const std::string& name);
    // Makes a file or replaces one whole, never in place: the bytes go to a fresh
    // hidden side file in the same folder (".name.XXXXXX"), and close renames it
    // over the file, so that the old file stays whole until the new one is (side
    // files of writes that were killed are removed after the next one). A name
    // that is a symbolic link to a file is saved through: the file it names is
    // replaced (its side file beside it) and the link stays. Fails for a file that
    // is read-only, is not a regular file, or could hold no byte, and for a link
    // that names no regular file.
    int create(const std::string& name);
    // Bytes read or written, or -1 on failure. A write past the file-size limit
    // fails as on a full disk, where the limit's signal would end the program.
    long read(int handle, std::span<std::uint8_t> into);
    long write(int handle, std::span<const std::uint8_t> bytes);
    // False when the data could not be written out. A created file is put in
    // place only here, and only when every write to it went through; otherwise
    // its side file is removed and the old file is left as it was.
    bool close(int handle);

    // Text for standard output; it is written when the program ends, after the
    // front end has given the terminal back.
    void write_stdout(const std::string& text) { stdout_ += text; }
    const std::string& pending_stdout() const { return stdout_; }

    [[noreturn]] void exit(int status);

private:
    struct File {
        int fd = -1;
        bool failed = false;  // a write went wrong: the file is not put in place
        std::string side;     // for a created file: where its bytes go
        std::string target;   // and the name it is renamed to
        dev_t dev = 0;        // the side file itself, to know it again
        ino_t ino = 0;
    };
    static constexpr int max_handles = 8;
    std::array<File, max_handles> files_;
    std::string stdout_;

    int claim(File file);
    File* file(int handle);
};

}  // namespace pc
