// DOS services: files in the current directory as byte streams, standard output,
// and the end of the program.
#pragma once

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

    // Each returns a handle >= 0, or -1 on failure. create truncates or makes the file.
    int create(const std::string& name);
    int open_read(const std::string& name);
    // Bytes read or written, or -1 on failure.
    long read(int handle, std::span<std::uint8_t> into);
    long write(int handle, std::span<const std::uint8_t> bytes);
    // False when the data could not be written out.
    bool close(int handle);
    // Replaces `to` by `from` in one step, its data safely on the disk first
    // (false on failure); removes a file.
    bool rename(const std::string& from, const std::string& to);
    bool remove(const std::string& name);

    // For tests: every write fails once this many more bytes have been written,
    // as on a full disk or a machine switched off in the middle of a save.
    // A negative limit (the default) means no limit.
    void fail_writes_after(long bytes) { write_budget_ = bytes; }

    // Text for standard output; it is written when the program ends, after the
    // front end has given the terminal back.
    void write_stdout(const std::string& text) { stdout_ += text; }
    const std::string& pending_stdout() const { return stdout_; }

    [[noreturn]] void exit(int status);

private:
    static constexpr int max_handles = 8;
    int fds_[max_handles];
    long write_budget_ = -1;
    std::string stdout_;
};

}  // namespace pc
