// SPDX-License-Identifier: MIT
// Tests of the drawing library: shapes pixel by pixel, arcs, flood fill, images, text.
#include "pc/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pc {
namespace {

using Points = std::set<std::pair<int, int>>;

// Mode 16 with the view origin where the board drawing puts it.
class GraphicsTest : public ::testing::Test {
protected:
    // The mode has to be set before the origin, because a mode change puts the origin back at the
    // screen's corner.
    void SetUp() override {
        ASSERT_TRUE(gfx.set_video_mode(16));
        gfx.set_view_origin(319, 174);
    }

    // Reads the screen directly, so the offsets must equal the origin given in SetUp: at(0, 0) is
    // screen pixel (319, 174).
    int at(int x, int y) const { return video.pixel(319 + x, 174 + y); }

    // The view rectangle (x1, y1)-(x2, y2) as rows of hex digits, one per pixel.
    std::vector<std::string> picture(int x1, int y1, int x2, int y2) const {
        // Both corners are included, so (-6, -6)-(6, 6) gives 13 rows of 13 digits. The mask keeps
        // the index within the sixteen digits.
        std::vector<std::string> rows;
        for (int y = y1; y <= y2; ++y) {
            std::string row;
            for (int x = x1; x <= x2; ++x) row += "0123456789abcdef"[at(x, y) & 15];
            rows.push_back(row);
        }
        return rows;
    }

    // View points of the given colour on the whole screen.
    Points points_of(int colour) const {
        // Scanning the whole screen, not just the expected area, also catches stray pixels.
        // Subtracting the origin makes the points comparable with the arguments passed to the
        // drawing calls.
        Points points;
        for (int y = 0; y < video.height(); ++y)
            for (int x = 0; x < video.width(); ++x)
                if (video.pixel(x, y) == colour) points.insert({x - 319, y - 174});
        return points;
    }

