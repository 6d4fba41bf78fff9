// SPDX-License-Identifier: MIT
// PC_DISPLAY and the front ends' settings checked against the list, and the README and
// the manual listing what the list holds.
#include "pc/front/front_end_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pc/front/front_end_list.h"
#include "pc/settings.h"
#include "tests/support/counted_texts.h"

namespace pc {
namespace {

#define PC_FRONT_END_SETTINGS(name, open, settings, automatic, refusal) settings,
const std::span<const FrontEndSetting> all_settings[] = {PC_FRONT_ENDS(PC_FRONT_END_SETTINGS)};
#undef PC_FRONT_END_SETTINGS
#define PC_FRONT_END_NAME(name, open, settings, automatic, refusal) std::string_view{name},
const std::string_view front_end_names[] = {PC_FRONT_ENDS(PC_FRONT_END_NAME)};
#undef PC_FRONT_END_NAME

std::string refusal(const std::string& display) {
    try {
        check_front_end_settings(display);
    } catch (const SettingError& e) {
        return e.what();
    }
    return "";
}

TEST(FrontEndSettings, UnknownNamesAndValuesAreRefusedWithTheChoices) {
    struct Case {
        const char* display;
        const char* variable;  // set to value for the case, nullptr: none
        const char* value;
        std::string message;  // empty: accepted
    };
    // The list's names as the message offers them: "window, terminal or headless".
    std::string names;
    for (std::size_t i = 0; i < std::size(front_end_names); ++i)
        names += (i == 0 ? "" : i + 1 == std::size(front_end_names) ? " or " : ", ") + std::string(front_end_names[i]);
    const Case cases[] = {
        {"", nullptr, nullptr, ""},
        {"window", nullptr, nullptr, ""},
        {"terminal", nullptr, nullptr, ""},
        {"headless", nullptr, nullptr, ""},
        {"braille", nullptr, nullptr, "unknown PC_DISPLAY 'braille' (use " + names + ")"},
        {"Window", nullptr, nullptr, "unknown PC_DISPLAY 'Window' (use " + names + ")"},
        {"headless", "PC_SCALE", "sharp", ""},
        {"headless", "PC_SCALE", "nearest", ""},
        {"headless", "PC_SCALE", "", ""},
        {"headless", "PC_SCALE", "blurry", "unknown PC_SCALE 'blurry' (use sharp or nearest)"},
        {"", "PC_TERMINAL_GRAPHICS", "sixel", ""},
        {"", "PC_TERMINAL_GRAPHICS", "braille", ""},
        {"", "PC_TERMINAL_GRAPHICS", "kitty", "unknown PC_TERMINAL_GRAPHICS 'kitty' (use sixel or braille)"},
    };
    for (const Case& c : cases) {
        if (c.variable != nullptr) setenv(c.variable, c.value, 1);
        EXPECT_EQ(refusal(c.display), c.message)
            << "PC_DISPLAY=" << c.display << " " << (c.variable ? c.variable : "") << "=" << (c.value ? c.value : "");
        if (c.variable != nullptr) unsetenv(c.variable);
    }
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text from the first line that starts with head to the next line that starts
// with end (or the end of the text).
std::string section(const std::string& text, const std::string& head, const std::string& end) {
    const std::size_t at = text.find("\n" + head);
    if (at == std::string::npos) return "";
    const std::size_t stop = text.find("\n" + end, at + 1 + head.size());
    return text.substr(at + 1, stop == std::string::npos ? std::string::npos : stop - at - 1);
}

// Each word in the order given, as a word of its own.
bool lists_in_order(const std::string& text, std::span<const std::string_view> words, const std::string& quote) {
    std::size_t from = 0;
    for (std::string_view w : words) {
        from = text.find(quote + std::string(w) + quote, from);
        if (from == std::string::npos) return false;
    }
    return true;
}

TEST(FrontEndSettings, TheReadmeAndTheManualListEveryFrontEndAndSetting) {
    const std::string readme = slurp(TEST_DATA_DIR "/../../README.md");
    const std::string manual = slurp(TEST_DATA_DIR "/../../dist/man/pc_layer.man");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    // In the README a row of the settings' table, in the manual an entry of its list.
    auto readme_row = [&](std::string_view variable) {
        return section(readme, "| `" + std::string(variable) + "`", "|");
    };
    auto manual_entry = [&](std::string_view variable) {
        return section(manual, ".B " + std::string(variable), ".TP");
    };
    // The overview counts the browser's front end, its build's only one, with the list's.
    const std::string counted = support::count_word(std::size(front_end_names) + 1) + " front ends: ";
    EXPECT_NE(support::source_text("README.md").find(counted), std::string::npos) << "the README should say " << counted;
    EXPECT_TRUE(lists_in_order(readme_row("PC_DISPLAY"), front_end_names, "`")) << readme_row("PC_DISPLAY");
    EXPECT_TRUE(lists_in_order(manual_entry("PC_DISPLAY"), front_end_names, "")) << manual_entry("PC_DISPLAY");
    for (std::span<const FrontEndSetting> settings : all_settings)
        for (const FrontEndSetting& s : settings) {
            EXPECT_TRUE(lists_in_order(readme_row(s.variable), s.values, "`")) << s.variable << " in the README";
            EXPECT_TRUE(lists_in_order(manual_entry(s.variable), s.values, "")) << s.variable << " in the manual";
        }
}

}  // namespace
}  // namespace pc
