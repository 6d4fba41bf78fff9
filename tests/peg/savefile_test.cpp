// SPDX-License-Identifier: MIT
// The save file: its bytes, what loading refuses, and saves that fail without
// losing the previous one.
#include "peg/savefile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pc/dos.h"
#include "save_files.h"
#include "tarnok_runs.h"
#include "tests/support/case_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/own_folder.h"

namespace peg {

// For failure messages.
void PrintTo(const SaveError& e, std::ostream* os) {
    *os << "{fault " << static_cast<int>(e.fault) << ", count " << e.count << ", size " << e.size << ", expected "
        << e.expected_size << ", jump " << e.jump << " (" << e.from << ", " << e.to << "), hole " << e.hole
        << (e.endgame ? " endgame" : " current") << ", value " << e.value << "}";
}

namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ChildChecks;
using testing::ChildEnd;
using testing::file_bytes;
using testing::in_child;
using testing::set_board;
using testing::side_files;
using testing::write_bytes;
using Strings = std::vector<std::string>;

// Each case works in a folder of its own: the save file's name is fixed.
class SaveFileTest : public ::testing::Test {
protected:
    support::OwnFolder folder_{support::case_folder("save")};

    pc::Dos dos;
};

// The standard board after the jump from 17 to 19.
Board after_first_jump() {
    Board g;
    set_standard_board(g);
    g.cur_board[16] = g.cur_board[17] = 0;
    g.cur_board[18] = 1;
    g.move_list[0] = {17, 19};
    g.move_count = 1;
    return g;
}

// A game of 35 jumps (all along the middle row and back) ending with one peg.
Board longest_game() {
    Board g;
    set_board(g, {19}, {19});
    g.move_count = 35;
    for (int k = 0; k < 35; ++k) g.move_list[k] = k % 2 == 0 ? Move{17, 19} : Move{19, 17};
    return g;
}

void expect_same_game(const Board& a, const Board& b) {
    EXPECT_EQ(a.move_count, b.move_count);
    for (int k = 0; k < move_list_size; ++k) {
        EXPECT_EQ(a.move_list[k].from, b.move_list[k].from) << "entry " << k;
        EXPECT_EQ(a.move_list[k].to, b.move_list[k].to) << "entry " << k;
    }
    EXPECT_EQ(a.cur_board, b.cur_board);
    EXPECT_EQ(a.end_board, b.end_board);
}

using Messages = std::vector<FileMessage>;


TEST_F(SaveFileTest, BytesAreTheCountTheJumpsThenOnePairPerHole) {
    std::vector<std::uint8_t> expected = {1, 17, 19};
    for (int hole = 1; hole <= hole_count; ++hole) {
        expected.push_back(hole == 17 || hole == 18 ? 0 : 1);
        expected.push_back(hole == 19 ? 1 : 0);
    }
    const FileResult r = write_save(dos, after_first_jump());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.messages, (Messages{{16, "Saved"}}));
    EXPECT_EQ(file_bytes("tarnok.sav"), expected);
    EXPECT_EQ(expected.size(), 77u);
    EXPECT_EQ(side_files(), Strings{});

    // Before any jump: one 0 byte, then (1, 0) for every hole but (0, 1) for 19.
    Board fresh;
    set_standard_board(fresh);
    ASSERT_TRUE(write_save(dos, fresh).ok);
    const std::vector<std::uint8_t> bytes = file_bytes("tarnok.sav");
    ASSERT_EQ(bytes.size(), 75u);
    EXPECT_EQ(bytes[0], 0);
    for (int hole = 1; hole <= hole_count; ++hole) {
        EXPECT_EQ(bytes[2 * hole - 1], hole == 19 ? 0 : 1) << "hole " << hole;
        EXPECT_EQ(bytes[2 * hole], hole == 19 ? 1 : 0) << "hole " << hole;
    }
}

TEST_F(SaveFileTest, WhatIsSavedLoadsBackExactly) {
    for (Board saved : {after_first_jump(), longest_game(), Board{}}) {
        ASSERT_TRUE(write_save(dos, saved).ok);
        EXPECT_EQ(file_bytes("tarnok.sav").size(), 75u + 2u * static_cast<unsigned>(saved.move_count));
        Board loaded;
        // Entries past the saved count keep what they held.
        loaded.move_list.fill({5, 7});
        for (int k = saved.move_count; k < move_list_size; ++k) saved.move_list[k] = {5, 7};
        const FileResult r = read_save(dos, loaded);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.messages, (Messages{{16, "Loaded"}}));
        expect_same_game(loaded, saved);
    }
}

