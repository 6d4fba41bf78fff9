// SPDX-License-Identifier: MIT
// The oil-water contact's band below the crest: moved up to a quarter of the relief only when it lies above three tenths of it.
#include <gtest/gtest.h>

#include "oil/geology.h"
#include "oil/numbers.h"

namespace oil {
namespace {

Prospect prospect_of_tick(int tick) {
    // The seeds of a game started at that tick, as the invariants over many seeds use them.
    const float seed = static_cast<float>(tick * 0.0549254932197992 * 97);
    RandomGenerator random;
    random.seed(seed);
    GenerationServices services;
    services.rnd = [&random] { return random.next(); };
    services.reseed = [&random, seed] { random.seed(seed + 0.5f); };
    services.progress_line = [](const std::string&, int) {};
    Prospect p;
    generate_prospect(p, services);
    return p;
}

TEST(ContactBand, AContactBetweenThreeAndFourTenthsOfTheReliefBelowTheCrestStays) {
    // Tick 171 draws a contact about 0.35 of the relief below the crest.
    const Prospect p = prospect_of_tick(171);
    ASSERT_GT(p.relief, 100);
    EXPECT_LT(p.oil_water_contact, p.crest_depth - 0.3 * p.relief);
    EXPECT_GT(p.oil_water_contact, p.crest_depth - 0.4 * p.relief);
    EXPECT_NE(p.oil_water_contact, static_cast<float>(p.crest_depth - 0.25 * p.relief));
}

}  // namespace
}  // namespace oil
