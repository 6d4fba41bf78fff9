// SPDX-License-Identifier: MIT
// Headless runs: a front end that shows nothing, the dump writer and the trace writer.
#include "pc/front/headless.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "pc/display.h"
#include "pc/file_size_signal.h"
#include "pc/render.h"

namespace pc {

namespace {

// Shows nothing and has no keys of its own: next_event ignores the wait it is given and returns
// nothing at once, so a caller is not held up here.
class HeadlessDisplay final : public Display {
public:
    void present(const Video&) override {}
    std::optional<InputEvent> next_event(const Video&, int) override { return std::nullopt; }
    bool real_time() const override { return false; }
};

}  // namespace

std::unique_ptr<Display> make_headless_display() { return std::make_unique<HeadlessDisplay>(); }

// The text goes first, so when it cannot be written the exception leaves before the picture is
// tried. Existing files of these names are overwritten.
void Dumper::write(const Video& video, const std::string& base) {
    const IgnoreFileSizeSignal no_signal;
    const std::string txt = base + ".txt";
    {
        std::ofstream out(txt, std::ios::binary | std::ios::trunc);
        out << text_dump(video);
        // Pushes the buffered bytes out before the test below; a write that failed only in the
        // stream's destructor would go unreported.
        out.flush();
        if (!out) throw DumpError("cannot write the screen dump " + txt + ": " + std::strerror(errno));
    }
#ifndef PC_NO_PNG
    const std::string png = base + ".png";
    if (!write_png(png, render_screen(video))) {
        throw DumpError("cannot write the screen dump " + png + ": " + std::strerror(errno));
    }
#endif
}

void write_trace(const ScreenTrace& trace, const std::string& path) {
    const IgnoreFileSizeSignal no_signal;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << trace.listing();
    // As in Dumper::write, a late write error has to show before the stream is tested.
    out.flush();
    if (!out) throw DumpError("cannot write the screen trace " + path + ": " + std::strerror(errno));
}

}  // namespace pc
