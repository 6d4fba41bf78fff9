// SPDX-License-Identifier: MIT
// The dump and trace writers.
#include "pc/dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/quoted.h"
#include "pc/render.h"
#include "pc/side_file.h"

namespace pc {

namespace {

bool put_text(std::FILE* file, const std::string& text) {
    // A short count means a failed write; an empty text compares 0 with 0 and succeeds.
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// Turns a false from write_file_whole into a DumpError that carries the text of errno, so callers
// need no result to check.
void write_or_throw(const std::string& what, const std::string& path, const std::function<bool(std::FILE*)>& bytes) {
    if (!write_file_whole(path, bytes))
        throw DumpError("cannot write the " + what + " " + quoted_text::for_terminal(path) + ": " + std::strerror(errno));
}

}  // namespace

void Dumper::write(const Video& video, const std::string& base) {
    const std::string text = text_dump(video);
    // A failure here throws before the picture is drawn. If the PNG fails instead, the new .txt is
    // already written and stays.
    write_or_throw("screen dump", base + ".txt", [&text](std::FILE* f) { return put_text(f, text); });
#ifndef PC_NO_PNG
    const RgbImage picture = render_screen(video);
    write_or_throw("screen dump", base + ".png", [&picture](std::FILE* f) { return write_png(f, picture); });
#endif
}

// The listing is built in full before the file is written.
void write_trace(const ScreenTrace& trace, const std::string& path) {
    const std::string listing = trace.listing();
    write_or_throw("screen trace", path, [&listing](std::FILE* f) { return put_text(f, listing); });
}

}  // namespace pc
