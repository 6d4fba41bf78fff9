// SPDX-License-Identifier: MIT
// tarnok-solve's command line, run in-process and as the program: statuses, messages, solutions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "solve/cli.h"
#include "solve/problems.h"
#include "tests/solve/jump_rules.h"

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = solve::run_solve(args, out, err);
    return {status, out.str(), err.str()};
}

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Replays printed "from - to" lines with the game's jump rules; gives the final board.
std::uint64_t replay_output(std::uint64_t board, const std::string& out, bool& legal) {
    std::istringstream lines(out);
    std::string line;
    legal = true;
    while (std::getline(lines, line)) {
        int from = 0, to = 0;
        char dash = 0;
        std::istringstream in(line);
        if (!(in >> from >> dash >> to) || dash != '-' || !solve_test::try_jump(board, from, to)) {
            legal = false;
            break;
        }
    }
    return board;
}

TEST(SolveCli, SolvesBoardsGivenAsHoleLists) {
    const CliRun r = run({"--start", "6,12,17-21,26,32", "--end", "19"});
    EXPECT_EQ(r.status, solve::status_winnable) << r.err;
    EXPECT_TRUE(r.err.empty());
    bool legal = false;
    const std::uint64_t cross = 0b1ull << 5 | 1ull << 11 | 0b11111ull << 16 | 1ull << 25 | 1ull << 31;
    EXPECT_EQ(replay_output(cross, r.out, legal), 1ull << 18);
    EXPECT_TRUE(legal) << r.out;
    EXPECT_NE(r.out.find(" - "), std::string::npos);
}

TEST(SolveCli, StandardGameIsRefusedByPositionClass) {
    const CliRun r = run({"--start=1-18,20-37", "--end=19"});
    EXPECT_EQ(r.status, solve::status_no_win);
    EXPECT_EQ(r.out,
              "No win is possible from this board.\n"
              "The pegs and the endgame lie in different position classes.\n");
}

TEST(SolveCli, ProvesALossBySearch) {
    // Same position class and no pagoda set against it, yet no order of jumps gets there.
    const CliRun r = run({"--start", "17,18,20-22", "--end", "16"});
    EXPECT_EQ(r.status, solve::status_no_win);
    EXPECT_EQ(r.out.rfind("No win is possible from this board.\nNo sequence of jumps reaches the endgame", 0), 0u)
        << r.out;
}

// --hint: the one sentence tarnok's page says, with a first jump that the rules allow and
// that leaves a board still won.
TEST(SolveCli, HintSaysTheVerdictInOneSentence) {
    const CliRun win = run({"--hint", "--start", "6,12,17-21,26,32", "--end", "19"});
    EXPECT_EQ(win.status, solve::status_winnable) << win.err;
    int from = 0, over = 0, to = 0;
    ASSERT_EQ(std::sscanf(win.out.c_str(), "This board can still be won: jump %d over %d into %d.\n", &from, &over, &to), 3)
        << win.out;
    std::uint64_t cross = 0b1ull << 5 | 1ull << 11 | 0b11111ull << 16 | 1ull << 25 | 1ull << 31;
    ASSERT_TRUE(solve_test::try_jump(cross, from, to)) << win.out;
    EXPECT_EQ(cross & (1ull << (over - 1)), 0u) << "the jumped peg is " << over;
    std::string left;
    for (int h = 1; h <= 37; ++h)
        if (solve_test::has_peg(cross, h)) left += (left.empty() ? "" : ",") + std::to_string(h);
    EXPECT_EQ(run({"--start", left, "--end", "19"}).status, solve::status_winnable) << left;

    const CliRun loss = run({"--hint", "--start=1-18,20-37", "--end=19"});
    EXPECT_EQ(loss.status, solve::status_no_win);
    EXPECT_EQ(loss.out, "This board can no longer reach the endgame.\n");
    for (const char* other : {"--builtin", "--count"}) EXPECT_EQ(run({"--hint", other}).status, solve::status_bad_input) << other;
}