TEST_F(SaveFileTest, LoadingWithoutAFileChangesNothing) {
    Board g = after_first_jump();
    const Board before = g;
    const FileResult r = read_save(dos, g);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, (Messages{{16, "Load error!"}, {17, "No save file in this directory."}}));
    expect_same_game(g, before);
}

TEST_F(SaveFileTest, FilesTheProgramDoesNotWriteAreRefusedAndChangeNothing) {
    const std::vector<std::uint8_t> good = encode_save(after_first_jump());  // 77 bytes
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    std::vector<std::uint8_t> long_file = good;
    long_file.push_back(0);
    std::vector<std::uint8_t> too_many(1, 36);
    too_many.resize(75 + 72, 0);
    std::vector<std::uint8_t> crowded = encode_save(after_first_jump());
    crowded[3 + 2 * 17] = 1;  // hole 18 back: 36 pegs after a jump
    std::vector<std::uint8_t> pegless = encode_save(after_first_jump());
    for (int hole = 0; hole < hole_count; ++hole) pegless[3 + 2 * hole] = 0;  // a jump but no peg left
    // Each with what the decoder says is wrong: the fault and where it was found.
    using F = SaveFault;
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        SaveError error;
    } cases[] = {
        {"empty", {}, {.fault = F::empty}},
        {"one byte short", std::vector<std::uint8_t>(good.begin(), good.end() - 1),
         {.fault = F::wrong_size, .count = 1, .size = 76, .expected_size = 77}},
        {"cut after the moves", std::vector<std::uint8_t>(good.begin(), good.begin() + 3),
         {.fault = F::wrong_size, .count = 1, .size = 3, .expected_size = 77}},
        {"one byte too long", long_file, {.fault = F::wrong_size, .count = 1, .size = 78, .expected_size = 77}},
        {"count 36", too_many, {.fault = F::bad_count, .count = 36, .size = 147}},
        {"negative count", with(0, 0x80), {.fault = F::bad_count, .count = -128, .size = 77}},
        {"hole 0", with(1, 0),
         {.fault = F::hole_off_board, .count = 1, .size = 77, .jump = 1, .from = 0, .to = 19, .value = 0}},
        {"hole 38", with(2, 38),
         {.fault = F::hole_off_board, .count = 1, .size = 77, .jump = 1, .from = 17, .to = 38, .value = 38}},
        {"hole 255", with(1, 255),
         {.fault = F::hole_off_board, .count = 1, .size = 77, .jump = 1, .from = 255, .to = 19, .value = 255}},
        {"no jump: neighbours", with(2, 18),
         {.fault = F::not_a_jump, .count = 1, .size = 77, .jump = 1, .from = 17, .to = 18}},
        {"no jump: diagonal", with(2, 31),
         {.fault = F::not_a_jump, .count = 1, .size = 77, .jump = 1, .from = 17, .to = 31}},
        {"no jump: wrapping rows", with(1, 22) /* 22 to 19 is three apart */,
         {.fault = F::not_a_jump, .count = 1, .size = 77, .jump = 1, .from = 22, .to = 19}},
        {"board byte 2", with(3, 2), {.fault = F::bad_board_byte, .count = 1, .size = 77, .hole = 1, .value = 2}},
        {"endgame byte 255", with(4, 255),
         {.fault = F::bad_board_byte, .count = 1, .size = 77, .hole = 1, .endgame = true, .value = 255}},
        {"endgame byte 7 of hole 37", with(76, 7),
         {.fault = F::bad_board_byte, .count = 1, .size = 77, .hole = 37, .endgame = true, .value = 7}},
        {"more jumps than pegs allow", crowded, {.fault = F::too_many_pegs, .count = 1, .size = 77}},
        {"jumps and no peg", pegless, {.fault = F::no_peg, .count = 1, .size = 77}},
    };
    for (const auto& c : cases) {
        const DecodedSave decoded = decode_save(c.bytes);
        ASSERT_FALSE(decoded) << c.what;
        EXPECT_EQ(decoded.error(), c.error) << c.what;
        write_bytes("tarnok.sav", c.bytes);
        Board g = longest_game();
        const Board before = g;
        const FileResult r = read_save(dos, g);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.messages, (Messages{{16, "File error!"}})) << c.what;
        expect_same_game(g, before);
    }
}

