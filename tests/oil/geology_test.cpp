// SPDX-License-Identifier: MIT
// Prospect generation: reproducible grids, the derived levels and their rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "oil/geology.h"
#include "oil/numbers.h"

namespace oil {
namespace {

// Generation from two seeds on a plain generator, its progress lines kept as text.
struct SeededRun {
    SeededRun(float depth_seed, float pay_seed) {
        random.seed(depth_seed);
        services.rnd = [this] { return random.next(); };
        services.reseed = [this, pay_seed] { random.seed(pay_seed); };
        services.progress_line = [this](const std::string& word, int number) {
            lines.push_back(number < 0 ? word : word + format_number(number));
        };
        generate_prospect(prospect, services);
    }
    RandomGenerator random;
    GenerationServices services;
    Prospect prospect;
    std::vector<std::string> lines;
};

// Generation where every draw of rnd gives the same value.
Prospect constant_draws(double value) {
    GenerationServices services;
    services.rnd = [value] { return value; };
    services.reseed = [] {};
    services.progress_line = [](const std::string&, int) {};
    Prospect p;
    generate_prospect(p, services);
    return p;
}

std::uint32_t checksum(const Grid& grid) {
    std::uint32_t h = 0;
    for (const auto& row : grid)
        for (std::int16_t v : row) h = h * 31 + static_cast<std::uint16_t>(v);
    return h;
}

// The expected values were worked out with a separate implementation of the
// same procedure, written from its description, not from this code.
struct Expected {
    float depth_seed, pay_seed;
    std::int16_t centre_max, depth_offset, crest_depth, lowest_depth, relief, contour_interval;
    std::int16_t gas_oil_contact;
    float oil_water_contact;
    std::int16_t barren_count, risk_factor;
    std::uint32_t depth_sum, pay_sum;
};

const Expected expected_prospects[] = {
    {1234.5f, 1234.75f, 11, -19511, -19500, -19566, 66, 9, -19526, -19534.0390625f, 40, 2,
     3540548213u, 1269801298u},
    {43200.0f, 43201.5f, 49, -6452, -6403, -6517, 114, 16, -6496, -6516.53564453125f, 40, 2,
     511978960u, 972939387u},
    // No centre point above 0: the crest is the offset, yet midpoints stand higher.
    {4.778517723083496f, 5.162996292114258f, 0, -11126, -11126, -11192, 66, 9, -11178,
     -11178.1826171875f, 242, 9, 2223327119u, 2957148191u},
    // The oil-water contact is pulled down to a quarter of the relief below the
    // crest, which leaves it above the gas-oil contact.
    {35.92127227783203f, 36.30575180053711f, 65, -15758, -15693, -15794, 101, 14, -15719,
     -15718.25f, 86, 3, 2931177516u, 2343480343u},
};

TEST(GenerateProspect, MatchesIndependentlyWorkedValues) {
    for (const auto& e : expected_prospects) {
        SCOPED_TRACE("seeds " + std::to_string(e.depth_seed) + ", " + std::to_string(e.pay_seed));
        const SeededRun run(e.depth_seed, e.pay_seed);
        const Prospect& p = run.prospect;
        EXPECT_EQ(p.centre_max, e.centre_max);
        EXPECT_EQ(p.depth_offset, e.depth_offset);
        EXPECT_EQ(p.crest_depth, e.crest_depth);
        EXPECT_EQ(p.lowest_depth, e.lowest_depth);
        EXPECT_EQ(p.relief, e.relief);
        EXPECT_EQ(p.contour_interval, e.contour_interval);
        EXPECT_EQ(p.gas_oil_contact, e.gas_oil_contact);
        EXPECT_EQ(p.oil_water_contact, e.oil_water_contact);
        EXPECT_EQ(p.barren_count, e.barren_count);
        EXPECT_EQ(p.risk_factor, e.risk_factor);
        EXPECT_EQ(checksum(p.depth_grid), e.depth_sum);
        EXPECT_EQ(checksum(p.pay_grid), e.pay_sum);
    }
    const SeededRun first(1234.5f, 1234.75f);
    EXPECT_EQ(first.prospect.depth_grid[8][8], -19543);
    EXPECT_EQ(first.prospect.depth_grid[4][12], -19542);
    EXPECT_EQ(first.prospect.depth_grid[16][5], -19522);
    EXPECT_EQ(first.prospect.pay_grid[8][8], 25);
    EXPECT_EQ(first.prospect.pay_grid[4][12], 9);
}

TEST(GenerateProspect, SameSeedsSameProspectOtherPaySeedSameDepths) {
    const SeededRun a(777.25f, 778.0f), b(777.25f, 778.0f), c(777.25f, 9.5f);
    EXPECT_EQ(a.prospect.depth_grid, b.prospect.depth_grid);
    EXPECT_EQ(a.prospect.pay_grid, b.prospect.pay_grid);
    EXPECT_EQ(a.prospect.oil_water_contact, b.prospect.oil_water_contact);
    // The reseed between the grids: the depths do not depend on the second seed.
    EXPECT_EQ(a.prospect.depth_grid, c.prospect.depth_grid);
    EXPECT_EQ(a.prospect.depth_offset, c.prospect.depth_offset);
    EXPECT_NE(a.prospect.pay_grid, c.prospect.pay_grid);
}

TEST(GenerateProspect, InvariantsOverManySeeds) {
    for (int tick = 0; tick < 300; ++tick) {
        const float seed = static_cast<float>(tick * 0.0549254932197992 * 97);
        const SeededRun run(seed, seed + 0.5f);
        const Prospect& p = run.prospect;
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (int r : {0, last_grid_index})
            for (int c : {0, last_grid_index}) {
                EXPECT_EQ(p.depth_grid[r][c], p.depth_offset);
                EXPECT_EQ(p.pay_grid[r][c], 0);
            }
        int negative_pay = 0;
        std::int16_t lowest = p.depth_grid[0][0];
        for (int r = 0; r < grid_points; ++r)
            for (int c = 0; c < grid_points; ++c) {
                negative_pay += p.pay_grid[r][c] < 0;
                EXPECT_LE(p.pay_grid[r][c], 60);
                EXPECT_NE(p.depth_grid[r][c], drilled_mark);
                EXPECT_LE(p.depth_grid[r][c], p.depth_offset + 135);
                lowest = std::min(lowest, p.depth_grid[r][c]);
            }
        EXPECT_EQ(negative_pay, 0);
        EXPECT_EQ(p.lowest_depth, lowest);
        EXPECT_GE(p.depth_offset, -20500);
        EXPECT_LE(p.depth_offset, -500);
        EXPECT_LE(p.lowest_depth, p.depth_offset);
        EXPECT_GE(p.crest_depth, p.depth_offset);
        EXPECT_EQ(p.relief, p.crest_depth - p.lowest_depth);
        EXPECT_GE(p.contour_interval, 1);
        EXPECT_GE(p.gas_oil_contact, p.lowest_depth);
        EXPECT_LE(p.gas_oil_contact, p.crest_depth);
        EXPECT_LE(p.oil_water_contact, p.crest_depth - 0.25 * p.relief);
        EXPECT_EQ(p.risk_factor, risk_for(p.barren_count));
        EXPECT_LE(p.barren_count, 285);
    }
}

TEST(GenerateProspect, TenProgressLines) {
    const SeededRun run(1234.5f, 1234.75f);
    const std::vector<std::string> expected = {
        "Generating Prospect", "Phase 1 ", "Phase 2 ", "Phase 3 ", "Phase 4 ",
        "Getting Leases",      "Block 1 ", "Block 2 ", "Block 3 ", "Block 4 "};
    EXPECT_EQ(run.lines, expected);
}

TEST(GenerateProspect, ProgressAndReseedComeBetweenTheRightDraws) {
    // Draws per phase (steps 16, 8, 4, 2): rows 2, 6, 20, 72; columns the same;
    // centres 1, 4, 16, 64; so 285 per grid, and the offset takes one more.
    int draws = 0;
    std::vector<std::pair<std::string, int>> events;
    GenerationServices services;
    services.rnd = [&] { ++draws; return 0.25; };
    services.reseed = [&] { events.emplace_back("reseed", draws); };
    services.progress_line = [&](const std::string& word, int) { events.emplace_back(word, draws); };
    Prospect p;
    generate_prospect(p, services);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Generating Prospect", 0}, {"Phase", 4},   {"Phase", 5 + 12},  {"Phase", 21 + 40},
        {"Phase", 77 + 144},       {"Getting Leases", 286}, {"reseed", 286},
        {"Block", 286 + 5},        {"Block", 286 + 21}, {"Block", 286 + 77}, {"Block", 286 + 285}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(draws, 286 + 285 + 2);  // the two contacts take the last draws
}

TEST(GenerateProspect, FlatProspectGetsAnIntervalOfOne) {
    // Every draw 0.5: no displacement anywhere, the offset is -10500, relief 0.
    const Prospect p = constant_draws(0.5);
    EXPECT_EQ(p.depth_offset, -10500);
    EXPECT_EQ(p.crest_depth, -10500);
    EXPECT_EQ(p.lowest_depth, -10500);
    EXPECT_EQ(p.relief, 0);
    EXPECT_EQ(p.contour_interval, 1);  // relief / 7 rounds to 0; the map divides by it
    EXPECT_EQ(p.gas_oil_contact, p.crest_depth);
    EXPECT_EQ(p.oil_water_contact, p.crest_depth);
    EXPECT_EQ(p.barren_count, 0);
    EXPECT_EQ(p.risk_factor, 1);
}

TEST(GenerateProspect, AllDrawsZeroMakesEveryInnerPayCellBarren) {
    const Prospect p = constant_draws(0.0);
    EXPECT_EQ(p.barren_count, 285);
    EXPECT_EQ(p.risk_factor, 11);
    EXPECT_EQ(p.centre_max, 0);
    EXPECT_EQ(p.depth_offset, -500);
    EXPECT_EQ(p.crest_depth, -500);
    EXPECT_EQ(p.lowest_depth, -500 - 124);
}

TEST(RiskFor, Bands) {
    const std::pair<int, int> cases[] = {{0, 1},   {38, 1},   {39, 2},   {64, 2},  {65, 3},
                                         {89, 3},  {90, 4},   {115, 4},  {116, 5}, {140, 5},
                                         {141, 6}, {166, 6},  {167, 7},  {192, 7}, {193, 8},
                                         {217, 8}, {218, 9},  {243, 9},  {244, 10}, {268, 10},
                                         {269, 11}, {285, 11}};
    for (const auto& [count, risk] : cases) EXPECT_EQ(risk_for(count), risk) << "count " << count;
}

TEST(BuildSurface, CornersKeepTheirValuesAndCentreMaxStartsAtZero) {
    GenerationServices services;
    services.rnd = [] { return 0.0; };  // every displacement negative
    services.progress_line = [](const std::string&, int) {};
    Grid grid{};
    EXPECT_EQ(build_surface(grid, depth_roughness, true, "Phase", 2, services), 0);
    EXPECT_EQ(grid[0][0], 0);
    EXPECT_EQ(grid[16][16], 0);
    EXPECT_EQ(grid[0][8], -72);  // 9 x -0.5 x 16 on the mean of two corners
    EXPECT_EQ(grid[8][8], -72);  // the diagonals of the first centre are corners
    EXPECT_EQ(grid[4][4], -90);
}

}  // namespace
}  // namespace oil
