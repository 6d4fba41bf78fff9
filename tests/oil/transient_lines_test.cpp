// SPDX-License-Identifier: MIT
// The lines of gusherquest that go before the player's next key, as one table: text, place, colour and how each goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "oil/game.h"
#include "tests/support/scripted_machine.h"
#include "tests/support/shown_texts.h"

namespace oil {
namespace {

using End = pc::Appearance::End;

struct Case {
    const char* when;
    std::uint32_t ticks;  // the clock at the start: which prospect comes up
    std::string keys;
    support::ShownText shown;
};

// The title and the generation print in text mode in light grey; on the EGA map
// screen every later line is in colour 5, on the CGA screen in white (1).
constexpr std::uint8_t title_grey = 0x07, ega_messages = 5, cga_messages = 1;

// Prospects the whole runs of wells_runs_test also use: at tick 300 a shallow one
// where H8 has pay, at tick 7500 a deep one that runs the money out.
const std::string out_of_cash_keys =
    "<ret>DH8<ret>n<ret>DG7<ret><ret>DA1<ret>DQ16<ret>DP2<ret>DI9<ret>n<ret> ";
const std::string no_credit_keys = "<ret>DH8<ret>n<ret>DA1<ret>DQ16<ret>DP2<ret>DB2<ret>DC3<ret>DD4<ret> ";

// The end's pause of five seconds is 91 changes of the count, the first after the
// message's own tick: 92 ticks in all; then the start-up mode comes back.
constexpr std::uint32_t end_pause_ticks = 92;

// Gone before the next key: blanked in its own colour, or scrolled up.
support::ShownText gone(End end, std::string text, int row, int col, std::uint8_t colour) {
    return {std::move(text), row, col, colour, end, colour, std::nullopt, 0};
}
// Shown through the pause before the program ends, which sets the start-up mode.
support::ShownText before_the_end(std::string text) {
    return {std::move(text), 18, 0, ega_messages, End::mode_set, 0, end_pause_ticks, 0};
}

const Case cases[] = {
    // The generation's progress, in text mode: the last line scrolls the text up.
    {"a prospect made", 300, "<ret>", gone(End::scrolled, "Generating Prospect", 14, 0, title_grey)},
    {"a prospect made", 300, "<ret>", gone(End::scrolled, "Phase 1 ", 15, 0, title_grey)},
    {"a prospect made", 300, "<ret>", gone(End::scrolled, "Phase 4 ", 18, 0, title_grey)},
    {"a prospect made", 300, "<ret>", gone(End::scrolled, "Getting Leases", 19, 0, title_grey)},
    {"a prospect made", 300, "<ret>", gone(End::scrolled, "Block 1 ", 20, 0, title_grey)},
    {"a prospect made", 300, "<ret>", gone(End::scrolled, "Block 4 ", 23, 0, title_grey)},
    // The view's progress on row 22: each line blanked by the next, the last as the view ends.
    {"the view", 300, "<ret>m", gone(End::blanked, "processing row", 21, 0, ega_messages)},
    {"the view", 300, "<ret>m", gone(End::blanked, " 16 ", 21, 15, ega_messages)},
    {"the view", 300, "<ret>m", gone(End::blanked, "row", 21, 0, ega_messages)},
    {"the view", 300, "<ret>m", gone(End::blanked, " 0 ", 21, 6, ega_messages)},
    // A well with pay: the cost line goes when the logs are shown.
    {"a well with pay", 300, "<ret>DH8<ret>",
     gone(End::blanked, "DRILLING COST IS $ 152670 AT-5089 FT.", 18, 0, ega_messages)},
    {"a well with pay, CGA", 300, "C<ret>DH8<ret>",
     gone(End::blanked, "DRILLING COST IS $ 152670 AT-5089 FT.", 18, 0, cga_messages)},
    // The two ends for lack of money: the message, the pause, the start-up mode.
    {"out of cash", 7500, out_of_cash_keys,
     before_the_end("YOU'RE OUT OF CASH. SORRY, NO CREDIT FOR YOU.")},
    {"no credit", 7500, no_credit_keys,
     before_the_end("NOT ENOUGH CASH TO DRILL. SORRY, NO CREDIT.")},
};

TEST(TransientLines, EachShowsAtItsPlaceInItsColourAndGoesBeforeTheNextKey) {
    for (const Case& c : cases) {
        support::ScriptedMachine m(support::Script(c.keys).from_tick(c.ticks).traced());
        m.status_of([&] { gusherquest_program(m.machine, {}); });
        support::expect_shown(m.trace(), c.shown, c.when);
    }
}

}  // namespace
}  // namespace oil
