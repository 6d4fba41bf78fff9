// SPDX-License-Identifier: MIT
// The sixel encoder read back by the tests' own reader, and the device attributes.
#include "pc/front/sixel.h"

#include <gtest/gtest.h>

#include "tests/pc/sixel_decoder.h"

namespace pc {
namespace {

TEST(Sixel, AnImageReadsBackPixelForPixel) {
    // Sizes that end inside a band of six lines and runs long enough to repeat.
    for (const auto& [w, h] : {std::pair{37, 13}, {640, 6}, {1, 1}, {80, 350}}) {
        std::vector<std::uint8_t> colours(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                colours[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>((x / 5 + y * 3) % 16);
        std::array<Rgb, 16> palette{};
        for (int c = 0; c < 16; ++c) palette[c] = ega_rgb(default_ega_palette()[c]);
        const std::string image = sixel_image(colours, w, h, palette);
        ASSERT_EQ(image.substr(0, 2), "\x1bP");
        ASSERT_EQ(image.substr(image.size() - 2), "\x1b\\");
        testing::SixelCanvas canvas(w, h + 6);  // room for a last band's unset lines
        ASSERT_TRUE(canvas.paint(image.substr(image.find('q') + 1, image.size() - image.find('q') - 3), 0, 0))
            << w << "x" << h;
        for (int y = 0; y < h + 6; ++y)
            for (int x = 0; x < w; ++x) {
                const int want = y < h ? colours[static_cast<std::size_t>(y) * w + x] : -1;
                ASSERT_EQ(canvas.at(x, y), want) << "pixel " << x << "," << y << " of " << w << "x" << h;
            }
        EXPECT_EQ(canvas.painted, static_cast<long long>(w) * h) << "pixels painted twice";
        for (const auto& [reg, pc] : canvas.registers) {
            const Rgb want = palette[static_cast<std::size_t>(reg)];
            EXPECT_NEAR(pc.r * 255 / 100.0, want.r, 2.6) << "register " << reg;
            EXPECT_NEAR(pc.g * 255 / 100.0, want.g, 2.6) << "register " << reg;
            EXPECT_NEAR(pc.b * 255 / 100.0, want.b, 2.6) << "register " << reg;
        }
    }
}

TEST(Sixel, DeviceAttributesOfferIt) {
    struct Case {
        const char* reply;
        bool sixel;
    };
    const Case cases[] = {
        {"\x1b[?63;1;2;4;6;9;15;22c", true},  // xterm -ti vt340
        {"\x1b[?62;4c", true},
        {"\x1b[?4;1c", true},
        {"\x1b[?1;2c", false},                // a VT100 with advanced video
        {"\x1b[?64;1;2;6;9;15;18;21;22c", false},
        {"\x1b[?63;14c", false},              // 14, not 4
        {"\x1b[?63;1;2", false},              // cut short
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(attributes_offer_sixel(c.reply), c.sixel) << c.reply + 1;
}

}  // namespace
}  // namespace pc
