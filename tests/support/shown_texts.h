// SPDX-License-Identifier: MIT
// Checks on a traced run: a text was shown at its place, in its colour, and went as it should; a failure names the text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "pc/screen_trace.h"

namespace support {

// A text the player should have seen: where (rows and columns from 0), in what
// colour (as written: in graphics modes bit 7 is exclusive-or), and how it goes.
struct ShownText {
    std::string text;
    int row = 0, col = 0;
    std::uint8_t colour = 0;
    pc::Appearance::End end = pc::Appearance::End::stays;
    std::uint8_t end_fill = 0;            // for an end by blanking: the fill colour
    std::optional<std::uint32_t> ticks;   // how long it stood; none: any time
    int keys_while_shown = 0;             // keys the program took while it stood
};

// Ticks from a text's writing to its end (to the last event when it stays), across midnight too.
inline std::uint32_t ticks_shown(const pc::Appearance& a) {
    return (a.end_tick + pc::ticks_per_day - a.shown_tick) % pc::ticks_per_day;
}

inline std::string hex_byte(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", v & 0xFF);
    return buf;
}

// The texts written on one row, for a failure message.
inline std::string texts_on_row(const pc::ScreenTrace& trace, int row) {
    std::string out;
    int listed = 0;
    for (const pc::TraceEvent& e : trace.events()) {
        if (e.kind != pc::TraceEvent::Kind::text || e.row != row) continue;
        if (e.text.find_first_not_of(std::string(" \0", 2)) == std::string::npos) continue;
        if (listed++ == 8) {
            out += " ...";
            break;
        }
        out += " \"" + e.text + "\" at column " + std::to_string(e.col) + " (" + hex_byte(e.colour) + ");";
    }
    return out.empty() ? " none" : out;
}

// The first time text was written at (row, col), or none.
inline std::optional<pc::Appearance> first_at(const pc::ScreenTrace& trace, const std::string& text, int row, int col) {
    for (const pc::Appearance& a : trace.appearances(text)) {
        if (a.row == row && a.col == col) return a;
    }
    return std::nullopt;
}

// Text was written at (row, col) in colour, whatever became of it.
inline void expect_written(const pc::ScreenTrace& trace, const std::string& text, int row, int col,
                           std::uint8_t colour, const std::string& when) {
    const auto a = first_at(trace, text, row, col);
    if (!a) {
        ADD_FAILURE() << "\"" << text << "\" (" << when << ") was never written at row " << row << ", column " << col
                      << "; texts written on that row:" << texts_on_row(trace, row);
        return;
    }
    EXPECT_EQ(hex_byte(a->colour), hex_byte(colour)) << "\"" << text << "\" (" << when << "): its colour";
}

// The first time want.text was written at its place, checked against want.
inline void expect_shown(const pc::ScreenTrace& trace, const ShownText& want, const std::string& when) {
    const std::string name = "\"" + want.text + "\" (" + when + ")";
    if (const auto found = first_at(trace, want.text, want.row, want.col)) {
        const pc::Appearance& a = *found;
        EXPECT_EQ(hex_byte(a.colour), hex_byte(want.colour)) << name << ": its colour";
        EXPECT_STREQ(pc::name_of(a.end), pc::name_of(want.end)) << name << ": how it went";
        if (want.end == pc::Appearance::End::blanked) {
            EXPECT_EQ(hex_byte(a.end_fill), hex_byte(want.end_fill)) << name << ": the colour it was blanked with";
        }
        if (want.ticks) {
            EXPECT_EQ(ticks_shown(a), *want.ticks) << name << ": ticks it stood";
        }
        EXPECT_EQ(a.keys_while_shown, want.keys_while_shown) << name << ": keys taken while it stood";
        return;
    }
    ADD_FAILURE() << name << " was never shown at row " << want.row << ", column " << want.col
                  << "; texts written on that row:" << texts_on_row(trace, want.row);
}

}  // namespace support
