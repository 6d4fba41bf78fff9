// SPDX-License-Identifier: MIT
// Number storing, the number format, the random generator and the string operations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "oil/numbers.h"
#include "oil/string_ops.h"

namespace oil {
namespace {

struct FormatCase {
    double value;
    const char* text;
};

TEST(FormatNumber, Table) {
    const FormatCase cases[] = {
        // The examples of the number format.
        {5000000, " 5000000 "},
        {-250, "-250 "},
        {0, " 0 "},
        {0.5, " .5 "},
        {12.75, " 12.75 "},
        {0.1f, " .100000001490116 "},
        {0.01f, " 9.99999977648258E-003 "},
        {1e20, " 1E+020 "},
        // A single never prints as the short decimal it was written as.
        {0.001f, " 1.00000004749745E-003 "},
        {-0.001f, "-1.00000004749745E-003 "},
        {-0.0, " 0 "},
        {-12.75f, "-12.75 "},
        {16777216.0f, " 16777216 "},
        {-5000.5f, "-5000.5 "},
        {0.05, " .05 "},  // f = 16: still fixed, zeros before the digits
        {1e-16, " 1E-016 "},  // f > 16: scientific
        {123.456f, " 123.456001281738 "},
        // Whole values below 10^15 keep all their digits.
        {999999999999999.0, " 999999999999999 "},
        {-32768, "-32768 "},
        // At and above 10^15: 15 digits, fixed up to 16 places, then scientific.
        {1e15, " 1000000000000000 "},
        {1234567890123456.0, " 1234567890123460 "},
        {1e16, " 1E+016 "},
        {-3e20, "-3E+020 "},
        {1.5e300, " 1.5E+300 "},
        {5e-324, " 4.94065645841247E-324 "},
        // Exact ties at the 16th digit go to the even 15th digit.
        {123456789012345.5, " 123456789012346 "},
        {123456789012344.5, " 123456789012344 "},
        {1000000000000005.0, " 1000000000000000 "},
        {1000000000000015.0, " 1000000000000020 "},
        // Rounding up carries into a new leading digit.
        {999999999999999.5, " 1000000000000000 "},
        {0.9999999999999999, " 1 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(c.value), c.text) << "value " << c.value;
}

TEST(FormatNumber, NonFiniteIsAnOverflow) {
    for (double v : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        try {
            format_number(v);
            ADD_FAILURE() << v;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, overflow_error);
        }
    }
}

TEST(Numbers, StoringIntoAnInteger) {
    const std::pair<double, int> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {-0.5, 0},
        {32767.4, 32767}, {-32768.5, -32768}, {7.0, 7},
    };
    for (auto [x, want] : cases) EXPECT_EQ(to_int(x), want) << x;
    for (double x : {32767.5, -32768.6, 1e10, std::nan("")}) {
        try {
            to_int(x);
            ADD_FAILURE() << x;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, overflow_error) << x;
        }
    }
}

TEST(Numbers, StoringIntoASingleAndDividing) {
    EXPECT_EQ(to_single(16777217.0), 16777216.0f);
    EXPECT_EQ(to_single(0.1), 0.1f);
    EXPECT_THROW(to_single(1e39), RuntimeError);
    EXPECT_EQ(divide(7, 2), 3.5);
    try {
        divide(1, 0);
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, division_by_zero_error);
    }
}

TEST(Random, KnownSequenceFromKnownSeed) {
    RandomGenerator g;
    g.seed(1.0f);
    EXPECT_EQ(g.state(), 0x3F800000u);
    // Worked out by hand from state = state * 134775813 + 1 mod 2^32.
    const std::pair<std::uint32_t, double> draws[] = {
        {0x3D800001u, 0.240234375},
        {0x3B888406u, 0x1DC44203 / 2147483648.0},
        {0xDDEDAC1Fu, 0x6EF6D60F / 2147483648.0},
    };
    for (auto [state, value] : draws) {
        EXPECT_EQ(g.next(), value);
        EXPECT_EQ(g.state(), state);
    }
}

TEST(Random, NeverOne) {
    RandomGenerator g;
    // 235595360 is the single whose bits 0x4D60AE66 lead to the largest state,
    // 0xFFFFFFFF: the largest draw there is, still below 1.
    g.seed(235595360.0f);
    EXPECT_EQ(g.next(), 1.0 - 0x1p-31);
    g.seed(12345.678f);
    for (int i = 0; i < 200'000; ++i) {
        const double r = g.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(StringOps, Table) {
    EXPECT_EQ(upper_case("abz AZ{}\xE9"), "ABZ AZ{}\xE9");
    EXPECT_EQ(spaces(3), "   ");
    EXPECT_EQ(spaces(0), "");
    EXPECT_EQ(left_part("yes", 1), "y");
    EXPECT_EQ(left_part("yes", 9), "yes");
    EXPECT_EQ(right_part("C17", 2), "17");
    EXPECT_EQ(right_part("C", 0), "");
    EXPECT_EQ(right_part("ab", 5), "ab");
    EXPECT_EQ(code_of("A7"), 65);
    EXPECT_EQ(code_of("\xDB"), 219);
    EXPECT_EQ(character_of(176), "\xB0");
    EXPECT_EQ(length_of("LOCATION "), 9);
    EXPECT_LT(std::string("AB"), std::string("ABC"));
    EXPECT_LT(std::string("Z"), std::string("\x80"));  // bytes compare unsigned
}

TEST(StringOps, NumberOf) {
    const std::pair<const char*, double> cases[] = {
        {"7", 7}, {" 7", 7}, {"\t\n 12X", 12}, {"6.5", 6.5}, {"-3", -3}, {"+4", 4},
        {".5", 0.5}, {"1E3", 1000}, {"2d2", 200}, {"1e", 1}, {"1e+", 1}, {"", 0},
        {"X7", 0}, {".", 0}, {"-", 0}, {"7 8", 7}, {"99999", 99999},
    };
    for (auto [text, want] : cases) EXPECT_EQ(number_of(text), want) << '"' << text << '"';
    EXPECT_TRUE(std::isinf(number_of("1e999")));
}

TEST(StringOps, BadArguments) {
    auto number_of_error = [](auto&& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.number;
        }
        return 0;
    };
    EXPECT_EQ(number_of_error([] { spaces(-1); }), bad_argument_error);
    EXPECT_EQ(number_of_error([] { left_part("a", -1); }), bad_argument_error);
    EXPECT_EQ(number_of_error([] { right_part("a", -1); }), bad_argument_error);
    EXPECT_EQ(number_of_error([] { code_of(""); }), bad_argument_error);
    EXPECT_EQ(number_of_error([] { character_of(256); }), bad_argument_error);
    EXPECT_EQ(number_of_error([] { character_of(-1); }), bad_argument_error);
}

}  // namespace
}  // namespace oil