    // Members are constructed in declaration order, so video must stay above gfx, which is built
    // from it.
    Video video;
    Graphics gfx{video};
};

// The pictures reach one pixel beyond the box on every side, so a shape that spills over its box
// fails as well as one that is too small.
TEST_F(GraphicsTest, PegDiscIsRoundFilledAndOutlined) {
    gfx.set_colour(4);
    gfx.ellipse(true, -5, -5, 5, 5);
    const std::vector<std::string> disc = {
        ".............",
        "....44444....",
        "...4444444...",
        "..444444444..",
        ".44444444444.",
        ".44444444444.",
        ".44444444444.",
        ".44444444444.",
        ".44444444444.",
        "..444444444..",
        "...4444444...",
        "....44444....",
        ".............",
    };
    // Takes the rows by value and turns background 0 into a dot, which leaves the caller's picture
    // alone and keeps the expected patterns readable.
    auto dotted = [](std::vector<std::string> rows) {
        for (auto& row : rows) std::replace(row.begin(), row.end(), '0', '.');
        return rows;
    };
    EXPECT_EQ(dotted(picture(-6, -6, 6, 6)), disc);

    // The disc must be wiped first; otherwise its colour 4 would still fill the inside of the
    // ring.
    gfx.set_colour(0);
    gfx.rectangle(true, -6, -6, 6, 6);
    gfx.set_colour(4);
    gfx.ellipse(false, -5, -5, 5, 5);
    const std::vector<std::string> ring = {
        ".............",
        "....44444....",
        "...4.....4...",
        "..4.......4..",
        ".4.........4.",
        ".4.........4.",
        ".4.........4.",
        ".4.........4.",
        ".4.........4.",
        "..4.......4..",
        "...4.....4...",
        "....44444....",
        ".............",
    };
    EXPECT_EQ(dotted(picture(-6, -6, 6, 6)), ring);
}

// For boxes of odd and even, round, flat, tall and degenerate sizes: the shape fills
// its box exactly, is symmetric about both axes, a filled one has one run per row,
// and the outline is exactly the 4-connected boundary of the filled shape and is
// itself 8-connected.
TEST_F(GraphicsTest, EllipsesFitTheirBoxAndAreSymmetric) {
    struct Box {
        int x1, y1, x2, y2;
    };
    // The box (12, 7)-(-30, -2) gives its corners in reverse and others are a single pixel wide or
    // high, so corner order and zero extents are covered too.
    const Box boxes[] = {{-5, -5, 5, 5},   {-6, -6, 4, 4},  {0, 0, 9, 9},   {0, 0, 23, 9},
                         {0, 0, 6, 30},    {0, 0, 0, 7},    {0, 0, 7, 0},   {0, 0, 1, 1},
                         {0, 0, 1, 12},    {0, 0, 40, 3},   {0, 0, 0, 0},   {-10, -10, 0, 0},
                         {12, 7, -30, -2}, {-3, -40, 3, 40}};
    for (const Box& b : boxes) {
        // Puts the corners in order for the checks only; the drawing call below still gets them as
        // listed.
        const int left = std::min(b.x1, b.x2), right = std::max(b.x1, b.x2);
        const int top = std::min(b.y1, b.y2), bottom = std::max(b.y1, b.y2);
        SCOPED_TRACE(testing::Message() << "box (" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")");

        Points shapes[2];
        for (const bool filled : {true, false}) {
            gfx.set_colour(0);
            // Clears an area larger than any of the boxes, so nothing of the previous shape is
            // counted with the next.
            gfx.rectangle(true, -100, -100, 100, 100);
            gfx.set_colour(9);
            gfx.ellipse(filled, b.x1, b.y1, b.x2, b.y2);
            const Points points = points_of(9);
            ASSERT_FALSE(points.empty());
            // The limits start at the opposite edges of the box, so they reach the expected values
            // only if drawn points pull them there.
            int min_x = right, max_x = left, min_y = bottom, max_y = top;
            for (const auto& [x, y] : points) {
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
                // Mirroring by the sum of the edges also works for even widths, which have no
                // centre column: in a box from 0 to 9, x = 2 pairs with 7.
                EXPECT_TRUE(points.count({left + right - x, y}) && points.count({x, top + bottom - y}))
                    << "(" << x << ", " << y << ") has no mirror image";
            }
            EXPECT_EQ(min_x, left);
            EXPECT_EQ(max_x, right);
            EXPECT_EQ(min_y, top);
            EXPECT_EQ(max_y, bottom);
            shapes[filled ? 0 : 1] = points;
        }

        const Points& filled = shapes[0];
        const Points& outline = shapes[1];
        for (int y = top; y <= bottom; ++y) {
            // A run from 3 to 7 must count 5 pixels; one hole gives 4. An empty row fails too: for
            // edges 0 and 9 the starting values give -1 - 10 + 1 = -10, not the count 0.
            int count = 0, first = right + 1, last = left - 1;
            for (int x = left; x <= right; ++x)
                if (filled.count({x, y})) ++count, first = std::min(first, x), last = std::max(last, x);
            EXPECT_EQ(count, last - first + 1) << "row " << y << " of the filled shape has a gap";
        }
        // A filled pixel belongs to the boundary when at least one of its four direct neighbours
        // is not filled. In a shape one pixel wide that is every pixel, so there outline and
        // filled shape must be equal.
        Points boundary;
        for (const auto& [x, y] : filled)
            if (!filled.count({x - 1, y}) || !filled.count({x + 1, y}) || !filled.count({x, y - 1}) ||
                !filled.count({x, y + 1}))
                boundary.insert({x, y});
        EXPECT_EQ(outline, boundary);

        // Walks the outline from one of its points through all eight neighbours. A point is queued
        // only when its insertion into reached is new, so the walk ends. Taking begin() is valid
        // because the outline was asserted not to be empty.
        Points reached{*outline.begin()};
        std::vector<std::pair<int, int>> todo{*outline.begin()};
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (outline.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second)
                        todo.push_back({x + dx, y + dy});
        }
        EXPECT_EQ(reached.size(), outline.size()) << "the outline falls apart";
    }
}