TEST_F(SaveFileTest, AFailedSaveKeepsThePreviousOne) {
    ASSERT_TRUE(write_save(dos, after_first_jump()).ok);
    const std::vector<std::uint8_t> previous = file_bytes("tarnok.sav");

    // The disk fills up in the middle of the file.
    FileResult r = [&] {
        const support::FileSizeLimit full_disk(10);
        return write_save(dos, longest_game());
    }();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, (Messages{{16, "Close error."}}));
    EXPECT_EQ(file_bytes("tarnok.sav"), previous);
    EXPECT_EQ(side_files(), Strings{});

    // The finished file cannot be put in place.
    fs::remove("tarnok.sav");
    fs::create_directories("tarnok.sav/kept");
    r = write_save(dos, longest_game());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, (Messages{{16, "Save error!"}, {17, "Check your drive."}}));
    EXPECT_TRUE(fs::exists("tarnok.sav/kept"));
    EXPECT_EQ(side_files(), Strings{});
}

TEST_F(SaveFileTest, ASecondSaveReplacesTheFirst) {
    ASSERT_TRUE(write_save(dos, longest_game()).ok);
    ASSERT_TRUE(write_save(dos, after_first_jump()).ok);
    EXPECT_EQ(file_bytes("tarnok.sav"), encode_save(after_first_jump()));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

const Messages saved{{16, "Saved"}};
const Messages loaded{{16, "Loaded"}};
const Messages save_error{{16, "Save error!"}, {17, "Check your drive."}};
const Messages load_error{{16, "Load error!"}, {17, "No save file in this directory."}};

// The names in the folder, sorted, each with what it holds: the bytes of a file
// (through a link), "folder", "fifo", or "link to" its target and what that holds.
std::string folder_listing() {
    std::vector<std::string> lines;
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        std::string line = name + ":";
        if (fs::is_symlink(e.symlink_status())) line += " link to " + fs::read_symlink(e.path()).string();
        if (fs::is_directory(e.status())) {
            line += " folder";
        } else if (fs::is_fifo(e.status())) {
            line += " fifo";
        } else if (fs::is_regular_file(e.status())) {
            line += " file";
            for (std::uint8_t b : file_bytes(name)) line += " " + std::to_string(b);
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// DOS names do not depend on case: a save copied from a DOS disk as TARNOK.SAV
// loads, and a save writes over it rather than beside it.
TEST_F(SaveFileTest, TheSaveIsFoundWhateverTheCaseOfItsName) {
    const Bytes older = encode_save(longest_game()), newer = encode_save(after_first_jump());
    const struct {
        Strings present;    // each holding `older`, the first also read
        std::string found;  // the one a load reads and a save replaces
    } cases[] = {
        {{}, "tarnok.sav"},
        {{"tarnok.sav"}, "tarnok.sav"},
        {{"TARNOK.SAV"}, "TARNOK.SAV"},
        {{"Tarnok.Sav"}, "Tarnok.Sav"},
        {{"TARNOK.SAV", "tarnok.sav"}, "tarnok.sav"},  // the name itself first
        {{"tarnok.SAV", "Tarnok.sav", "TARNOK.sav"}, "TARNOK.sav"},  // else the first in byte order
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        for (const std::string& n : c.present) write_bytes(n, older);
        Board g;
        const FileResult r = read_save(dos, g);
        EXPECT_EQ(r.messages, c.present.empty() ? load_error : loaded) << c.found;
        ASSERT_EQ(write_save(dos, after_first_jump()).messages, saved) << c.found;
        std::string expected;
        Strings names = c.present;
        if (names.empty()) names.push_back("tarnok.sav");
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            expected += n + ": file";
            for (std::uint8_t b : n == c.found ? newer : older) expected += " " + std::to_string(b);
            expected += "\n";
        }
        EXPECT_EQ(folder_listing(), expected) << "with " << c.present.size() << " names, " << c.found << " found";
    }
}

// A save writes only a fresh file of its own and renames it over the save: files
// of other names, whatever they are or point to, stay as they were, and a save
// that is itself a link is replaced as a name, never written through.
TEST_F(SaveFileTest, ASaveTouchesNoOtherFile) {
    const Bytes sentinel = {'k', 'e', 'e', 'p'};
    const Bytes game = encode_save(longest_game());
    const struct {
        const char* what;
        std::function<void()> make;
        Messages load;
        bool through_link = false;  // the save goes to the file the link names
    } cases[] = {
        {"a player's own tarnok.tmp", [&] { write_bytes("tarnok.tmp", sentinel); }, load_error},
        {"a folder tarnok.tmp",
         [&] {
             fs::create_directory("tarnok.tmp");
             write_bytes("tarnok.tmp/inside", sentinel);
         },
         load_error},
        {"tarnok.tmp a link to a file", [] { fs::create_symlink("sentinel", "tarnok.tmp"); }, load_error},
        {"tarnok.tmp a hard link to a file", [] { fs::create_hard_link("sentinel", "tarnok.tmp"); }, load_error},
        {"tarnok.tmp a link to nowhere", [] { fs::create_symlink("nowhere", "tarnok.tmp"); }, load_error},
        {"tarnok.tmp a FIFO", [] { ASSERT_EQ(mkfifo("tarnok.tmp", 0644), 0); }, load_error},
        {"the save a link to a file",
         [&] {
             write_bytes("sentinel", game);
             fs::create_symlink("sentinel", "tarnok.sav");
         },
         loaded, true},
        {"the save a hard link to a file",
         [&] {
             write_bytes("sentinel", game);
             fs::create_hard_link("sentinel", "tarnok.sav");
         },
         loaded},
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        write_bytes("sentinel", sentinel);
        c.make();
        const std::string before = folder_listing();
        Board g;
        EXPECT_EQ(read_save(dos, g).messages, c.load) << c.what;
        EXPECT_EQ(write_save(dos, after_first_jump()).messages, saved) << c.what;
        EXPECT_EQ(file_bytes("tarnok.sav"), encode_save(after_first_jump())) << c.what;
        if (c.through_link) {
            EXPECT_EQ(fs::read_symlink("tarnok.sav"), "sentinel") << c.what;
        } else {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("tarnok.sav"))) << c.what;
        }
        EXPECT_EQ(fs::hard_link_count("tarnok.sav"), 1u) << c.what;
        // Everything but the save is as it was.
        std::string others = before;
        std::vector<std::string> written = {"tarnok.sav"};
        if (c.through_link) written.push_back("sentinel");
        for (const std::string& saved : written) {
            fs::remove(saved);
            if (const auto at = others.find(saved + ":"); at != std::string::npos) {
                others.erase(at, others.find('\n', at) + 1 - at);
            }
        }
        EXPECT_EQ(folder_listing(), others) << c.what;
    }
}

