// SPDX-License-Identifier: MIT
// Reads hole lists strictly: a typing slip must not quietly become another board.
#include "solve/hole_list.h"

#include <cctype>

#include "solve/wording.h"

namespace solve {

namespace {

// Reads a hole number at `pos`; leaves `pos` after its digits.
bool read_hole(const std::string& text, std::size_t& pos, int& hole, std::string& error) {
    const std::size_t first = pos;
    long value = 0;
    // The cast matters because isdigit is undefined for a negative char, which a byte above 127
    // can be.
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Digits past the fourth are read but not added, so a long number cannot overflow: 12345
        // stops at 1234, and the range test below still refuses it.
        if (value < 1000) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == first) {
        error = pos < text.size()
                    ? "unexpected \"" + shown(text.substr(pos, 1)) + "\" in hole list \"" + shown(text) + "\""
                    : "hole list \"" + shown(text) + "\" ends where a hole number should follow";
        return false;
    }
    if (value < 1 || value > hole_count) {
        error = "hole " + shown(text.substr(first, pos - first)) + " is not on the board (holes are 1 to " +
                std::to_string(hole_count) + ")";
        return false;
    }
    hole = static_cast<int>(value);
    return true;
}

}  // namespace

bool parse_hole_list(const std::string& text, Bits& board, std::string& error) {
    // Filled in as the list is read, so after a failure it holds the holes accepted before the
    // error.
    board = 0;
    if (text.empty()) {
        error = "empty hole list";
        return false;
    }
    std::size_t pos = 0;
    while (true) {
        int low = 0, high = 0;
        // Also reached after a comma, so "1," fails here for want of a number.
        if (!read_hole(text, pos, low, error)) return false;
        high = low;
        if (pos < text.size() && text[pos] == '-') {
            ++pos;
            if (!read_hole(text, pos, high, error)) return false;
            if (high < low) {
                error = "range " + std::to_string(low) + "-" + std::to_string(high) + " runs backwards";
                return false;
            }
        }
        // A single hole is a range of one. Testing each bit before setting it also catches
        // overlaps: "1-5,3" fails at 3.
        for (int h = low; h <= high; ++h) {
            if (board & hole_bit(h - 1)) {
                error = "hole " + std::to_string(h) + " is listed twice in \"" + shown(text) + "\"";
                return false;
            }
            board |= hole_bit(h - 1);
        }
        if (pos == text.size()) return true;
        if (text[pos] != ',') {
            error = "unexpected \"" + shown(text.substr(pos, 1)) + "\" in hole list \"" + shown(text) + "\"";
            return false;
        }
        ++pos;
    }
}

// An empty board gives an empty string, which parse_hole_list refuses.
std::string hole_list_text(Bits board) {
    std::string s;
    for (int i = 0; i < hole_count; ++i) {
        if (!(board & hole_bit(i))) continue;
        int last = i;
        while (last + 1 < hole_count && (board & hole_bit(last + 1))) ++last;
        if (!s.empty()) s += ',';
        s += std::to_string(i + 1);
        if (last > i) {
            // Here i and last count from 0: bits 0 and 1 give "1,2", bits 0 to 2 give "1-3".
            s += last == i + 1 ? ',' : '-';
            s += std::to_string(last + 1);
        }
        // The loop's own step then passes the run's last hole, so no hole is written twice.
        i = last;
    }
    return s;
}

}  // namespace solve
