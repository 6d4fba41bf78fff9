// SPDX-License-Identifier: MIT
// DOS files under stress: two programs saving one file at once, saves through links.
#include "pc/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_folder.h"
#include "tests/support/own_folder.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes or replaces name whole with text through Dos; false if any step failed.
bool save(Dos& dos, const std::string& name, const std::string& text) {
    const int h = dos.create(name);
    if (h < 0) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const bool written = dos.write(h, {bytes, text.size()}) == static_cast<long>(text.size());
    return dos.close(h) && written;
}

// The names in the current folder that start with a dot.
std::vector<std::string> hidden_names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string n = e.path().filename().string();
        if (n[0] == '.') names.push_back(n);
    }
    return names;
}

// Every name in a folder, hidden ones too.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Each saver's texts: one letter for the saver, then the save's number.
std::string text_of(char saver, int n) { return std::string(40, saver) + std::to_string(n) + "\n"; }

// Two programs saving one file in one folder, as fast as they can: each of them
// sweeps the side files of killed saves after its own save, and must never take
// the other's side file for one of them.
TEST(DosTest, TwoProgramsSavingOneFileAtOnceNeverFail) {
    constexpr int saves_each = 2000;
    support::OwnFolder folder(support::case_folder("dos"));
    std::vector<pid_t> savers;
    for (const char saver : {'a', 'b'}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(60);
            Dos dos;
            int failed = 0;
            for (int n = 0; n < saves_each; ++n) failed += save(dos, "shared.sav", text_of(saver, n)) ? 0 : 1;
            _exit(failed > 100 ? 100 : failed);
        }
        savers.push_back(pid);
    }
    for (const pid_t pid : savers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "a saver died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed (at most 100 counted) of one saver";
    }
    // The last save of one of them stands whole, and no side file is left.
    const std::string last = slurp("shared.sav");
    EXPECT_TRUE(last == text_of('a', saves_each - 1) || last == text_of('b', saves_each - 1)) << last;
    EXPECT_EQ(hidden_names(), std::vector<std::string>{});
}

// A save file that is a symbolic link: saved through when it names a regular
// file, refused when it names nothing else; the link itself always stays.
TEST(DosTest, ASaveThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
    support::OwnFolder folder(support::case_folder("dos"));
    fs::create_directory("elsewhere");
    struct Case {
        const char* what;
        const char* link_to;  // relative to the folder of the link
        void (*make)();       // what it names, if anything
        bool saved;
    };
    const Case cases[] = {
        {"a file in another folder", "elsewhere/real.sav", [] { std::ofstream("elsewhere/real.sav") << "old"; }, true},
        {"a file through another link", "second.lnk",
         [] {
             std::ofstream("elsewhere/real.sav") << "old";
             fs::create_symlink("elsewhere/real.sav", "second.lnk");
         },
         true},
        {"nothing", "elsewhere/missing.sav", [] {}, false},
        {"a folder", "elsewhere/folder", [] { fs::create_directory("elsewhere/folder"); }, false},
        {"itself", "game.sav", [] {}, false},
        {"a FIFO", "elsewhere/fifo", [] { ASSERT_EQ(mkfifo("elsewhere/fifo", 0600), 0); }, false},
    };
    for (const Case& c : cases) {
        for (const auto& e : fs::directory_iterator("elsewhere")) fs::remove_all(e.path());
        fs::remove("second.lnk");
        fs::remove("game.sav");
        c.make();
        fs::create_symlink(c.link_to, "game.sav");
        if (!fs::exists("second.lnk")) fs::create_symlink("elsewhere", "second.lnk");
        const std::set<std::string> before = names_in("elsewhere");
        Dos dos;
        EXPECT_EQ(save(dos, "game.sav", "new"), c.saved) << c.what;
        EXPECT_TRUE(fs::is_symlink("game.sav") && fs::read_symlink("game.sav") == c.link_to)
            << c.what << ": the link did not stay as it was";
        if (c.saved) {
            EXPECT_EQ(slurp("elsewhere/real.sav"), "new") << c.what;
        } else {
            EXPECT_EQ(names_in("elsewhere"), before) << c.what << ": refused, yet something changed";
        }
        EXPECT_EQ(names_in("."), (std::set<std::string>{"elsewhere", "game.sav", "second.lnk"})) << c.what;
    }
    EXPECT_TRUE(fs::is_fifo("elsewhere/fifo")) << "the last case's FIFO";
}

}  // namespace
}  // namespace pc
