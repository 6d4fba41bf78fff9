// SPDX-License-Identifier: MIT
// PC_DISPLAY and the front ends' own settings checked against the list of front ends.
#include "pc/front/front_end_settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "pc/front/front_end_list.h"
#include "pc/settings.h"

namespace pc {

namespace {

// Rejects a display name or front end setting that its list does not offer. The front end list is
// expanded into a constant table, and the valid names are derived from that, so a row added to the
// list is checked here too. check_front_end_settings hands the display name, then the
// environment's values, to check, which throws at the first mismatch.
struct Facts {
    std::string_view name;
    std::span<const FrontEndSetting> settings;
};

#define PC_FRONT_END_FACTS(name, open, settings, automatic, refusal) Facts{name, settings},
constexpr Facts facts[] = {PC_FRONT_ENDS(PC_FRONT_END_FACTS)};
#undef PC_FRONT_END_FACTS

constexpr auto names = [] {
    std::array<std::string_view, std::size(facts)> n{};
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = facts[i].name;
    return n;
}();

void check(std::string_view variable, const std::string& value, std::span<const std::string_view> values) {
    if (value.empty() || std::find(values.begin(), values.end(), value) != values.end()) return;
    throw SettingError{"unknown " + std::string(variable) + " '" + value + "' (use " + one_of(values) + ")"};
}

}  // namespace

void check_front_end_settings(const std::string& display) {
    check("PC_DISPLAY", display, names);
    // The settings of front ends that were not chosen are checked as well.
    for (const Facts& f : facts)
        for (const FrontEndSetting& s : f.settings) {
            const char* value = std::getenv(std::string(s.variable).c_str());
            check(s.variable, value != nullptr ? value : "", s.values);
        }
}

std::string one_of(std::span<const std::string_view> values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // With three values, i = 1 puts ", " before b and i = 2, the last, puts " or " before c.
        if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
        text += values[i];
    }
    return text;
}

}  // namespace pc