// Draws the full ellipse on a screen of its own, leaving the fixture's picture untouched. Mode and
// origin match SetUp, so the points can be compared directly with those of points_of.
Points outline_of(int x1, int y1, int x2, int y2) {
    Video video;
    Graphics gfx(video);
    gfx.set_video_mode(16);
    gfx.set_view_origin(319, 174);
    gfx.set_colour(15);
    gfx.ellipse(false, x1, y1, x2, y2);
    Points points;
    for (int y = 0; y < video.height(); ++y)
        for (int x = 0; x < video.width(); ++x)
            if (video.pixel(x, y) == 15) points.insert({x - 319, y - 174});
    return points;
}

// The arc of the peg's head: from the ray towards (-12, 2) counter-clockwise on the
// screen (through the bottom and the right) to the ray towards (-2, -12).
TEST_F(GraphicsTest, PegHeadArcIsTheLowerRightOfTheOutline) {
    // Seen from the box's centre (-5, -5), the start point lies at (-7, 7) and the end point at
    // (3, -7). The sweep therefore begins at the lower left and ends just right of the top.
    gfx.set_colour(15);
    gfx.arc(-10, -10, 0, 0, -12, 2, -2, -12);
    const Points arc = points_of(15);
    const Points outline = outline_of(-10, -10, 0, 0);
    for (const auto& p : arc) EXPECT_TRUE(outline.count(p)) << "(" << p.first << ", " << p.second << ") is off the outline";

    // Bottom and right of the ellipse are on it, top and left are not, and nothing of
    // the upper left quarter.
    for (const auto& [x, y] : {std::pair{-5, 0}, {0, -5}, {-8, -1}, {-2, -9}}) EXPECT_TRUE(arc.count({x, y})) << x << ", " << y;
    // These points pin down the two ends. From the centre, (-8, -1) is at (-3, 4), just past the
    // start ray, and (-9, -2) at (-4, 3), just before it. Likewise (-2, -9) comes before the end
    // ray and (-3, -10) after it.
    for (const auto& [x, y] : {std::pair{-5, -10}, {-10, -5}, {-9, -2}, {-3, -10}})
        EXPECT_FALSE(arc.count({x, y})) << x << ", " << y;
    for (const auto& [x, y] : arc) EXPECT_FALSE(x < -5 && y < -5) << x << ", " << y;
}

TEST_F(GraphicsTest, ArcsSweepCounterClockwiseOnTheScreen) {
    // Rays right, up, left and down on the screen; each arc is one quarter.
    const std::pair<int, int> rays[] = {{20, 0}, {0, -20}, {-20, 0}, {0, 20}};
    // The first box is centred on a pixel, the second on (0.5, 0.5) between pixels, so both kinds
    // of centre are tried with the same rays.
    for (const auto& box : {std::vector<int>{-9, -6, 9, 6}, std::vector<int>{-8, -5, 9, 6}}) {
        const Points outline = outline_of(box[0], box[1], box[2], box[3]);
        // Dividing by 2.0 keeps the half: -8 and 9 give 0.5, where integer division would give 0
        // and misplace the quarters.
        const double cx = (box[0] + box[2]) / 2.0, cy = (box[1] + box[3]) / 2.0;
        Points all;
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(testing::Message() << "quarter " << q << " of box starting " << box[0]);
            gfx.set_colour(0);
            gfx.rectangle(true, -30, -30, 30, 30);
            gfx.set_colour(15);
            const auto [x3, y3] = rays[q];
            // The remainder lets the last quarter, which starts at the downward ray, end at the
            // first ray again.
            const auto [x4, y4] = rays[(q + 1) % 4];
            gfx.arc(box[0], box[1], box[2], box[3], x3, y3, x4, y4);
            const Points arc = points_of(15);
            ASSERT_FALSE(arc.empty());
            for (const auto& [x, y] : arc) {
                // The comparisons include the centre lines, so a pixel on an axis may belong to
                // either neighbouring quarter. For the first box, (0, -6) is accepted in quarters
                // 0 and 1.
                const bool right = x >= cx, up = y <= cy, left = x <= cx, down = y >= cy;
                const bool in_quarter[] = {right && up, up && left, left && down, down && right};
                EXPECT_TRUE(in_quarter[q]) << x << ", " << y;
                EXPECT_TRUE(outline.count({x, y}));
            }
            all.insert(arc.begin(), arc.end());
        }
        // Together the four arcs must give the outline without a gap where one ends and the next
        // begins.
        EXPECT_EQ(all, outline);
    }

    // The same ray for start and end gives the whole outline.
    gfx.set_colour(0);
    gfx.rectangle(true, -30, -30, 30, 30);
    gfx.set_colour(15);
    // From the centre (0, 0), the points (3, 5) and (6, 10) lie in the same direction at different
    // distances, so only the direction may decide that the rays are equal.
    gfx.arc(-9, -6, 9, 6, 3, 5, 6, 10);
    EXPECT_EQ(points_of(15), outline_of(-9, -6, 9, 6));
}