TEST(SolveCli, ReadsTheSavedGame) {
    // The Cross as a saved game in the default file.
    std::vector<unsigned char> bytes{0};
    for (int h = 1; h <= 37; ++h) {
        const bool peg = h == 6 || h == 12 || (h >= 17 && h <= 21) || h == 26 || h == 32;
        bytes.push_back(peg ? 1 : 0);
        bytes.push_back(h == 19 ? 1 : 0);
    }
    write_file("tarnok.sav", bytes);
    const CliRun r = run({});
    EXPECT_EQ(r.status, solve::status_winnable) << r.err;
    write_file("other.sav", bytes);
    EXPECT_EQ(run({"other.sav"}).out, r.out);
    std::remove("tarnok.sav");
    // As the game finds it: a save copied from a DOS disk has its name in capitals.
    write_file("TARNOK.SAV", bytes);
    const CliRun upper = run({});
    EXPECT_EQ(upper.status, solve::status_winnable) << upper.err;
    EXPECT_EQ(upper.out, r.out);
    std::remove("TARNOK.SAV");
}

TEST(SolveCli, BadInputGivesStatusTwoAndAMessage) {
    write_file("short.sav", {0, 1, 0});
    // A FIFO with no writer: opening it the usual way would wait for good.
    std::remove("pipe.sav");
    ASSERT_EQ(mkfifo("pipe.sav", 0600), 0);
    const std::vector<std::vector<std::string>> cases = {
        {"no-such-file.sav"},
        {"short.sav"},
        {"pipe.sav"},
        {"."},
        {"--start", "1-18,20-38", "--end", "19"},
        {"--start", "1-18", "--end", ""},
        {"--start", "19"},
        {"--end", "19"},
        {"--start"},
        {"--builtin", "--count"},
        {"--count", "--end", "19"},
        {"--bogus"},
        {"a.sav", "b.sav"},
        {"--memory", "lots", "--start", "1-18,20-37", "--end", "10,12,14"},
        {"--memory", "0", "--count"},
        {"--memory"},
    };
    for (const auto& args : cases) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, solve::status_bad_input) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
        EXPECT_EQ(r.err.rfind("tarnok-solve: ", 0), 0u) << args[0] << ": " << r.err;
    }
}

// What a message echoes of the input: bytes that are not printable ASCII escaped, a long
// input cut, counts with the right plural.
TEST(SolveCli, MessagesShowInputSafelyAndCountRightly) {
    std::vector<unsigned char> one_jump_short{1, 17, 19};
    for (int h = 1; h <= 36; ++h) one_jump_short.insert(one_jump_short.end(), {1, 0});
    write_file("one-jump.sav", one_jump_short);  // a game of one jump, a pair short
    const std::string long_list(128 * 1024, '1');
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--start", "1-18,20-37", "--end", "\xd9\xa1"}, "unexpected \"\\xd9\" in hole list \"\\xd9\\xa1\""},
        {{"--start", "1,\x1b[2J"}, "unexpected \"\\x1b\" in hole list \"1,\\x1b[2J\""},
        {{"--bogus\xff"}, "unknown option --bogus\\xff"},
        {{"--start", long_list, "--end", "19"}, "hole " + std::string(64, '1') + "…"},
        {{"one-jump.sav"}, "it holds 75 bytes where a game of 1 jump takes 77"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, solve::status_bad_input) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 1000u) << c.says;
        for (const char raw : {'\x1b', '\xd9', '\xff'}) EXPECT_EQ(r.err.find(raw), std::string::npos) << r.err;
    }
    std::remove("one-jump.sav");
}

TEST(SolveCli, BuiltinGivesOneLinePerProblem) {
    const CliRun r = run({"--builtin"});
    EXPECT_EQ(r.status, solve::status_winnable);
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    const std::vector<solve::Problem>& problems = solve::builtin_problems();
    ASSERT_EQ(got.size(), problems.size()) << r.out;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].rfind(problems[i].name + ":", 0), 0u) << got[i];
        EXPECT_NE(got[i].find(" ms"), std::string::npos) << got[i];
        EXPECT_NE(got[i].find(i == 0 ? "no win (position classes)" : "won in "), std::string::npos) << got[i];
    }
}

