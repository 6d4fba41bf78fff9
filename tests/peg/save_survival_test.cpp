// SPDX-License-Identifier: MIT
// tarnok.sav survives everything: a save cut off at any byte, a full disk and a
// folder that cannot be written all keep the previous save, and the game goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "pc/dos.h"
#include "peg/savefile.h"
#include "save_files.h"
#include "tarnok_runs.h"
#include "tests/support/case_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/own_folder.h"

namespace peg {
namespace {

namespace fs = std::filesystem;
using testing::KeyWriter;
using testing::Session;

using testing::Bytes;
using testing::ChildChecks;
using testing::ChildEnd;
using testing::file_bytes;
using testing::in_child;
using testing::side_files;
using Strings = std::vector<std::string>;

// A case may leave its folder read-only; it is made writable again before the
// folder is emptied for the next run and after the case.
class SaveSurvival : public ::testing::Test {
protected:
    void TearDown() override { fs::permissions(dir_, fs::perms::all, fs::perm_options::add, ec_); }

    static fs::path writable(const fs::path& dir) {
        std::error_code absent;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, absent);
        return dir;
    }

    const fs::path dir_ = writable(support::case_folder("survive"));
    support::OwnFolder folder_{dir_};
    std::error_code ec_;
};

// The standard game after the given jumps, played by the rules.
Board game_after(const std::vector<testing::Jump>& jumps) {
    Board g;
    set_standard_board(g);
    for (const auto& j : jumps) {
        const auto [fr, fc] = testing::cell_of_hole(j.from);
        const auto [tr, tc] = testing::cell_of_hole(j.to);
        const int over = testing::hole_of_cell((fr + tr) / 2, (fc + tc) / 2);
        g.cur_board[j.from - 1] = g.cur_board[over - 1] = 0;
        g.cur_board[j.to - 1] = 1;
        g.move_list[g.move_count++] = {static_cast<std::uint8_t>(j.from), static_cast<std::uint8_t>(j.to)};
    }
    return g;
}

bool same_game(const Board& a, const Board& b) {
    if (a.move_count != b.move_count || a.cur_board != b.cur_board || a.end_board != b.end_board) return false;
    for (int k = 0; k < a.move_count; ++k) {
        if (a.move_list[k].from != b.move_list[k].from || a.move_list[k].to != b.move_list[k].to) return false;
    }
    return true;
}

bool is_save_error(const FileResult& r) {
    using Messages = std::vector<FileMessage>;
    return !r.ok && (r.messages == Messages{{16, "Save error!"}, {17, "Check your drive."}} ||
                     r.messages == Messages{{16, "Close error."}});
}

// A game played by the rules: its first two jumps, and its first four.
const std::vector<testing::Jump> game_jumps = testing::first_jump_game(testing::standard_pegs());
const std::vector<testing::Jump> first_jumps(game_jumps.begin(), game_jumps.begin() + 2);
const std::vector<testing::Jump> more_jumps(game_jumps.begin(), game_jumps.begin() + 4);

// Keys that play jumps from the pointer left on the last target of `after`.
KeyWriter writer_after(const std::vector<testing::Jump>& after) {
    KeyWriter w;
    if (!after.empty()) std::tie(w.row, w.col) = testing::cell_of_hole(after.back().to);
    return w;
}

TEST_F(SaveSurvival, ASaveCutOffAtAnyByteKeepsThePreviousOne) {
    pc::Dos dos;
    const Board kept = game_after(first_jumps);
    ASSERT_TRUE(write_save(dos, kept).ok);
    const Bytes before = file_bytes("tarnok.sav");
    const Board newer = game_after(more_jumps);
    const long size = static_cast<long>(encode_save(newer).size());
    for (long n = 0; n < size; ++n) {
        const FileResult r = [&] {
            const support::FileSizeLimit full_disk(static_cast<rlim_t>(n));
            return write_save(dos, newer);
        }();
        EXPECT_TRUE(is_save_error(r)) << "cut off after " << n << " bytes";
        EXPECT_EQ(file_bytes("tarnok.sav"), before) << "cut off after " << n << " bytes";
        EXPECT_EQ(side_files(), Strings{}) << "cut off after " << n << " bytes";
        Board loaded;
        EXPECT_TRUE(read_save(dos, loaded).ok);
        EXPECT_TRUE(same_game(loaded, kept)) << "cut off after " << n << " bytes";
    }
    // With room for every byte the save goes through.
    const support::FileSizeLimit room_for_all(static_cast<rlim_t>(size));
    EXPECT_TRUE(write_save(dos, newer).ok);
    EXPECT_EQ(file_bytes("tarnok.sav"), encode_save(newer));
}

// Side files that saves killed part-way left behind: never read as the save, and
// cleared by the next save unless a save still running holds one. Whatever else
// has such a name stays as it is.
TEST_F(SaveSurvival, SideFilesOfKilledSavesAreNeverReadAndNeverPileUp) {
    pc::Dos dos;
    const Board kept = game_after(first_jumps);
    ASSERT_TRUE(write_save(dos, kept).ok);
    const Bytes half = [] {
        Bytes b = encode_save(game_after(more_jumps));
        b.resize(20);
        return b;
    }();
    testing::write_bytes("notes.txt", {'n', 'o', 't', 'e', 's'});
    testing::write_bytes(".TARNOK.SAV.Old001", encode_save(game_after(game_jumps)));
    testing::write_bytes(".tarnok.sav.0ld002", half);
    testing::write_bytes(".tarnok.sav.old003", {});
    // A save still running in another program holds the lock on its side file.
    testing::write_bytes(".tarnok.sav.run004", half);
    const int running = open(".tarnok.sav.run004", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(running, LOCK_EX), 0);
    fs::create_symlink("notes.txt", ".tarnok.sav.lnk005");
    fs::create_hard_link("notes.txt", ".tarnok.sav.hrd006");
    fs::create_directory(".tarnok.sav.dir007");
    testing::write_bytes(".tarnok.sav.longer8", half);  // not a name a save makes

    Board loaded;
    EXPECT_TRUE(read_save(dos, loaded).ok);
    EXPECT_TRUE(same_game(loaded, kept)) << "a side file was read as the save";

    const Board newer = game_after(more_jumps);
    EXPECT_TRUE(write_save(dos, newer).ok);
    EXPECT_EQ(file_bytes("tarnok.sav"), encode_save(newer));
    EXPECT_EQ(side_files(), (Strings{".tarnok.sav.dir007", ".tarnok.sav.hrd006", ".tarnok.sav.lnk005",
                                     ".tarnok.sav.longer8", ".tarnok.sav.run004"}));
    close(running);
    EXPECT_EQ(file_bytes("notes.txt"), (Bytes{'n', 'o', 't', 'e', 's'}));
    EXPECT_TRUE(fs::is_symlink(".tarnok.sav.lnk005"));
    EXPECT_EQ(fs::hard_link_count("notes.txt"), 2u);
}

// The whole program: a game of two jumps saved, then a full disk at every byte of
// the next save, made in the menu after three jumps. The menu stays, the game goes
// on, and the first save still loads.
TEST_F(SaveSurvival, AFullDiskInTheMenuKeepsTheGameAndTheSave) {
    const long second_size = save_size_empty + 2 * 3;
    // Three jumps and a save into a full disk; resume, a fourth jump, quit.
    const std::vector<testing::Jump> three(game_jumps.begin(), game_jumps.begin() + 3);
    const std::string keys = " " + KeyWriter().jumps(game_jumps, 3).press("msr").keys +
                             writer_after(three).jump(game_jumps[3]).press("<esc>").keys;
    for (long n : {0L, 1L, 2L, second_size / 2, second_size - 1}) {
        pc::Dos dos;
        ASSERT_TRUE(write_save(dos, game_after(first_jumps)).ok);
        Session s(keys);
        const int status = [&] {
            const support::FileSizeLimit full_disk(static_cast<rlim_t>(n));
            return s.run({"/C"});
        }();
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(same_game(s.g.board, game_after(more_jumps))) << "full after " << n << " bytes: the game went on";
        EXPECT_EQ(file_bytes("tarnok.sav"), encode_save(game_after(first_jumps))) << "full after " << n << " bytes";
        EXPECT_EQ(side_files(), Strings{});
    }
}

// A save from the title (it fails), a load, a jump, another save (it fails too),
// resume: the game goes on from the load.
const std::string failing_saves_keys =
    " msl" + writer_after(first_jumps).jump(game_jumps[2]).press("msr<esc>").keys;

// Checks, in a child whose saves all fail, that write_save says so with
// messages, that the program goes on and that the save and the folder stay.
bool saves_fail_and_the_game_goes_on(const std::vector<FileMessage>& messages, const Bytes& before) {
    ChildChecks expect;
    pc::Dos child_dos;
    const FileResult r = write_save(child_dos, game_after(more_jumps));
    expect(!r.ok && r.messages == messages, "write_save does not report the save error");
    Session s(failing_saves_keys);
    expect(s.run({"/C"}) == 0, "the program did not end normally");
    const std::vector<testing::Jump> three(game_jumps.begin(), game_jumps.begin() + 3);
    expect(same_game(s.g.board, game_after(three)), "the game did not go on from the load");
    expect(file_bytes("tarnok.sav") == before, "the save file changed");
    expect(side_files().empty(), "a side file was left");
    return expect.ok;
}

TEST_F(SaveSurvival, AFolderThatCannotBeWrittenGivesTheSaveErrorAndTheGameGoesOn) {
    pc::Dos dos;
    ASSERT_TRUE(write_save(dos, game_after(first_jumps)).ok);
    const Bytes before = file_bytes("tarnok.sav");
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root can write anywhere, so root gives itself up for the child.
    const ChildEnd end = in_child(
        [] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
            return access(".", W_OK) != 0;
        },
        [&] { return saves_fail_and_the_game_goes_on({{16, "Save error!"}, {17, "Check your drive."}}, before); });
    if (end == ChildEnd::not_possible_here) GTEST_SKIP() << "no user here who cannot write the folder";
    EXPECT_EQ(end, ChildEnd::passed);
    EXPECT_EQ(file_bytes("tarnok.sav"), before);
}

// Under a file-size limit a write fails as on a full disk, where the signal the
// limit sends would end the program and lose the game.
TEST_F(SaveSurvival, AFileSizeLimitGivesTheSaveErrorAndTheGameGoesOn) {
    pc::Dos dos;
    ASSERT_TRUE(write_save(dos, game_after(first_jumps)).ok);
    const Bytes before = file_bytes("tarnok.sav");
    const struct {
        rlim_t limit_bytes;
        std::vector<FileMessage> messages;
    } cases[] = {
        {0, {{16, "Save error!"}, {17, "Check your drive."}}},  // not one byte can be written
        {20, {{16, "Close error."}}},                           // the file is cut off at 20
    };
    for (const auto& c : cases) {
        const ChildEnd end = in_child(
            [&] {
                const rlimit limit{c.limit_bytes, c.limit_bytes};
                return setrlimit(RLIMIT_FSIZE, &limit) == 0;
            },
            [&] { return saves_fail_and_the_game_goes_on(c.messages, before); });
        EXPECT_EQ(end, ChildEnd::passed) << "a limit of " << c.limit_bytes << " bytes";
        EXPECT_EQ(file_bytes("tarnok.sav"), before);
    }
}

}  // namespace
}  // namespace peg
