// SPDX-License-Identifier: MIT
// DOS names found whatever their case, in the current folder and in another one alike.
#include "pc/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/case_folder.h"
#include "tests/support/own_folder.h"

namespace dos_names {
namespace {

namespace fs = std::filesystem;

TEST(DosNames, ANameIsFoundAsDosFindsIt) {
    support::OwnFolder own(support::case_folder("names"));
    const struct {
        std::vector<std::string> present;
        std::string asked, found;
    } cases[] = {
        {{}, "tarnok.sav", "tarnok.sav"},  // none: the name for a file to be made
        {{"TARNOK.SAV"}, "tarnok.sav", "TARNOK.SAV"},
        {{"TARNOK.SAV", "tarnok.sav"}, "tarnok.sav", "tarnok.sav"},  // the name itself first
        {{"tarnok.SAV", "Tarnok.sav", "TARNOK.sav"}, "tarnok.sav", "TARNOK.sav"},  // else byte order
        {{"tarnok.sa", "tarnok.savx", "xtarnok.sav"}, "TARNOK.SAV", "TARNOK.SAV"},  // lengths differ
        {{"t\xc3\x84rnok.sav"}, "t\xc3\xa4rnok.sav", "t\xc3\xa4rnok.sav"},  // ASCII letters only
    };
    for (const auto& c : cases) {
        for (const char* dir : {".", "sub"}) {
            fs::remove_all("sub");
            fs::create_directory("sub");
            for (const auto& e : fs::directory_iterator(".")) {
                if (e.path().filename() != "sub") fs::remove_all(e.path());
            }
            for (const std::string& n : c.present) std::ofstream(fs::path(dir) / n) << n;
            EXPECT_EQ(host_name(c.asked, dir), c.found) << c.asked << " in " << dir;
        }
    }
}

// The name itself is taken whatever it is (the caller says whether it will do), a link that
// names nothing too; an entry of another case is taken the same way.
TEST(DosNames, AnyKindOfEntryIsAName) {
    support::OwnFolder own(support::case_folder("names"));
    fs::create_directory("TARNOK.SAV");
    fs::create_symlink("nowhere", "Tarnok.Sav");
    EXPECT_EQ(host_name("tarnok.sav"), "TARNOK.SAV");
    EXPECT_EQ(host_name("Tarnok.Sav"), "Tarnok.Sav");
    EXPECT_EQ(host_name("x", "no-such-folder"), "x");
}

}  // namespace
}  // namespace dos_names