// The program itself: its exit status, and no progress line when its output is not a terminal.
TEST(SolveCli, ProgramExitsWithTheStatusAndKeepsPipesClean) {
    const std::string program = std::string(BUILD_DIR) + "/tarnok-solve";
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"--start 6,12,17-21,26,32 --end 19", 0}, {"--start 1-18,20-37 --end 19", 1}, {"--start 0 --end 19", 2}};
    for (const Case& c : cases) {
        const int raw = std::system((program + " " + c.args + " > run.out 2> run.err < /dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
        std::ifstream err("run.err");
        const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find('\r'), std::string::npos) << c.args;
        EXPECT_EQ(text.empty(), c.status != 2) << c.args << ": " << text;
    }
}

TEST(SolveCli, HelpAndVersionOnStandardOutput) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: tarnok-solve", 0), 0u) << help.out;
    EXPECT_TRUE(help.err.empty());
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tarnok-solve " PROJECT_VERSION "\n");
}

// Too little memory allowed: status 2, what it would need, and no half an answer; a cap below
// what the program itself takes is refused at once.
TEST(SolveCli, TooLittleMemorySaysHowMuchIsNeeded) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--memory", "64M", "--start", "1-18,20-37", "--end", "10,12,14"},
         "out of memory: this search would need about "},
        {{"--memory=64M", "--count"}, "out of memory: this "},
        {{"--memory", "1", "--count"}, "--memory: 1 is less than the 16 MiB the program needs at the least"},
        {{"--memory", "15M", "--start", "1-18,20-37", "--end", "10,12,14"}, "--memory: 15M is less than the 16 MiB"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, solve::status_bad_input) << c.args[1];
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (r.err.find("out of memory") != std::string::npos) {
            EXPECT_NE(r.err.find("more than the 64 MiB allowed"), std::string::npos) << r.err;
            // What it would need is far past the cap, not the cap and a step more.
            EXPECT_EQ(r.err.find("need about 64 MiB"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("at least 65 MiB"), std::string::npos) << r.err;
        }
    }
}

// The program run in a child process, its standard output where `out_to` says ("" for a
// file, "-" for closed), under an address-space limit when `memory_limit` is not 0, sent
// SIGINT after its first progress when `interrupt` is set, and in the control group whose
// cgroup.procs is `cgroup_procs` when that is not "".
struct ProgramRun {
    int status = -1;  // the exit status, or 128 + a signal that ended it
    std::string out, err;
    long peak_kib = 0;  // its resident memory at the most
};

std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

