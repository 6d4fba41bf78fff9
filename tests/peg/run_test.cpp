// SPDX-License-Identifier: MIT
// Whole runs of the tarnok program, driven by key scripts and read back from its
// dumps and its standard output.
#include <gtest/gtest.h>

#include "tarnok_runs.h"

namespace peg {
namespace {

using testing::read_png;
using testing::read_text_dump;
using testing::run_program;
using testing::write_file;

// The whole output is compared, so even a newline after the message would fail this.
TEST(Program, UnsupportedDisplayPrintsTheMessageAndEndsWithStatusZero) {
    const auto r = run_program("PC_ADAPTER=mono", "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Sorry your monitor/adapter type isn't supported by Tarnok");
}

TEST(Program, PlaysAGraphicsGameAndDumpsTheBoard) {
    testing::KeyWriter w;
    // The first jump empties 17 and 18 and fills 19; the second goes from 5 over 11 into 18. The
    // left arrow then moves the pointer from 18 to 17, where the dump shows it.
    w.jump({17, 19}).jump({5, 18}).press("<left><ret><dump><esc>");
    write_file("graphics.keys", testing::from_title(w.keys));
    const auto r = run_program("PC_KEYS=graphics.keys PC_DUMP=graphics", "");
    ASSERT_EQ(r.status, 0) << r.out;

    const auto d = read_text_dump("graphics-1.txt");
    EXPECT_EQ(d.mode, 16);
    EXPECT_EQ(d.text(4, 56, 6), "Marker");
    // The newest jump stands on row 15 and pushes the one before it up to row 14.
    EXPECT_EQ(d.text(15, 70, 10), " 5  -  18 ");
    EXPECT_EQ(d.text(14, 70, 10), "17  -  19 ");

    const auto png = read_png("graphics-1.png");
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 350);
    const pc::Rgb blue{0, 0, 0xAA}, cyan{0, 0xAA, 0xAA}, black{0, 0, 0}, light_grey{0xAA, 0xAA, 0xAA},
        dark_grey{0x55, 0x55, 0x55}, red{0xAA, 0, 0}, light_green{0x55, 0xFF, 0x55};
    struct Case {
        const char* what;
        int x, y;  // view coordinates, origin at screen (319, 174)
        pc::Rgb rgb;
    };
    const Case cases[] = {
        {"screen", -300, -170, blue},          {"face", -150, -125, cyan},
        {"right side", 205, 0, light_grey},    {"bottom side", 0, 135, dark_grey},
        {"shadow", 220, 0, black},             {"head of peg 1", -51, -110, red},
        {"empty hole 17", -92, 0, black},      {"empty hole 5", -46, -70, black},
        {"empty hole 11", -46, -35, black},    {"head of peg 18", -51, -5, red},
        {"head of peg 19", -5, -5, red},
        // The pointer is on hole 17, whose picture is at (-102, -10); the arrow
        // sits 12 pixels above it.
        {"pointer over 17", -96, -13, light_green},
    };
    for (const Case& k : cases) {
        // Adding the origin turns view coordinates into pixels: the head of peg 1 at (-51, -110)
        // is read at (268, 64).
        EXPECT_EQ(png.at(319 + k.x, 174 + k.y), k.rgb) << k.what << " at view (" << k.x << ", " << k.y << ")";
    }
    const auto end = read_text_dump("graphics.txt");
    EXPECT_EQ(end.mode, 3) << "ESC brings the start-up mode back";
}

TEST(Program, PlaysATextGameAndDumpsTheBoard) {
    testing::KeyWriter w;
    // With no <esc> after the dump, the run ends by running out of keys, hence status 3 rather
    // than 0.
    w.jump({17, 19}).press("<dump>");
    write_file("text.keys", testing::from_title(w.keys));
    const auto r = run_program("PC_KEYS=text.keys PC_DUMP=text", "/C");
    EXPECT_EQ(r.status, 3) << "the script ran out";
    const auto d = read_text_dump("text-1.txt");
    EXPECT_EQ(d.mode, 3);
    // Holes 16 to 19 stand at columns 20, 27, 34 and 41, seven apart: the jump left 17 and 18
    // empty and 19 filled.
    EXPECT_EQ(d.text(11, 20, 22), "!      .      .      !");
    EXPECT_EQ(d.attr(11, 20), 0x30);
    // The pointer stays on the jump's target, so its arrow is one row above hole 19, in the same
    // column.
    EXPECT_EQ(d.at(10, 41), U'\u2193');
    EXPECT_EQ(d.attr(10, 41), 0x3A);
    EXPECT_EQ(d.text(15, 70, 10), "17  -  19 ");
    EXPECT_EQ(d.attr(15, 70), 0x1F);
    const auto png = read_png("text-1.png");
    EXPECT_EQ(png.at(2, 2), (pc::Rgb{0, 0, 0xAA})) << "blue screen";
    // A text cell is 8 by 14 pixels, so column 17 of row 4 is sampled at (138, 58), two pixels
    // inside its corner.
    EXPECT_EQ(png.at(17 * 8 + 2, 4 * 14 + 2), (pc::Rgb{0, 0xAA, 0xAA})) << "cyan face";
}

}  // namespace
}  // namespace peg
