// SPDX-License-Identifier: MIT
// The folder of the running test case: prefix-CaseName below the suite's working folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace support {

inline std::filesystem::path case_folder(const std::string& prefix) {
    return std::filesystem::current_path() /
           (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace support
