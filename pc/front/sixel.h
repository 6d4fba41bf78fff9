// SPDX-License-Identifier: MIT
// Sixel images: a picture of up to 16 colours as the DEC graphics a terminal such as
// xterm (-ti vt340), mlterm, foot, WezTerm or Konsole draws at its cursor.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/video.h"

namespace pc {

// The picture (w x h colour numbers 0-15, row by row) as one sixel image, from the
// Device Control String to its String Terminator. Each colour number is the colour
// register of that number, set to palette[number] in the image itself; the image
// says its size and that its pixels are square, and paints every one of its pixels.
std::string sixel_image(std::span<const std::uint8_t> colours, int w, int h, const std::array<Rgb, 16>& palette);

// What a terminal says to the primary device attributes query (ESC [ c): true when
// the reply (ESC [ ? P ; P ... c) lists attribute 4, sixel graphics.
bool attributes_offer_sixel(std::string_view reply);

}  // namespace pc
