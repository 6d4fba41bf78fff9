// SPDX-License-Identifier: MIT
// Screen dumps (PC_DUMP) that every front end can write, and the trace file (PC_TRACE).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "pc/screen_trace.h"
#include "pc/video.h"

namespace pc {

struct DumpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes PREFIX-K.txt/.png for numbered dumps and PREFIX.txt/.png for the last one,
// each whole or not at all and never through a link (see write_file_whole); throws
// DumpError.
class Dumper {
public:
    explicit Dumper(std::string prefix) : prefix_(std::move(prefix)) {}
    void numbered(const Video& video) { write(video, prefix_ + "-" + std::to_string(++count_)); }
    void last(const Video& video) { write(video, prefix_); }

private:
    void write(const Video& video, const std::string& base);
    std::string prefix_;
    int count_ = 0;
};

// Writes the trace's listing to path, as a dump is written; throws DumpError.
void write_trace(const ScreenTrace& trace, const std::string& path);

}  // namespace pc
