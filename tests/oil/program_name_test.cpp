// SPDX-License-Identifier: MIT
// The program's name where the player reads it: before a setting it refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace oil {
namespace {

TEST(ProgramName, ARefusedSettingIsToldUnderTheProgramsName) {
    FILE* p = popen("env PC_DISPLAY=headless PC_ADAPTER=hercules " BUILD_DIR "/gusherquest 2>&1", "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_EQ(out, "gusherquest: unknown PC_ADAPTER 'hercules' (use vga, ega, cga or mono)\n");
}

}  // namespace
}  // namespace oil