TEST_F(GraphicsTest, RectanglesIncludeBothCornersAndAreClipped) {
    gfx.set_colour(1);
    // On the screen this spans x from -320 to 958, cut to 0-639, and y from 0 to 348. Row 349 is
    // just outside and must keep colour 0.
    gfx.rectangle(true, -639, -174, 639, 174);  // the board's whole-screen fill
    for (int y = 0; y < 350; ++y)
        for (const int x : {0, 320, 639}) EXPECT_EQ(video.pixel(x, y), y <= 348 ? 1 : 0) << x << ", " << y;

    gfx.set_colour(0);
    // The corners are given in reverse, and the inside must keep the 1s of the earlier fill.
    gfx.rectangle(false, 3, 2, -3, -2);
    EXPECT_EQ(picture(-4, -3, 4, 3), (std::vector<std::string>{
                                         "111111111",
                                         "100000001",
                                         "101111101",
                                         "101111101",
                                         "101111101",
                                         "100000001",
                                         "111111111",
                                     }));
    gfx.set_colour(7);
    // The same box filled covers 7 by 5 pixels, including the edges the outline occupied.
    gfx.rectangle(true, -3, -2, 3, 2);
    EXPECT_EQ(picture(-4, -3, 4, 3), (std::vector<std::string>{
                                         "111111111",
                                         "177777771",
                                         "177777771",
                                         "177777771",
                                         "177777771",
                                         "177777771",
                                         "111111111",
                                     }));
}

