// SPDX-License-Identifier: MIT
// DOS files under stress: two programs saving one file at once, saves through links.
#include "pc/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

constexpr uid_t nobody = 65534;  // Debian's nobody, and its group nogroup

// Runs body as the user uid (in a child, unless it is who runs the test); its result.
bool as_user(uid_t uid, const std::function<bool()>& body) {
    if (uid == geteuid()) return body();
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes path, with text, as user uid's file.
void make_file_of(uid_t uid, const std::string& path, const std::string& text, fs::perms perms) {
    std::ofstream(path) << text;
    ASSERT_EQ(chown(path.c_str(), uid, uid), 0);
    fs::permissions(path, perms);
}

uid_t owner_of(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// In a folder all users share (sticky, as /tmp): a save goes through a link only when
// the link is the player's (or root's) and names a file of the link's owner (or the
// link is root's), as the kernel's protected_symlinks rule follows links; a save over
// another user's file keeps that user as its owner, so that they can save again, and
// is refused where the player cannot keep it so.
TEST(DosTest, ASaveFollowsOnlyTrustedLinksAndKeepsTheFilesOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as two users";
    support::OwnFolder folder(support::case_folder("dos"));
    fs::permissions(".", fs::perms::all | fs::perms::sticky_bit);
    struct Case {
        const char* what;
        uid_t player, link_owner, file_owner;
        bool saved;
    };
    const Case links[] = {
        {"another user's link to root's file", 0, nobody, 0, false},
        {"another user's link to their own file", 0, nobody, nobody, false},
        {"root's link to another user's file", 0, 0, nobody, true},
        {"the player's link to the player's file", nobody, nobody, nobody, true},
        {"the player's link to root's file", nobody, nobody, 0, false},
        {"root's link to the player's file", nobody, 0, nobody, true},
    };
    for (const Case& c : links) {
        fs::remove("real.sav");
        fs::remove("game.sav");
        make_file_of(c.file_owner, "real.sav", "old", fs::perms::all);
        fs::create_symlink("real.sav", "game.sav");
        ASSERT_EQ(lchown("game.sav", c.link_owner, c.link_owner), 0);
        EXPECT_EQ(as_user(c.player, [] {
                      Dos dos;
                      return save(dos, "game.sav", "new");
                  }),
                  c.saved)
            << c.what;
        EXPECT_EQ(slurp("real.sav"), c.saved ? "new" : "old") << c.what;
        EXPECT_EQ(owner_of("real.sav"), c.file_owner) << c.what << ": the file changed hands";
        EXPECT_TRUE(fs::is_symlink("game.sav")) << c.what;
    }
    fs::remove("game.sav");
    fs::remove("real.sav");

    // Root saves over a user's save: it stays theirs, and they save again.
    make_file_of(nobody, "game.sav", "theirs", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(as_user(0, [] {
        Dos dos;
        return save(dos, "game.sav", "root's");
    }));
    EXPECT_EQ(owner_of("game.sav"), nobody);
    EXPECT_EQ(fs::status("game.sav").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(as_user(nobody, [] {
        Dos dos;
        return save(dos, "game.sav", "theirs again");
    })) << "the user was locked out of their save";
    EXPECT_EQ(slurp("game.sav"), "theirs again");

    // A user cannot make root's file theirs: the save is refused, root's file stays.
    fs::permissions(".", fs::perms::all);  // not sticky: the folder would let them replace it
    make_file_of(0, "root.sav", "root's", fs::perms::all);
    EXPECT_FALSE(as_user(nobody, [] {
        Dos dos;
        return save(dos, "root.sav", "taken");
    }));
    EXPECT_EQ(slurp("root.sav"), "root's");
    EXPECT_EQ(owner_of("root.sav"), 0u);
    EXPECT_EQ(hidden_names(), std::vector<std::string>{}) << "a side file is left";
}

}  // namespace
}  // namespace pc
