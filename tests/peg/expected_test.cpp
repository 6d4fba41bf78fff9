// Whole tarnok screens compared with the expected dumps kept beside this file.
// PEG_UPDATE_EXPECTED=1 rewrites them from the current program (check the diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pc/render.h"
#include "tarnok_runs.h"

namespace peg {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first difference, as row (of the screen or of the attribute block) and
// column, or an empty string.
std::string first_difference(const std::string& want, const std::string& got) {
    const auto w = lines_of(want), g = lines_of(got);
    for (std::size_t i = 0; i < std::max(w.size(), g.size()); ++i) {
        const std::string a = i < w.size() ? w[i] : "<missing>", b = i < g.size() ? g[i] : "<missing>";
        if (a == b) continue;
        const std::u32string ua = testing::decode_utf8(a), ub = testing::decode_utf8(b);
        std::size_t col = 0;
        while (col < ua.size() && col < ub.size() && ua[col] == ub[col]) ++col;
        const std::string where = i == 0 ? "mode line"
                                  : i <= 25 ? "screen row " + std::to_string(i - 1)
                                            : "attribute row " + std::to_string(i - 26);
        return where + ", from column " + std::to_string(i <= 25 ? col : col / 2) + ":\n  expected: " + a +
               "\n  got:      " + b;
    }
    return "";
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<std::string()> keys;
};

TEST(ExpectedScreens, MatchTheKeptDumps) {
    const auto game = testing::first_jump_game(testing::standard_pegs());
    const Case cases[] = {
        {"text_start", {"/C"}, [] { return std::string(); }},
        {"graphics_jump", {}, [] { return testing::KeyWriter().jump({17, 19}).keys; }},
        {"text_look_back", {"/C"},
         [&] { return testing::KeyWriter().jumps(game, 14).press("<pgup><up><up>").keys; }},
        {"text_loss", {"/C"}, [&] { return testing::KeyWriter().jumps(game, game.size()).keys; }},
    };
    const bool update = std::getenv("PEG_UPDATE_EXPECTED") != nullptr;
    for (const Case& k : cases) {
        testing::Session s(testing::from_title(k.keys()));
        s.run(k.args);
        const std::string got = pc::text_dump(s.machine.video);
        const std::string path = std::string(TEST_DATA_DIR) + "/expected/" + k.name + ".txt";
        if (update) {
            std::ofstream(path, std::ios::binary) << got;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "missing " << path;
        std::ostringstream want;
        want << in.rdbuf();
        const std::string diff = first_difference(want.str(), got);
        EXPECT_TRUE(diff.empty()) << k.name << ": " << diff;
    }
}

}  // namespace
}  // namespace peg