// The pointer picture: a closed polyline of move_to / line_to filled from inside.
TEST_F(GraphicsTest, PolylineAndFloodFillMakeTheSymmetricArrow) {
    gfx.set_colour(3);
    gfx.rectangle(true, -10, -10, 13, 11);
    gfx.set_colour(0);
    gfx.move_to(0, 0);
    // Each line starts where the last one ended, and the final point returns to (0, 0). The path
    // must close, or the fill would leak out into the colour 3 around it.
    for (const auto& [x, y] : {std::pair{-5, -5}, {-2, -5}, {-2, -9}, {2, -9}, {2, -5}, {5, -5}, {0, 0}}) gfx.line_to(x, y);
    gfx.set_colour(10);
    // The seed is the single inside pixel above the tip, with border pixels on both sides, so the
    // fill has to climb from there through the head into the shaft.
    gfx.flood_fill(0, -1, 0);
    EXPECT_EQ(picture(-6, -10, 6, 1), (std::vector<std::string>{
                                          "3333333333333",
                                          "3333000003333",
                                          "33330aaa03333",
                                          "33330aaa03333",
                                          "33330aaa03333",
                                          "30000aaa00003",
                                          "330aaaaaaa033",
                                          "3330aaaaa0333",
                                          "33330aaa03333",
                                          "333330a033333",
                                          "3333330333333",
                                          "3333333333333",
                                      }));
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderColour) {
    gfx.set_colour(1);
    gfx.rectangle(true, -50, -50, 50, 50);
    // Frame and diagonal are both drawn in 0, the border colour. The diagonal's ends touch the
    // frame's corners, which splits the inside into two closed halves.
    gfx.set_colour(0);
    gfx.rectangle(false, -20, -20, 20, 20);
    gfx.move_to(-19, -19);
    gfx.line_to(19, 19);  // a diagonal: 8-connected, no 4-connected way through
    // A copy of the whole screen taken before the fill tells border pixels from the rest
    // afterwards.
    const Video before = video;

    gfx.set_colour(7);
    gfx.flood_fill(10, -10, 0);
    for (int y = -50; y <= 50; ++y)
        for (int x = -50; x <= 50; ++x) {
            const bool inside = x > -20 && x < 20 && y > -20 && y < 20;
            // The seed (10, -10) lies where y < x, so only that half of the inside turns 7. Border
            // pixels stay 0, and the other half and the area outside the frame stay 1.
            const int want = before.pixel(319 + x, 174 + y) == 0 ? 0 : (inside && y < x ? 7 : 1);
            ASSERT_EQ(at(x, y), want) << "at " << x << ", " << y;
        }

    // Filling with the colour already there ends and changes nothing; a start on the
    // border or off the screen does nothing.
    const Video filled = video;
    // The half is already 7, so a fill that marks its progress by colour alone finds no change
    // between visited and unvisited pixels. The last two starts fall at screen x = -81 and y =
    // 374.
    gfx.flood_fill(10, -10, 0);
    gfx.flood_fill(-20, 0, 0);
    gfx.flood_fill(-400, 0, 0);
    gfx.flood_fill(0, 200, 0);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(video.pixel(x, y), filled.pixel(x, y)) << "at screen " << x << ", " << y;
}

TEST_F(GraphicsTest, ImagesAreCapturedAndPutBack) {
    gfx.set_colour(3);
    gfx.rectangle(true, -20, -20, 20, 20);
    gfx.set_colour(0);
    gfx.ellipse(true, -5, -5, 5, 5);
    gfx.set_colour(4);
    gfx.ellipse(true, -10, -10, 0, 0);
    const std::vector<std::string> drawn = picture(-10, -10, 13, 11);

    // The corners are given in reverse and both are included: 13 + 10 + 1 = 24 columns and 11 + 10
    // + 1 = 22 rows.
    const Image image = gfx.get_image(13, 11, -10, -10);
    ASSERT_EQ(image.width, 24);
    ASSERT_EQ(image.height, 22);
    ASSERT_EQ(image.pixels.size(), 24u * 22u);
    EXPECT_EQ(image.pixels[0], at(-10, -10));
    // Pixels are stored row by row from the top left, so row 5, column 10 is view point (-10 + 10,
    // -10 + 5) = (0, -5).
    EXPECT_EQ(image.pixels[5 * 24 + 10], at(0, -5));

    // The area is wiped first; without that the comparison would pass even if put_image drew
    // nothing.
    gfx.set_colour(3);
    gfx.rectangle(true, -10, -10, 13, 11);
    gfx.put_image(-10, -10, image);
    EXPECT_EQ(picture(-10, -10, 13, 11), drawn);

    // Elsewhere it replaces what is there, 0s included; off the edge it is clipped.
    gfx.set_colour(14);
    gfx.rectangle(true, 50, 50, 80, 80);
    gfx.put_image(52, 53, image);
    EXPECT_EQ(picture(52, 53, 75, 74), drawn);
    EXPECT_EQ(at(51, 53), 14);
    gfx.put_image(-330, -180, image);  // top-left corner at screen (-11, -6)
    // With the corner at (-11, -6), screen pixel (0, 0) shows column 11, row 6 of the image, and
    // (12, 15) shows its last pixel, column 23, row 21.
    EXPECT_EQ(video.pixel(0, 0), image.pixels[6 * 24 + 11]);
    EXPECT_EQ(video.pixel(12, 15), image.pixels[21 * 24 + 23]);
    // The corner lands at screen (634, 344), so only 6 columns and 6 rows are visible.
    gfx.put_image(315, 170, image);  // past the bottom right corner

    // The area is 4 by 4 pixels, with its first two rows and columns off the screen. Those read as
    // 0, and index 2 * 4 + 2 is the first pixel that is on it.
    const Image corner = gfx.get_image(-321, -176, -318, -173);  // screen (-2, -2)-(1, 1)
    ASSERT_EQ(corner.pixels.size(), 16u);
    EXPECT_EQ(corner.pixels[0], 0);
    EXPECT_EQ(corner.pixels[2 * 4 + 2], video.pixel(0, 0));
}

