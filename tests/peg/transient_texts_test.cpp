// SPDX-License-Identifier: MIT
// Every message of tarnok that flashes, or goes with the next key, as one table: its text, place, colour and how it goes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "peg/play.h"
#include "save_files.h"
#include "tests/support/case_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/own_folder.h"
#include "tests/support/scripted_machine.h"
#include "tests/support/shown_texts.h"

namespace peg {
namespace {

namespace fs = std::filesystem;
using End = pc::Appearance::End;
using support::ShownText;

// A save of no jumps with pegs in holes 17 and 18: the jump from 17 to 19 is the last.
testing::Bytes two_pegs_save(int end_hole) {
    testing::Bytes b{0};
    for (int h = 1; h <= 37; ++h) {
        b.push_back(h == 17 || h == 18);
        b.push_back(h == end_hole);
    }
    return b;
}

// The folder a case runs in, as each case needs it.
using Setup = std::function<void()>;
const Setup nothing = [] {};
const Setup save_is_a_folder = [] { fs::create_directory("tarnok.sav"); };
const Setup cut_save = [] { testing::write_bytes("tarnok.sav", {0, 1, 0}); };
const Setup good_save = [] { testing::write_bytes("tarnok.sav", two_pegs_save(19)); };
const Setup winning_save = good_save;
const Setup losing_save = [] { testing::write_bytes("tarnok.sav", two_pegs_save(1)); };

enum class Kind { graphics, text, both };

struct Case {
    const char* when;
    Kind kind;     // the display kinds it is tried in (the main menu is always in text)
    Setup setup;   // of the case's folder
    std::string keys;
    std::string text;
    int row, col;
    bool flashed;  // blanked in the message colour after 36 ticks, before the next key; else a prompt that waits
    End end = End::blanked;  // for a prompt: what takes it away after its key
};

// A flash waits 36 ticks counted from the first clock reading after its text; the
// virtual clock moves one tick a reading, so the blanking comes 37 ticks after the text.
constexpr std::uint32_t flash_ticks = 37;

const std::string jump_17_to_19 = "<left><left><ret><right><right><ret>";

const Case cases[] = {
    // On the play screen, row 2.
    {"a jump onto a peg", Kind::both, nothing, " <left><left><ret><right><ret>", "Illegal jump!", 2, 33, true},
    {"RETURN on an empty hole", Kind::both, nothing, " <ret>", "Find a peg!", 2, 34, true},
    {"PGUP before 12 jumps", Kind::both, nothing, " <pgup>", "Not enough moves, yet!", 2, 29, true},
    // The submenus, on the board screen, row 24.
    {"play with no board picked", Kind::both, nothing, "MUp", "No board selected!", 24, 31, true},
    {"play with no pattern picked", Kind::both, nothing, "MVp", "No endgame selected!", 24, 30, true},
    // The main menu's save and load, rows 16 and 17.
    {"a save", Kind::text, nothing, "MS", "Saved", 16, 37, true},
    {"a save that cannot be made", Kind::text, save_is_a_folder, "MS", "Save error!", 16, 34, true},
    {"a save that cannot be made", Kind::text, save_is_a_folder, "MS", "Check your drive.", 17, 31, true},
    {"a load with no save", Kind::text, nothing, "ML", "Load error!", 16, 34, true},
    {"a load with no save", Kind::text, nothing, "ML", "No save file in this directory.", 17, 24, true},
    {"a load of a cut save", Kind::text, cut_save, "ML", "File error!", 16, 34, true},
    {"a load", Kind::text, good_save, "ML", "Loaded", 16, 37, true},
    // Prompts that wait for a key: the win and the loss go to the menu (a mode set).
    {"the winning jump", Kind::both, winning_save, "ML" + jump_17_to_19 + "x", "Congratulations! You have won!", 1,
     25, false, End::mode_set},
    {"the winning jump", Kind::both, winning_save, "ML" + jump_17_to_19 + "x", "Press any key...", 2, 32, false},
    {"the last jump, lost", Kind::both, losing_save, "ML" + jump_17_to_19 + "x",
     "Ooops! Looks like you lost this one...", 1, 21, false, End::mode_set},
    {"the last jump, lost", Kind::both, losing_save, "ML" + jump_17_to_19 + "x", "Press any key", 2, 33, false},
    {"D", Kind::both, nothing, " Dx", "Press any key to resume game.", 2, 25, false},
};

ShownText expected(const Case& c, bool graphics) {
    // Graphics: a colour exclusive-or'ed over the blue screen; text: an attribute.
    ShownText want;
    want.text = c.text;
    want.row = c.row;
    want.col = c.col;
    if (c.flashed) {
        want.colour = graphics ? 0x80 | 11 : 0x1A;
        want.end_fill = graphics ? 1 : 0x1A;
        want.ticks = flash_ticks;
        want.keys_while_shown = 0;
    } else {
        want.colour = graphics ? 0x80 | 15 : 0x1E;
        want.end_fill = graphics ? 1 : 0x1E;
        want.keys_while_shown = 1;  // the key it waits for
    }
    want.end = c.end;
    return want;
}

class TransientTexts : public ::testing::Test {
protected:
    support::OwnFolder folder_{support::case_folder("transient")};
};

TEST_F(TransientTexts, EachShowsAtItsPlaceInItsColourAndGoesAsItShould) {
    for (const Case& c : cases) {
        for (const bool graphics : {true, false}) {
            if ((c.kind == Kind::graphics && !graphics) || (c.kind == Kind::text && graphics)) continue;
            const std::string when = std::string(c.when) + (graphics ? ", graphics" : ", text");
            fs::remove_all("tarnok.sav");
            c.setup();
            support::ScriptedMachine m(support::Script(c.keys).traced());
            m.status_of([&] { tarnok_program(m.machine, graphics ? std::vector<std::string>{} : std::vector<std::string>{"/C"}); });
            support::expect_shown(m.trace(), expected(c, graphics && c.kind != Kind::text), when);
        }
    }
}

// A save cut off by a full disk fails at its close.
TEST_F(TransientTexts, ASaveThatCannotBeWrittenOutFlashesTheCloseError) {
    support::ScriptedMachine m(support::Script("MS").traced());
    {
        const support::FileSizeLimit full_disk(20);  // as on a full disk
        m.status_of([&] { tarnok_program(m.machine, {"/C"}); });
    }
    const Case close_error{"a save on a full disk", Kind::text, nothing, "MS", "Close error.", 16, 34, true};
    support::expect_shown(m.trace(), expected(close_error, false), close_error.when);
    EXPECT_TRUE(m.trace().appearances("Saved").empty());
}

}  // namespace
}  // namespace peg