// What is not a plain file is no save: a load finds none, a save cannot replace
// it, and neither waits (on a FIFO, an open that waits for a writer never ends).
// Each case runs in a child process that a hang would not keep from its end.
TEST_F(SaveFileTest, ASaveNameThatIsNoFileIsNoSave) {
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [] { return fs::create_directory("tarnok.sav") && fs::create_directory("tarnok.sav/kept"); }},
        {"a FIFO", [] { return mkfifo("tarnok.sav", 0644) == 0; }},
        {"a FIFO in another case", [] { return mkfifo("TARNOK.SAV", 0644) == 0; }},
        {"a link to a FIFO", [] { return mkfifo("pipe", 0644) == 0 && symlink("pipe", "tarnok.sav") == 0; }},
        {"a link to a device", [] { return symlink("/dev/zero", "tarnok.sav") == 0; }},
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        const ChildEnd end = in_child(c.make, [&] {
            ChildChecks expect;
            const std::string before = folder_listing();
            pc::Dos child_dos;
            Board g = longest_game();
            expect(read_save(child_dos, g).messages == load_error, "a load does not say there is no save");
            expect(g.move_count == 35, "a load changed the game");
            expect(write_save(child_dos, after_first_jump()).messages == save_error, "a save does not fail");
            expect(folder_listing() == before, "the folder changed");
            return expect.ok;
        }, /*watchdog_seconds=*/10);
        EXPECT_EQ(end, ChildEnd::passed) << c.what;
    }
}

// DOS cannot write a read-only file, so a save cannot replace one; otherwise a
// save keeps the permissions of the file it replaces.
TEST_F(SaveFileTest, AReadOnlySaveIsLeftAsItIs) {
    const Bytes older = encode_save(longest_game());
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0400), fs::perms(0640), fs::perms(0600)}) {
        fs::remove("tarnok.sav");
        write_bytes("tarnok.sav", older);
        fs::permissions("tarnok.sav", mode);
        const bool read_only = (mode & fs::perms::owner_write) == fs::perms::none;
        const FileResult r = write_save(dos, after_first_jump());
        EXPECT_EQ(r.messages, read_only ? save_error : saved) << "mode " << std::oct << static_cast<int>(mode);
        EXPECT_EQ(file_bytes("tarnok.sav"), read_only ? older : encode_save(after_first_jump()));
        EXPECT_EQ(fs::status("tarnok.sav").permissions(), mode) << "mode " << std::oct << static_cast<int>(mode);
        EXPECT_EQ(side_files(), Strings{});
        Board g;
        EXPECT_EQ(read_save(dos, g).messages, loaded) << "a read-only save still loads";
    }
}

}  // namespace
}  // namespace peg