ProgramRun run_program(const std::vector<std::string>& args, const std::string& out_to, rlim_t memory_limit = 0,
                       bool interrupt = false, const std::string& cgroup_procs = "") {
    const std::string program = std::string(BUILD_DIR) + "/tarnok-solve";
    // Cases run side by side in one folder: each keeps files of its own.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string out_file = name + ".out", err_file = name + ".err";
    std::remove(out_file.c_str());
    std::remove(err_file.c_str());
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        if (out_to == "-") {
            close(1);
        } else {
            const int out =
                open(out_to.empty() ? out_file.c_str() : out_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
        }
        if (memory_limit) {
            const rlimit limit{memory_limit, memory_limit};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (!cgroup_procs.empty()) {
            std::ofstream procs(cgroup_procs);
            procs << getpid() << std::flush;
            if (!procs) _exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (interrupt) {
        // Long enough for the search to be well under way.
        usleep(700 * 1000);
        kill(pid, SIGINT);
    }
    int raw = 0;
    rusage usage{};
    wait4(pid, &raw, 0, &usage);
    ProgramRun r;
    r.peak_kib = usage.ru_maxrss;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = read_all(out_file);
    r.err = read_all(err_file);
    return r;
}

// A lost answer is a failure: a full device or a closed standard output gives status 2 and says so.
TEST(SolveProgram, LostOutputIsAnError) {
    const std::vector<std::string> win = {"--start", "2-37", "--end", "3"};
    for (const char* to : {"/dev/full", "-"}) {
        const ProgramRun r = run_program(win, to);
        EXPECT_EQ(r.status, solve::status_bad_input) << to;
        EXPECT_NE(r.err.find("tarnok-solve: cannot write to standard output"), std::string::npos)
            << to << ": " << r.err;
    }
    const ProgramRun fine = run_program(win, "");
    EXPECT_EQ(fine.status, solve::status_winnable) << fine.err;
    EXPECT_FALSE(fine.out.empty());
}

// Ctrl-C ends a long search with status 130 and nothing on standard output.
TEST(SolveProgram, InterruptEndsTheSearch) {
    const ProgramRun r = run_program({"--start", "1-18,20-37", "--end", "10,12,14"}, "", 0, true);
    EXPECT_EQ(r.status, solve::status_interrupted) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("interrupted"), std::string::npos) << r.err;
}

// The first size in `text` after `after` ("40 MiB", "1.2 GiB"), in MiB; 0 when there is none.
double size_after(const std::string& text, const std::string& after) {
    const std::size_t at = text.find(after);
    if (at == std::string::npos) return 0;
    std::istringstream rest(text.substr(at + after.size()));
    std::string word;
    while (rest >> word) {
        if (!std::isdigit(static_cast<unsigned char>(word[0]))) continue;
        std::string unit;
        rest >> unit;
        const double n = std::stod(word);
        return unit.rfind("GiB", 0) == 0 ? n * 1024 : unit.rfind("MiB", 0) == 0 ? n : n / 1024;
    }
    return 0;
}

// An out-of-memory message never says less is needed than what it says was refused: the cap
// ("more than the 77 MiB that the limit leaves") or, when the system refused, the limit.
void expect_need_above_refusal(const std::string& err) {
    const double need = size_after(err, "need");
    const double refused = err.find("more than the ") != std::string::npos ? size_after(err, "more than the ")
                                                                              : size_after(err, "(ulimit -v) of ");
    if (need > 0) {
        EXPECT_GT(need, refused) << err;
    }
}

// Under an address-space limit of 100 to 500 MiB: a loss that fits in what the limit leaves
// (once the threads' stacks are counted) is answered, and what does not fit says so, naming the
// limit and a need above what it leaves.
TEST(SolveProgram, UnderAnAddressSpaceLimitAnswersOrNamesTheLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps more address space than any small limit allows";
#endif
    struct Case {
        int limit_mib;
        std::vector<std::string> args;
        int status;
    };
    const std::vector<std::string> loss = {"--start", "1-8,10,11,13,15,17,19,21,22,25-32,34-36", "--end", "20,24"};
    // A loss from the standard board whose levels need about 300 MiB.
    const std::vector<std::string> wide = {"--start", "1-18,20-37", "--end", "5,18,31"};
    const Case cases[] = {
        {300, loss, solve::status_no_win},
        {500, loss, solve::status_no_win},
        {100, wide, solve::status_bad_input},
        {100, {"--count"}, solve::status_bad_input},
        {209, {"--memory", "8G", "--count"}, solve::status_bad_input},
        {500, {"--count"}, solve::status_bad_input},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run_program(c.args, "", static_cast<rlim_t>(c.limit_mib) << 20);
        const std::string what = std::to_string(c.limit_mib) + " MiB, " + c.args.back() + ": ";
        EXPECT_EQ(r.status, c.status) << what << r.err;
        if (c.status != solve::status_bad_input) continue;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("tarnok-solve: out of memory"), std::string::npos) << what << r.err;
        // The limit that binds is named, not the cap it overrides, and what is needed is more.
        EXPECT_NE(r.err.find("address-space limit (ulimit -v) of " + std::to_string(c.limit_mib) + " MiB"),
                  std::string::npos)
            << what << r.err;
        EXPECT_EQ(r.err.find("--memory"), std::string::npos) << what << r.err;
        expect_need_above_refusal(r.err);
    }
}

// The cap holds for all the program makes resident, at small caps as at large ones, in a
// search and in a count that each run out of it; what it says is needed is more than the cap.
TEST(SolveProgram, MemoryCapHoldsForResidentMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own memory is no part of the program's";
#endif
    for (const int mib : {16, 20, 24, 64}) {
        for (const std::vector<std::string>& mode :
             {std::vector<std::string>{"--start", "1-18,20-37", "--end", "16,18,20"},
              std::vector<std::string>{"--start", "1-3,5-37", "--end", "13,18"}, std::vector<std::string>{"--count"}}) {
            std::vector<std::string> args = {"--memory", std::to_string(mib) + "M"};
            args.insert(args.end(), mode.begin(), mode.end());
            const ProgramRun r = run_program(args, "");
            EXPECT_EQ(r.status, solve::status_bad_input) << r.err;
            EXPECT_LE(r.peak_kib, mib * 1024L) << mib << " MiB, " << mode.back();
            EXPECT_GT(size_after(r.err, "need"), mib) << r.err;
            expect_need_above_refusal(r.err);
        }
    }
}

// A search whose levels show it needs more than its cap is refused as soon as that is firm,
// before its levels fill the cap: this loss from the standard board needs about 300 MiB.
TEST(SolveProgram, ASearchFirmlyOverItsCapIsRefusedBeforeFillingIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own memory is no part of the program's";
#endif
    const ProgramRun r = run_program({"--memory", "100M", "--start", "1-18,20-37", "--end", "5,18,31"}, "");
    EXPECT_EQ(r.status, solve::status_bad_input) << r.err;
    EXPECT_NE(r.err.find("would need about"), std::string::npos) << r.err;
    EXPECT_GT(size_after(r.err, "need"), 100) << r.err;
    EXPECT_LT(r.peak_kib, 80 * 1024L) << "refused only once its levels had grown to " << r.peak_kib / 1024 << " MiB";
}

// The memory control group the tests run in, for a group of their own below it: its folder
// when the machine lets them make one (version 1, or version 2 with the memory controller
// given to the groups below), else "".
std::string own_memory_group() {
    std::ifstream cgroup("/proc/self/cgroup");
    std::string line;
    while (std::getline(cgroup, line)) {
        const std::size_t a = line.find(':'), b = line.find(':', a + 1);
        const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
        if (("," + controllers + ",").find(",memory,") != std::string::npos)
            return "/sys/fs/cgroup/memory" + (path == "/" ? "" : path);
        if (controllers.empty()) {
            const std::string folder = "/sys/fs/cgroup" + (path == "/" ? "" : path);
            std::ifstream subtree(folder + "/cgroup.subtree_control");
            const std::string given((std::istreambuf_iterator<char>(subtree)), std::istreambuf_iterator<char>());
            if (given.find("memory") != std::string::npos) return folder;
        }
    }
    return "";
}

// In a control group of 400 MB (a container, a small machine), the default cap follows the
// group's limit: each problem is answered or refused with a message, never killed by the
// kernel.
TEST(SolveProgram, InASmallMemoryGroupAnswersOrRefusesNeverKilled) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own memory is no part of the program's";
#endif
    const std::string parent = own_memory_group();
    const std::string group = parent + "/tarnok-solve-test-" + std::to_string(getpid());
    const bool v2 = parent.rfind("/sys/fs/cgroup/memory", 0) != 0;
    if (parent.empty() || mkdir(group.c_str(), 0755) != 0) GTEST_SKIP() << "no memory control group can be made here";
    {
        std::ofstream limit(group + (v2 ? "/memory.max" : "/memory.limit_in_bytes"));
        limit << 400000000 << std::flush;
        if (!limit) {
            rmdir(group.c_str());
            GTEST_SKIP() << "the group's limit cannot be set here";
        }
    }
    if (v2) std::ofstream(group + "/memory.swap.max") << 0;
    else std::ofstream(group + "/memory.memsw.limit_in_bytes") << 400000000;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--start", "1-18,20-37", "--end", "16,18,20"},
          std::vector<std::string>{"--start", "1-18,20-37", "--end", "2,5,7,12"}, std::vector<std::string>{"--count"},
          std::vector<std::string>{"--start", "1-18,20-37", "--end", "6,29"}}) {
        const ProgramRun r = run_program(args, "", 0, false, group + "/cgroup.procs");
        EXPECT_TRUE(r.status == solve::status_winnable || r.status == solve::status_no_win ||
                    r.status == solve::status_bad_input)
            << args.back() << ": status " << r.status << " " << r.err;
        if (r.status == solve::status_bad_input) {
            EXPECT_NE(r.err.find("tarnok-solve: out of memory"), std::string::npos) << r.err;
        }
    }
    rmdir(group.c_str());
}

TEST(SolveCli, CountsLevelsFromAGivenBoard) {
    const CliRun r = run({"--count", "--start", "18-20"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 1\n1 1\ntotal 2\n");
}

}  // namespace
