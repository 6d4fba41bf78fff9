// SPDX-License-Identifier: MIT
// tarnok's title screen and instruction pages, and the texts they show.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "peg/tarnok.h"

namespace peg {

// One block letter of the banner: rows 8 to 18 counted from 1, '#' for a block,
// starting at first_col (counted from 1).
struct BannerLetter {
    int first_col;
    std::array<std::string_view, 11> rows;
};
inline constexpr int banner_top_row = 8;
const std::array<BannerLetter, 6>& banner();

// The title's lines that offer its keys, as it shows them.
inline constexpr std::string_view title_instructions_line = "PRESS: I for Instructions";
inline constexpr std::string_view title_menu_line = "M for Menu";
// The key a title line offers: the letter before " for ", 'I' in "I for Instructions". A
// line that offers none this way stops the build.
constexpr char title_key_offered(std::string_view line) {
    const std::size_t at = line.find(" for ");
    if (at == std::string_view::npos || at == 0) throw "the title line offers no key";
    return line[at - 1];
}

inline constexpr std::string_view credit_notice =
    "Tarnok, peg solitaire for the PC, by Harriet Quillby of Pegworks Software";

// A heading centred on its row and the paragraph written below it, which must not
// go past last_row.
struct Paragraph {
    std::string_view heading;
    int heading_row;
    int last_row;
    std::span<const std::string_view> lines;
};
struct InstructionPage {
    std::array<Paragraph, 3> paragraphs;  // a page of two leaves the third empty
    std::string_view prompt;
    int prompt_row;
};
const std::array<InstructionPage, 3>& instruction_pages();

// Draws the title in the display kind in force and hides the cursor; reads no key.
void show_title(Tarnok& g);
// Three pages in text mode, each until a key; leaves the last page on the screen.
void show_instructions(Tarnok& g);

}  // namespace peg
