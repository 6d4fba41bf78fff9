// SPDX-License-Identifier: MIT
// What the machine leaves tarnok-solve, read from fake control-group and meminfo files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "solve/run_control.h"

namespace {

constexpr std::size_t mib = std::size_t{1} << 20;

// A folder of fake system files: /proc/self/cgroup, /proc/self/mountinfo, /proc/meminfo and a
// cgroup hierarchy mounted at `root`/cg.
struct FakeSystem {
    std::string root;
    solve::MemoryFiles files;

    explicit FakeSystem(const std::string& name) {
        root = (std::filesystem::current_path() / ("memory-room-" + name)).string();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/cg");
        files.proc_cgroup = root + "/cgroup";
        files.mountinfo = root + "/mountinfo";
        files.meminfo = root + "/meminfo";
    }
    ~FakeSystem() { std::filesystem::remove_all(root); }

    void write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    // One group's files, under the mount.
    void group(const std::string& path, const std::map<std::string, std::string>& values) const {
        for (const auto& [file, text] : values) write(root + "/cg" + path + "/" + file, text + "\n");
    }
    void mount(const std::string& type, const std::string& options, const std::string& mount_root = "/") const {
        write(files.mountinfo, "25 30 0:22 / /proc rw,relatime - proc proc rw\n"
                               "36 27 0:33 " + mount_root + " " + root + "/cg rw,relatime - " + type + " " + type +
                                   " " + options + "\n");
    }
};

TEST(MemoryRoom, TheTightestOfTheGroupsLimitsAndMemAvailable) {
    struct Case {
        const char* name;
        const char* proc_cgroup;  // the lines of /proc/self/cgroup
        bool v2;
        std::map<std::string, std::map<std::string, std::string>> groups;  // path -> file -> text
        const char* mount_root;
        std::size_t room_mib;  // expected
    };
    const std::string v2_stat = "anon 1000\ninactive_file 104857600\nactive_file 0\n";
    const Case cases[] = {
        // A container of 400 MB with 150 MiB in use, 100 MiB of it file cache it can drop.
        {"v2 limit", "0::/box\n", true,
         {{"/box", {{"memory.max", "419430400"}, {"memory.current", "157286400"}, {"memory.stat", v2_stat}}}},
         "/", 350},
        // No limit in the group, a tighter one in its parent.
        {"v2 parent", "0::/a/b\n", true,
         {{"/a/b", {{"memory.max", "max"}, {"memory.current", "0"}}},
          {"/a", {{"memory.max", "314572800"}, {"memory.current", "10485760"}}}},
         "/", 290},
        // Version 1: the memory controller's line among others; "no limit" is a huge number.
        {"v1 limit", "5:cpu,cpuacct:/x\n4:memory:/job\n0::/\n", false,
         {{"/job",
           {{"memory.limit_in_bytes", "524288000"},
            {"memory.usage_in_bytes", "20971520"},
            {"memory.stat", "cache 0\ntotal_inactive_file 10485760\n"}}}},
         "/", 490},
        {"v1 unlimited", "4:memory:/job\n", false,
         {{"/job", {{"memory.limit_in_bytes", "9223372036854771712"}, {"memory.usage_in_bytes", "1000"}}}}, "/",
         2048},
        // Outside a cgroup namespace: the mount's root is the head of the group's path.
        {"mount root", "0::/docker/abc\n", true,
         {{"", {{"memory.max", "209715200"}, {"memory.current", "0"}}}}, "/docker/abc", 200},
        // A group that holds more than its limit leaves nothing.
        {"over", "0::/full\n", true, {{"/full", {{"memory.max", "104857600"}, {"memory.current", "209715200"}}}}, "/",
         0},
    };
    for (const Case& c : cases) {
        std::string folder = c.name;
        for (char& ch : folder) ch = ch == ' ' ? '-' : ch;
        FakeSystem fake(folder);
        fake.write(fake.files.meminfo, "MemTotal: 16000000 kB\nMemFree: 100 kB\nMemAvailable: 2097152 kB\n");
        fake.write(fake.files.proc_cgroup, c.proc_cgroup);
        fake.mount(c.v2 ? "cgroup2" : "cgroup", c.v2 ? "rw,nsdelegate" : "rw,memory", c.mount_root);
        for (const auto& [path, files] : c.groups) fake.group(path, files);
        EXPECT_EQ(solve::machine_memory_room(fake.files) / mib, c.room_mib) << c.name;
    }
}

// The default cap keeps a margin below the room, and is 4 GiB only when nothing can be read.
TEST(MemoryRoom, DefaultCapLeavesAMargin) {
    FakeSystem fake("cap");
    fake.write(fake.files.proc_cgroup, "0::/box\n");
    fake.mount("cgroup2", "rw");
    fake.group("/box", {{"memory.max", "419430400"}, {"memory.current", "0"}});
    fake.write(fake.files.meminfo, "MemAvailable: 16777216 kB\n");
    const std::size_t cap = solve::default_memory_cap(fake.files);
    EXPECT_LT(cap, std::size_t{400} * mib - 16 * mib);
    EXPECT_GT(cap, std::size_t{300} * mib);

    // A 16 GiB machine with nothing else running and no group limit.
    fake.group("/box", {{"memory.max", "max"}});
    EXPECT_GT(solve::default_memory_cap(fake.files), std::size_t{14} << 30);
    EXPECT_LT(solve::default_memory_cap(fake.files), std::size_t{16} << 30);

    solve::MemoryFiles none;
    none.proc_cgroup = none.mountinfo = none.meminfo = fake.root + "/missing";
    EXPECT_EQ(solve::machine_memory_room(none), SIZE_MAX);
    EXPECT_EQ(solve::default_memory_cap(none), std::size_t{4} << 30);
}

}  // namespace
