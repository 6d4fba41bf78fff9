// Comparing a text dump with a kept screen, line by line, for the whole-run tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace oil::testing {

inline std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Line by line (line 1 is the mode, then 25 screen rows and 25 attribute rows), each
// difference with the first byte that differs.
inline void expect_same_dump(const std::string& got_path, const std::string& expected_path) {
    const auto got = lines_of(got_path), expected = lines_of(expected_path);
    ASSERT_FALSE(expected.empty()) << "no kept screen " << expected_path;
    ASSERT_EQ(got.size(), expected.size()) << got_path;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] == expected[i]) continue;
        std::size_t col = 0;
        while (col < got[i].size() && col < expected[i].size() && got[i][col] == expected[i][col]) ++col;
        ADD_FAILURE() << got_path << " line " << i + 1 << ", byte " << col + 1
                      << "\n  expected: " << expected[i] << "\n  got:      " << got[i];
    }
}

}  // namespace oil::testing
