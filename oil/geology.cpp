// SPDX-License-Identifier: MIT
// Prospect generation: two midpoint-displacement surfaces and the levels read from them.
#include "oil/geology.h"

#include <algorithm>

#include "oil/numbers.h"

namespace oil {

namespace {

// The count of barren cells per step of risk. It is held as a single, and the
// risk bands are drawn with it: 192 cells give 7.4999998, so a risk of 7.
constexpr double barren_per_risk = 25.6f;
// The oil-water contact's limit below the crest, as fractions of the relief.
constexpr double contact_test_fraction = 0.3f;
constexpr double contact_limit_fraction = 0.25;

// One displacement: roughness x (rnd - 0.5) x step, held as a single.
float displacement(int roughness, int step, const GenerationServices& services) {
    return to_single(roughness * (services.rnd() - 0.5) * step);
}

// The mean of two cells, their sum taken as 16-bit integers and the half held as a single.
float mean_of(std::int16_t a, std::int16_t b) {
    return to_single(static_cast<std::int16_t>(a + b) / 2.0);
}

}  // namespace

std::int16_t build_surface(Grid& grid, int roughness, bool track_centre,
                           const std::string& progress_word, int progress_pass,
                           const GenerationServices& services) {
    std::int16_t centre_max = 0;
    for (int phase = 4; phase >= 1; --phase) {
        const int step = 1 << phase;
        const int half = step / 2;

        // Pass 1: midpoints along the rows.
        for (int r = 0; r <= last_grid_index; r += step) {
            for (int c = half; c <= last_grid_index; c += step) {
                const float d = displacement(roughness, step, services);
                const float a = mean_of(grid[r][c - half], grid[r][c + half]);
                grid[r][c] = to_int(static_cast<double>(d) + a);
            }
        }
        // Pass 2: midpoints along the columns.
        for (int c = 0; c <= last_grid_index; c += step) {
            for (int r = half; r <= last_grid_index; r += step) {
                const float d = displacement(roughness, step, services);
                const float a = mean_of(grid[r - half][c], grid[r + half][c]);
                grid[r][c] = to_int(static_cast<double>(d) + a);
            }
        }
        if (progress_pass == 2) services.progress_line(progress_word, 5 - phase);

        // Pass 3: centre points, from the two diagonals.
        for (int c = half; c <= last_grid_index; c += step) {
            for (int r = half; r <= last_grid_index; r += step) {
                const float d = displacement(roughness, step, services);
                const float a1 = mean_of(grid[r + half][c - half], grid[r - half][c + half]);
                const float a2 = mean_of(grid[r + half][c + half], grid[r - half][c - half]);
                const float a = to_single((static_cast<double>(a2) + a1) / 2.0);
                grid[r][c] = to_int(static_cast<double>(d) + a);
                if (track_centre && grid[r][c] > centre_max) centre_max = grid[r][c];
            }
        }
        if (progress_pass == 3) services.progress_line(progress_word, 5 - phase);
    }
    return centre_max;
}

std::int16_t risk_for(int barren_count) {
    const std::int16_t risk = to_int(barren_count / barren_per_risk);
    return std::max<std::int16_t>(risk, 1);
}

void generate_prospect(Prospect& p, const GenerationServices& services) {
    services.progress_line("Generating Prospect", -1);
    p.centre_max = build_surface(p.depth_grid, depth_roughness, true, "Phase", 2, services);

    p.depth_offset = to_int(-services.rnd() * 20000 - 500);
    p.crest_depth = to_int(p.centre_max + p.depth_offset);
    p.lowest_depth = p.crest_depth;
    for (auto& row : p.depth_grid) {
        for (auto& depth : row) {
            depth = to_int(depth + p.depth_offset);
            p.lowest_depth = std::min(p.lowest_depth, depth);
        }
    }

    services.progress_line("Getting Leases", -1);
    services.reseed();
    build_surface(p.pay_grid, pay_roughness, false, "Block", 3, services);

    p.barren_count = 0;
    for (auto& row : p.pay_grid) {
        for (auto& pay : row) {
            if (pay < 0) {
                pay = 0;
                ++p.barren_count;
            }
        }
    }
    p.risk_factor = risk_for(p.barren_count);

    p.relief = to_int(p.crest_depth - p.lowest_depth);
    // A relief of 3 ft or less rounds to an interval of 0, which the map and the
    // view divide by; 1 ft keeps them drawable and changes no other prospect.
    p.contour_interval = std::max<std::int16_t>(to_int(p.relief / 7.0), 1);

    p.gas_oil_contact = to_int(p.crest_depth - p.relief * services.rnd());
    const std::int16_t above_lowest = to_int(p.gas_oil_contact - p.lowest_depth);
    p.oil_water_contact = to_single(p.gas_oil_contact - above_lowest * services.rnd());
    // The oil-water contact stays at least a quarter of the relief below the crest.
    if (p.crest_depth - contact_test_fraction * p.relief < p.oil_water_contact) {
        p.oil_water_contact = to_single(p.crest_depth - contact_limit_fraction * p.relief);
    }
}

}  // namespace oil
