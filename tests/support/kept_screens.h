// SPDX-License-Identifier: MIT
// Text dumps compared with the screens kept beside the tests. UPDATE_EXPECTED=1 writes
// the kept screens from the dumps instead (then check the diff before committing).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/font.h"

namespace support {

// The whole file, or none when it cannot be read.
inline std::optional<std::string> file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool updating_kept_screens() { return std::getenv("UPDATE_EXPECTED") != nullptr; }

// Where two dumps (a mode line, 25 screen rows, 25 attribute rows) first differ: the
// line, the column from which it differs and both versions of it, and how many
// lines differ in all; empty when they are the same.
inline std::string dump_difference(const std::string& want, const std::string& got) {
    auto lines_of = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const auto w = lines_of(want), g = lines_of(got);
    std::string first;
    int differing = 0;
    for (std::size_t i = 0; i < std::max(w.size(), g.size()); ++i) {
        const std::string a = i < w.size() ? w[i] : "<none>", b = i < g.size() ? g[i] : "<none>";
        if (a == b) continue;
        if (differing++ > 0) continue;
        const std::u32string ua = pc::decode_utf8(a), ub = pc::decode_utf8(b);
        std::size_t col = 0;
        while (col < ua.size() && col < ub.size() && ua[col] == ub[col]) ++col;
        const std::string where = i == 0     ? "mode line"
                                  : i <= 25 ? "screen row " + std::to_string(i - 1)
                                            : "attribute row " + std::to_string(i - 26);
        first = where + ", from column " + std::to_string(i <= 25 ? col : col / 2) + ":\n  expected: " + a +
                "\n  got:      " + b;
    }
    if (differing > 1) first += "\n  (" + std::to_string(differing) + " lines differ)";
    return first;
}

// The dump got (its text) against the kept screen at kept_path, or the kept screen
// rewritten from it under UPDATE_EXPECTED.
inline void expect_kept_screen(const std::string& got, const std::string& kept_path) {
    if (updating_kept_screens()) {
        std::ofstream(kept_path, std::ios::binary) << got;
        return;
    }
    const auto kept = file_text(kept_path);
    ASSERT_TRUE(kept.has_value()) << "no kept screen " << kept_path;
    const std::string diff = dump_difference(*kept, got);
    EXPECT_TRUE(diff.empty()) << kept_path << ": " << diff;
}

// The same for a dump the program wrote to a file.
inline void expect_kept_screen_file(const std::string& got_path, const std::string& kept_path) {
    const auto got = file_text(got_path);
    ASSERT_TRUE(got.has_value()) << "no dump " << got_path;
    expect_kept_screen(*got, kept_path);
}

}  // namespace support
