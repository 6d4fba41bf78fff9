// SPDX-License-Identifier: MIT
// One run of tarnok: its machine, the board its rules work on, and the view that
// draws it. A new run (or a test) makes a fresh one.
#pragma once

#include "peg/board.h"
#include "peg/view.h"

namespace pc {
class Machine;
}

namespace peg {

struct Tarnok {
    explicit Tarnok(pc::Machine& m) : machine(m) {}

    pc::Machine& machine;
    Board board;
    PlayView view;

    // True when the screen on view is a graphics one.
    bool graphics() const { return view.shown_kind == ScreenKind::graphics; }
};

// The look of the screen on view.
inline const Look& look(const Tarnok& g) { return look_of(g.view.shown_kind); }
// Where each hole's picture goes on the board screens.
inline const PicPositions& pic_pos(const Tarnok& g) { return *look_of(g.view.screen_kind).pic_pos; }

}  // namespace peg