// Coordinates far off the screen, in any primitive, end quickly and draw only what
// falls on the screen.
TEST_F(GraphicsTest, WildCoordinatesAreSafe) {
    // Adding an origin to such coordinates can leave the range of int: hi + hi does not fit. The
    // calls must cope with the extremes of both the origin and the arguments.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    gfx.set_view_origin(hi, lo);
    gfx.set_colour(2);
    gfx.rectangle(true, lo, lo, hi, hi);
    EXPECT_EQ(video.pixel(0, 0), 2);
    EXPECT_EQ(video.pixel(639, 349), 2);
    gfx.set_view_origin(0, 0);
    gfx.set_colour(3);
    gfx.rectangle(false, lo, lo, hi, hi);
    gfx.ellipse(true, lo, lo, hi, hi);
    gfx.ellipse(false, lo, 10, hi, 20);
    gfx.arc(lo, lo, hi, hi, lo, 0, hi, lo);
    gfx.move_to(lo, lo);
    gfx.line_to(hi, hi);
    gfx.flood_fill(hi, 0, 0);
    // The requested area is about 2^32 pixels a side, which could not be allocated; the captured
    // image is limited to 2048 by 2048.
    const Image image = gfx.get_image(lo, lo, hi, hi);
    EXPECT_EQ(image.width, 2048);
    EXPECT_EQ(image.height, 2048);
    gfx.put_image(lo, hi, image);
    gfx.put_image(0, 0, Image{5, 5, {}});  // pixels missing: not drawn
    EXPECT_EQ(video.pixel(320, 175), 3);  // inside the huge disc, whose outline is off the screen
}

// Row and column count from 0. The defaulted comparison lets EXPECT_EQ take whole positions.
struct TextPosition {
    int row, col;
    bool operator==(const TextPosition&) const = default;
};
// GoogleTest uses this operator to print a position when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TextPosition& p) { return out << "row " << p.row << ", column " << p.col; }

// Where the library's text goes next: the cell a marker character lands in (it
// stays written there, and the text position moves on past it).
TextPosition text_position(Graphics& gfx, const Video& video) {
    // Writes one character and compares the cells with a snapshot taken before. A cell counts only
    // if it holds the marker and has changed, so a marker left by an earlier call is not mistaken
    // for the new one. Since this alters the screen and the position, tests must check the
    // affected cells before calling it.
    constexpr char marker = '\xFE';
    std::vector<Cell> before;
    for (int r = 0; r < Video::rows; ++r)
        for (int c = 0; c < Video::max_cols; ++c) before.push_back(video.cell(r, c));
    gfx.out_text(std::string(1, marker));
    for (int r = 0; r < Video::rows; ++r)
        for (int c = 0; c < Video::max_cols; ++c)
            if (video.cell(r, c).ch == static_cast<std::uint8_t>(marker) &&
                !(before[static_cast<std::size_t>(r * Video::max_cols + c)] == video.cell(r, c)))
                return {r, c};
    // No cell changed to the marker; this impossible position makes the caller's comparison fail.
    return {-1, -1};
}

