// SPDX-License-Identifier: MIT
// Counts as the docs write them ("three") and docs read whole, for tests that hold a sentence
// that counts the rows of a table to the table.
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace support {

// n in words, as a sentence writes it; the number itself from thirteen on.
inline std::string count_word(std::size_t n) {
    static constexpr std::array<std::string_view, 13> words = {
        "no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve"};
    return n < words.size() ? std::string(words[n]) : std::to_string(n);
}

inline std::string capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// A file of the source tree (path from its top) with each run of spaces and line breaks as
// one space, so that a sentence is found across the lines it was wrapped on; "" if unread.
inline std::string source_text(const std::string& path) {
    std::ifstream in(std::string(TEST_DATA_DIR "/../../") + path);
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string text;
    for (char c : whole.str()) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (space && !text.empty() && text.back() == ' ') continue;
        text += space ? ' ' : c;
    }
    return text;
}

}  // namespace support
