// SPDX-License-Identifier: MIT
// What a headless machine showed over time: each character the BIOS services wrote, each blanking, scroll and mode set, and each key taken, with its tick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/clock.h"
#include "pc/keyboard.h"

namespace pc {

struct TraceEvent {
    enum class Kind { text, blank, scroll, mode, key };
    Kind kind = Kind::text;
    std::uint32_t tick = 0;
    int row = 0, col = 0;       // text: its first cell; blank, scroll: the top left corner
    int bottom = 0, right = 0;  // blank, scroll: the bottom right corner
    std::string text;           // text: its characters (code page 437), written one after another on a row
    std::uint8_t colour = 0;    // text: attribute or colour as written (bit 7 in graphics: exclusive-or); blank, scroll: the fill
    int lines = 0;              // scroll: lines moved, up when positive; mode: the mode set
    Key key{};                  // key: the key the program took
};

// One time a text stood on the screen: where it was written, in what colour, and
// what took it away.
struct Appearance {
    enum class End {
        stays,        // still there when the record ends
        blanked,      // a blanked box touched it, or blanks were written over it
        overwritten,  // other characters were written over some of it
        scrolled,     // a scroll moved the rows under it (end_fill: the colour the freed lines take)
        mode_set,     // a video mode was set (which clears the screen)
    };
    int row = 0, col = 0;
    std::uint8_t colour = 0;
    std::uint32_t shown_tick = 0;
    End end = End::stays;
    std::uint32_t end_tick = 0;
    std::uint8_t end_fill = 0;  // the colour of the blanks, the overwriting text or the freed lines
    int keys_while_shown = 0;   // keys the program took between its writing and its end
};

const char* name_of(Appearance::End end);

// Kept by the machine of a headless run that asks for it (MachineOptions::keep_trace,
// PC_TRACE). Characters written one after another on a row in one colour, with
// nothing else in between, are one text event. Pixels drawn over text in graphics
// modes are not seen here.
class ScreenTrace {
public:
    // Ticks are read from the clock without moving it.
    explicit ScreenTrace(const Clock& clock) : clock_(clock) {}

    void character(int row, int col, std::uint8_t ch, std::uint8_t colour);
    void blank(int top, int left, int bottom, int right, std::uint8_t fill);
    void scroll(int lines, int top, int left, int bottom, int right, std::uint8_t fill);
    void mode(int mode);
    void key(Key key);

    const std::vector<TraceEvent>& events() const { return events_; }
    // Each time text was written in one event, alone or as part of a longer one.
    std::vector<Appearance> appearances(std::string_view text) const;
    // The whole record, one event a line, characters as UTF-8.
    std::string listing() const;

private:
    TraceEvent& add(TraceEvent::Kind kind);

    const Clock& clock_;
    std::vector<TraceEvent> events_;
};

}  // namespace pc