TEST(GraphicsModes, ModeChangesAndConfiguration) {
    struct Case {
        AdapterKind adapter;
        int mode;
        VideoConfig want;
        int colour;
    };
    // The expected colour is the highest index of the mode, colours - 1: 15, 3 or 1. Text modes
    // report a size of 0 by 0 pixels, and the last number of each configuration follows the
    // adapter, not the mode.
    const Case cases[] = {
        {AdapterKind::vga, 16, {640, 350, 80, 25, 16, 16, 24}, 15},
        {AdapterKind::vga, 5, {320, 200, 40, 25, 4, 5, 24}, 3},
        {AdapterKind::vga, 6, {640, 200, 80, 25, 2, 6, 24}, 1},
        {AdapterKind::vga, 3, {0, 0, 80, 25, 16, 3, 24}, 15},
        {AdapterKind::ega, 16, {640, 350, 80, 25, 16, 16, 4}, 15},
        {AdapterKind::cga, 6, {640, 200, 80, 25, 2, 6, 2}, 1},
        {AdapterKind::mono, 7, {0, 0, 80, 25, 16, 7, 1}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Video video(c.adapter);
        Graphics gfx(video);
        // Taken before any mode change, as restore_start_mode() must return to this mode.
        const int start_mode = video.mode();
        // Values other than 0 are set on purpose: without them, the later checks could not tell a
        // reset by the mode change from no reset at all.
        gfx.set_view_origin(10, 10);
        gfx.set_text_position(5, 5);
        ASSERT_TRUE(gfx.set_video_mode(c.mode));
        const VideoConfig got = gfx.video_config();
        EXPECT_EQ(got.width_px, c.want.width_px);
        EXPECT_EQ(got.height_px, c.want.height_px);
        EXPECT_EQ(got.text_cols, c.want.text_cols);
        EXPECT_EQ(got.text_rows, c.want.text_rows);
        EXPECT_EQ(got.colours, c.want.colours);
        EXPECT_EQ(got.mode, c.want.mode);
        EXPECT_EQ(got.display_type, c.want.display_type);
        EXPECT_EQ(gfx.colour(), c.colour);
        if (video.is_graphics()) {  // the origin is back at the corner
            // Draws a single pixel without choosing a colour first, which also proves that the
            // reported colour is the one in use. An origin left at (10, 10) would light the wrong
            // pixel.
            gfx.rectangle(true, 0, 0, 0, 0);
            EXPECT_EQ(video.pixel(0, 0), c.colour);
        }
        EXPECT_EQ(text_position(gfx, video), (TextPosition{0, 0}));
        gfx.restore_start_mode();
        EXPECT_EQ(video.mode(), start_mode);
    }

    // A mode the adapter cannot show is refused and changes nothing.
    Video cga(AdapterKind::cga);
    Graphics gfx(cga);
    // The position is moved away from (0, 0) so that a refused mode change that still reset it
    // would show.
    gfx.set_text_position(3, 4);
    EXPECT_FALSE(gfx.set_video_mode(16));
    EXPECT_EQ(cga.mode(), 3);
    EXPECT_EQ(text_position(gfx, cga), (TextPosition{3, 4}));
    EXPECT_EQ(gfx.video_config().mode, 3);
}

// Reads every column of the row, so callers can compare a full row with an 80-character string or
// cut off the start with substr.
std::string row_text(const Video& video, int row) {
    std::string text;
    for (int col = 0; col < Video::max_cols; ++col) text += static_cast<char>(video.cell(row, col).ch);
    return text;
}

// Accepts either a space or character 0, so the tests do not depend on which one clearing or
// scrolling writes.
bool blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// Paragraph output as the instruction pages use it: lines of exactly 80 characters
// wrap by themselves, shorter ones end with '\n'; past the last row the screen scrolls.
TEST(GraphicsText, TextModeWrapsAtColumn80AndScrolls) {
    Video video;
    Graphics gfx(video);
    ASSERT_TRUE(gfx.set_video_mode(3));
    gfx.set_background_colour(1);
    gfx.clear_screen();
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            ASSERT_TRUE(blank(video.cell(row, col))) << row << ", " << col;
            // The attribute holds the background in its high four bits and the text colour in its
            // low four: background 1 and the initial text colour 7 give 0x17.
            ASSERT_EQ(video.cell(row, col).attr, 0x17) << row << ", " << col;
        }

    gfx.set_text_position(1, 0);
    gfx.set_text_colour(15);
    const std::string full(80, 'a');
    // The 80 letters fill row 1, "bc" wraps to row 2 without a newline, and '\n' takes 'd' to row
    // 3.
    gfx.out_text(full + "bc\nd");
    EXPECT_EQ(row_text(video, 1), full);
    EXPECT_EQ(row_text(video, 2).substr(0, 2), "bc");
    EXPECT_TRUE(blank(video.cell(2, 2)));
    EXPECT_EQ(video.cell(3, 0).ch, 'd');
    EXPECT_EQ(video.cell(1, 79).attr, 0x1F);
    EXPECT_EQ(video.cell(3, 0).attr, 0x1F);
    // The cell after 'd' keeps the attribute from the clear, as writing changes only the cells it
    // uses. This has to be checked before text_position, which puts its marker in that very cell.
    EXPECT_EQ(video.cell(3, 1).attr, 0x17);
    EXPECT_EQ(text_position(gfx, video), (TextPosition{3, 1}));

    gfx.set_text_position(24, 0);
    // 'x' is written in the last row, then the newline scrolls it up to row 23 and 'y' takes its
    // place at (24, 0).
    gfx.out_text("x\ny");
    EXPECT_EQ(row_text(video, 0), full);  // everything moved up one row
    EXPECT_EQ(video.cell(23, 0).ch, 'x');
    EXPECT_EQ(video.cell(24, 0).ch, 'y');
    EXPECT_TRUE(blank(video.cell(24, 1)));
    // The row that scrolling brings in gets the current attribute 0x1F, not the 0x17 of the
    // earlier clear.
    EXPECT_EQ(video.cell(24, 1).attr, 0x1F);
    EXPECT_EQ(text_position(gfx, video), (TextPosition{24, 1}));

    gfx.clear_screen();
    EXPECT_EQ(video.cell(0, 0).attr, 0x1F);
    EXPECT_TRUE(blank(video.cell(0, 0)));
    EXPECT_EQ(text_position(gfx, video), (TextPosition{0, 0}));
}

