// SPDX-License-Identifier: MIT
// The program's name where the player reads it: before a setting it refuses.
#include <gtest/gtest.h>

#include "tarnok_runs.h"

namespace peg {
namespace {

TEST(ProgramName, ARefusedSettingIsToldUnderTheProgramsName) {
    const testing::ProgramResult r = testing::run_program("PC_ADAPTER=hercules", "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "tarnok: unknown PC_ADAPTER 'hercules' (use vga, ega, cga or mono)\n");
}

}  // namespace
}  // namespace peg
