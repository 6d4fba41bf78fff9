// SPDX-License-Identifier: MIT
// The record of what a headless machine showed, and the look-ups tests make in it.
#include "pc/screen_trace.h"

#include <algorithm>
#include <cstdio>

#include "pc/font.h"

namespace pc {

// Records what was put on the screen as a list of events in time order, then answers questions
// from that list. New events go through add, which stamps the clock's tick; a character that
// continues the last text event only lengthens it. appearances searches the text events and walks
// forward from each match, asking ends whether a later event removes it. listing prints the same
// list, one event a line.
const char* name_of(Appearance::End end) {
    switch (end) {
        case Appearance::End::stays: return "stays";
        case Appearance::End::blanked: return "blanked";
        case Appearance::End::overwritten: return "overwritten";
        case Appearance::End::scrolled: return "scrolled";
        case Appearance::End::mode_set: return "mode set";
    }
    return "?";
}

// The reference points into events_, so it holds only until the next event is added.
TraceEvent& ScreenTrace::add(TraceEvent::Kind kind) {
    TraceEvent& e = events_.emplace_back();
    e.kind = kind;
    e.tick = clock_.peek();
    return e;
}

void ScreenTrace::character(int row, int col, std::uint8_t ch, std::uint8_t colour) {
    if (!events_.empty()) {
        TraceEvent& last = events_.back();
        // Text "AB" begun at column 5 takes in a character at column 7 and no other. The event
        // keeps the tick of its first character.
        if (last.kind == TraceEvent::Kind::text && last.row == row && last.colour == colour &&
            last.col + static_cast<int>(last.text.size()) == col) {
            last.text += static_cast<char>(ch);
            return;
        }
    }
    TraceEvent& e = add(TraceEvent::Kind::text);
    e.row = row;
    e.col = col;
    e.colour = colour;
    e.text = std::string(1, static_cast<char>(ch));
}

void ScreenTrace::blank(int top, int left, int bottom, int right, std::uint8_t fill) {
    TraceEvent& e = add(TraceEvent::Kind::blank);
    e.row = top;
    e.col = left;
    e.bottom = bottom;
    e.right = right;
    e.colour = fill;
}

void ScreenTrace::scroll(int lines, int top, int left, int bottom, int right, std::uint8_t fill) {
    // A scroll carries the same box and fill as a blank, so that event is made first and then
    // turned into a scroll; nothing may be added in between.
    blank(top, left, bottom, right, fill);
    events_.back().kind = TraceEvent::Kind::scroll;
    events_.back().lines = lines;
}

void ScreenTrace::mode(int mode) { add(TraceEvent::Kind::mode).lines = mode; }

void ScreenTrace::key(Key key) { add(TraceEvent::Kind::key).key = key; }

namespace {

bool only_blanks(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// How a later event ends an appearance on row, columns [first, last), if it does.
bool ends(const TraceEvent& e, int row, int first, int last, Appearance& a) {
    switch (e.kind) {
        case TraceEvent::Kind::text: {
            if (e.row != row) return false;
            // The shared columns, with to one past the end: an appearance over columns 10 to 14
            // and six characters from column 12 give from 12, to 15. Only those three characters
            // decide between blanked and overwritten.
            const int from = std::max(first, e.col), to = std::min(last, e.col + static_cast<int>(e.text.size()));
            if (from >= to) return false;
            const bool blanks = only_blanks(std::string_view(e.text).substr(static_cast<std::size_t>(from - e.col),
                                                                           static_cast<std::size_t>(to - from)));
            a.end = blanks ? Appearance::End::blanked : Appearance::End::overwritten;
            a.end_fill = e.colour;
            return true;
        }
        case TraceEvent::Kind::blank:
        case TraceEvent::Kind::scroll:
            // The box's corners are inclusive but last is one past the text, hence <= on one side
            // and > on the other: text in columns 10 to 14 is not touched by a box starting at 15.
            if (row < e.row || row > e.bottom || last <= e.col || first > e.right) return false;
            a.end = e.kind == TraceEvent::Kind::blank ? Appearance::End::blanked : Appearance::End::scrolled;
            a.end_fill = e.colour;
            return true;
        case TraceEvent::Kind::mode: a.end = Appearance::End::mode_set; return true;
        case TraceEvent::Kind::key: return false;
    }
    return false;
}

}  // namespace

std::vector<Appearance> ScreenTrace::appearances(std::string_view text) const {
    std::vector<Appearance> found;
    // find would match an empty text at every position.
    if (text.empty()) return found;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const TraceEvent& e = events_[i];
        if (e.kind != TraceEvent::Kind::text) continue;
        // Moving on by one finds overlapping matches too: "aa" stands twice in "aaa".
        for (std::size_t at = e.text.find(text); at != std::string::npos; at = e.text.find(text, at + 1)) {
            Appearance a;
            a.row = e.row;
            a.col = e.col + static_cast<int>(at);
            a.colour = e.colour;
            a.shown_tick = e.tick;
            // Holds for a text that stays: the clock's present tick, replaced below when an event
            // ends it.
            a.end_tick = clock_.peek();
            const int last = a.col + static_cast<int>(text.size());
            for (std::size_t j = i + 1; j < events_.size(); ++j) {
                if (events_[j].kind == TraceEvent::Kind::key) ++a.keys_while_shown;
                if (ends(events_[j], a.row, a.col, last, a)) {
                    a.end_tick = events_[j].tick;
                    break;
                }
            }
            found.push_back(a);
        }
    }
    return found;
}

std::string ScreenTrace::listing() const {
    std::string out;
    char buf[96];
    for (const TraceEvent& e : events_) {
        switch (e.kind) {
            case TraceEvent::Kind::text:
                std::snprintf(buf, sizeof buf, "%u text %d,%d %02x \"", e.tick, e.row, e.col, e.colour);
                out += buf;
                // Appended to out directly, since a long row in UTF-8 would not fit buf. The
                // continue then skips the append after the switch, which would repeat buf.
                for (char c : e.text) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
                out += "\"\n";
                continue;
            case TraceEvent::Kind::blank:
                std::snprintf(buf, sizeof buf, "%u blank %d,%d %d,%d %02x\n", e.tick, e.row, e.col, e.bottom, e.right,
                              e.colour);
                break;
            case TraceEvent::Kind::scroll:
                // The sign is printed: +2 is two lines up, -2 two lines down.
                std::snprintf(buf, sizeof buf, "%u scroll %+d %d,%d %d,%d %02x\n", e.tick, e.lines, e.row, e.col,
                              e.bottom, e.right, e.colour);
                break;
            case TraceEvent::Kind::mode: std::snprintf(buf, sizeof buf, "%u mode %d\n", e.tick, e.lines); break;
            case TraceEvent::Kind::key:
                std::snprintf(buf, sizeof buf, "%u key %02x %02x\n", e.tick, e.key.code, e.key.scan);
                break;
        }
        out += buf;
    }
    return out;
}

}  // namespace pc