TEST(GraphicsText, GraphicsModeDrawsGlyphsAndClears) {
    Video video;
    Graphics gfx(video);
    ASSERT_TRUE(gfx.set_video_mode(16));
    gfx.set_text_colour(14);
    gfx.set_text_position(2, 3);
    gfx.out_text("AB");
    EXPECT_EQ(video.cell(2, 3).ch, 'A');
    EXPECT_EQ(video.cell(2, 4).ch, 'B');
    EXPECT_EQ(text_position(gfx, video), (TextPosition{2, 5}));
    // A cell is 640 / 80 = 8 pixels wide and 350 / 25 = 14 high, so row 2, column 3 covers x from
    // 24 to 31 and y from 28 to 41. Counting lit pixels shows that a glyph was drawn without
    // fixing its shape.
    int lit = 0;
    for (int y = 28; y < 42; ++y)
        for (int x = 24; x < 32; ++x) {
            EXPECT_TRUE(video.pixel(x, y) == 0 || video.pixel(x, y) == 14);
            lit += video.pixel(x, y) == 14;
        }
    EXPECT_GT(lit, 0);

    // Covers the whole screen, so the check below proves that clear_screen resets pixels
    // everywhere and not only where text stood.
    gfx.set_colour(5);
    gfx.rectangle(true, 0, 0, 639, 349);
    gfx.clear_screen();
    EXPECT_TRUE(blank(video.cell(2, 3)));
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(video.pixel(x, y), 0) << x << ", " << y;
    EXPECT_EQ(text_position(gfx, video), (TextPosition{0, 0}));
}

}  // namespace
}  // namespace pc
