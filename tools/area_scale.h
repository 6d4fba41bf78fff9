// SPDX-License-Identifier: MIT
// A rectangle of a picture scaled to any size by area averaging in linear light: each
// new pixel is the mean of the old ones it covers, each weighted by how much of it
// lies under the new pixel.
#pragma once

#include "pc/render.h"

namespace tools {

struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// True when the area is not empty and lies wholly inside the picture.
bool inside(const pc::RgbImage& picture, const Area& area);

// The area (which must be inside the picture) as a width x height picture.
pc::RgbImage scale_area(const pc::RgbImage& picture, const Area& area, int width, int height);

}  // namespace tools
