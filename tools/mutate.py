# SPDX-License-Identifier: MIT
# The mutation run: each mutant of peg/ and oil/ built and tested in its own worker's tree, the survivors listed.
"""Runs the mutants of tools/mutants.py against the games' test suites.

Each worker has a copy of the source tree and a build folder of its own under
build-mutate/, built once. A mutant is written into the worker's copy, only the
targets of its game are rebuilt (its test binary and its program, which whole-run
tests start), and the game's test binary runs until its first failure. A mutant
that survives tarnok's suite also meets tarnok-solve's when the solver includes
its file. Then the file is put back. Mutants are handed out a file at a time, so
that a worker recompiles one file between two mutants.
"""

import argparse
import hashlib
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import mutants as found  # noqa: E402

GAMES = {
    # folder: (targets to build, test binaries in the order they run, extra binaries for survivors)
    "peg": (["peg_tests", "tarnok"], ["peg_tests"], (["solve_tests", "tarnok-solve"], ["solve_tests"])),
    "oil": (["oil_tests", "gusherquest"], ["oil_tests"], None),
}
ALL_TARGETS = ["peg_tests", "tarnok", "oil_tests", "gusherquest", "solve_tests", "tarnok-solve"]


def run(cmd, cwd, timeout=None, env=None):
    try:
        p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout, env=env)
        return p.returncode, p.stdout.decode(errors="replace")
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode(errors="replace") if e.stdout else ""
        return None, out


def sync_tree(root, copy):
    """Makes copy hold the tree as it stands (no build folders, no git), copying only
    the files that differ, so that a later run rebuilds only what changed."""
    skip = re.compile(r"^(\.git|build[^/]*|node_modules)$")
    wanted = set()
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if not (rel == "." and skip.match(d)) and d != ".git"]
        for name in files:
            path = os.path.normpath(os.path.join(rel, name))
            wanted.add(path)
            source, target = Path(root) / path, Path(copy) / path
            if source.is_symlink():
                continue
            if target.exists() and target.read_bytes() == source.read_bytes():
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(source, target)  # a fresh time: what was built from another text is rebuilt
    for folder, dirs, files in os.walk(copy):
        for name in files:
            path = os.path.normpath(os.path.join(os.path.relpath(folder, copy), name))
            if path not in wanted:
                os.remove(Path(copy) / path)


class Worker:
    def __init__(self, index, root, base, jobs_per_build):
        self.index = index
        self.root = root
        self.dir = base / f"w{index}"
        self.src = self.dir / "src"
        self.build = self.dir / "build"
        self.jobs = jobs_per_build
        self.test_seconds = {}
        self.mutated = None  # (path, original text) while a mutant is in the tree

    def prepare(self):
        sync_tree(self.root, self.src)
        generator = ["-G", "Ninja"] if shutil.which("ninja") or (self.build / "build.ninja").exists() else []
        if (self.build / "Makefile").exists():
            generator = []
        # lld links the test programs in a fraction of the time of the default linker.
        linker = ["-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld"] if shutil.which("ld.lld") else []
        code, out = run(
            ["cmake", "-S", str(self.src), "-B", str(self.build), *generator, "-DBUILD_TESTS=ON",
             "-DBUILD_BENCHMARKS=OFF", "-DWARNINGS_AS_ERRORS=OFF", "-DCMAKE_BUILD_TYPE=Debug",
             "-DCMAKE_CXX_FLAGS_DEBUG=-O1", *linker], cwd=self.dir)
        if code != 0:
            raise SystemExit(f"worker {self.index}: cmake failed:\n{out}")
        code, out = self.make(ALL_TARGETS, timeout=3600)
        if code != 0:
            raise SystemExit(f"worker {self.index}: the unchanged tree does not build:\n{out[-3000:]}")
        for binary in ("peg_tests", "oil_tests", "solve_tests"):
            start = time.monotonic()
            result, detail, _ = self.test(binary, timeout=1200)
            if result != "passed":
                raise SystemExit(f"worker {self.index}: {binary} fails on the unchanged tree: {detail}")
            self.test_seconds[binary] = time.monotonic() - start
        self.solver_files = self.files_the_solver_uses()

    def files_the_solver_uses(self):
        """The game files the solver's sources include, and the .cpp beside each: a
        mutant elsewhere cannot change what tarnok-solve does. All of peg/ without ninja."""
        if not (self.build / "build.ninja").exists():
            return None
        _, targets = run(["ninja", "-t", "targets", "all"], cwd=self.build)
        objects = re.findall(r"^(solve/CMakeFiles/solve_core\.dir/\S+\.o):", targets, re.M)
        _, deps = run(["ninja", "-t", "deps", *objects], cwd=self.build)
        headers = set(re.findall(re.escape(str(self.src)) + r"/(peg/\S+)", deps))
        return headers | {str(Path(h).with_suffix(".cpp")) for h in headers}

    def make(self, targets, timeout):
        return run(["cmake", "--build", str(self.build), "-j", str(self.jobs), "--target", *targets], cwd=self.dir,
                   timeout=timeout)

    def test(self, binary, timeout):
        work = self.build / "test-work" / binary
        work.mkdir(parents=True, exist_ok=True)
        code, out = run([str(self.build / "tests" / binary), "--gtest_fail_fast", "--gtest_brief=1"], cwd=work,
                        timeout=timeout)
        if code is None:
            return "timed out", f"{binary} ran over {timeout:.0f} s", out
        if code == 0:
            return "passed", "", out
        failed = re.findall(r"^\[  FAILED  \] (\S+)", out, re.M)
        named = failed[0] if failed else f"{binary} ended with status {code}"
        return "killed", named, out

    def try_mutant(self, m):
        game = m.path.split("/")[0]
        targets, binaries, extra = GAMES[game]
        original = found.apply(self.src, m)
        self.mutated = (self.src / m.path, original)
        try:
            code, out = self.make(targets, timeout=1800)
            if code != 0:
                return "no build", out.strip().splitlines()[-1] if out.strip() else ""
            for binary in binaries:
                result, detail, _ = self.test(binary, timeout=30 + 10 * self.test_seconds[binary])
                if result != "passed":
                    return result, detail
            if extra and (self.solver_files is None or m.path in self.solver_files):
                code, out = self.make(extra[0], timeout=1800)
                if code != 0:
                    return "no build", out.strip().splitlines()[-1] if out.strip() else ""
                for binary in extra[1]:
                    result, detail, _ = self.test(binary, timeout=30 + 10 * self.test_seconds[binary])
                    if result != "passed":
                        return result, detail
            return "survived", ""
        finally:
            (self.src / m.path).write_text(original, encoding="utf-8")
            self.mutated = None


def chunks_by_file(mutants, size):
    by_file = {}
    for m in mutants:
        by_file.setdefault(m.path, []).append(m)
    out = []
    for path, ms in by_file.items():
        for i in range(0, len(ms), size):
            out.append(ms[i : i + size])
    # The long files first, so that no worker is left with a large file at the end.
    out.sort(key=len, reverse=True)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("-j", "--workers", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--jobs-per-build", type=int, default=2)
    ap.add_argument("--only", help="a regular expression: only the mutants whose 'path:line original' it finds")
    ap.add_argument("--list", action="store_true", help="list the mutants and stop")
    ap.add_argument("--code-numbers", action="store_true",
                    help="also the numbers written in the code itself (rows, columns, counts, ticks)")
    ap.add_argument("--out", default="build-mutate", help="the workers' folder and the results (default build-mutate)")
    ap.add_argument("--reuse", metavar="RESULTS",
                    help="an earlier results.tsv: its killed mutants of files unchanged since are not run again")
    args = ap.parse_args()

    root = Path(__file__).resolve().parent.parent
    mutants = found.find_mutants(root, ["peg", "oil"], code_numbers=args.code_numbers)
    if args.only:
        mutants = [m for m in mutants if re.search(args.only, f"{m.key()} {m.original}")]
    if args.list:
        for m in mutants:
            print(f"{m.key()}\t{m.kind}\t{m.original}\t{m.mutated}")
        return 0
    file_sha = {}
    for m in mutants:
        if m.path not in file_sha:
            file_sha[m.path] = hashlib.sha1((root / m.path).read_bytes()).hexdigest()[:12]
    carried = []
    if args.reuse:
        earlier = {}
        with open(args.reuse, encoding="utf-8") as f:
            next(f)
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) >= 8:
                    earlier[(fields[6], fields[7], fields[3])] = (fields[4], fields[5])
        fresh = []
        for m in mutants:
            before = earlier.get((file_sha[m.path], str(m.offset), m.mutated))
            if before and before[0] in ("killed", "no build", "timed out"):
                carried.append((m, before[0], before[1] + " (earlier run)"))
            else:
                fresh.append(m)
        print(f"{len(carried)} mutants carried over from {args.reuse}; {len(fresh)} to run", flush=True)
        mutants = fresh

    base = (root / args.out).resolve()
    base.mkdir(parents=True, exist_ok=True)
    workers = [Worker(i, root, base, args.jobs_per_build) for i in range(min(args.workers, max(1, len(mutants))))]
    start = time.monotonic()
    print(f"{len(mutants)} mutants; preparing {len(workers)} workers in {base}", flush=True)
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(lambda w: w.prepare(), workers))
    prepared = time.monotonic() - start
    print(f"workers ready after {prepared:.0f} s", flush=True)

    queue = chunks_by_file(mutants, 12)
    lock = threading.Lock()
    results = list(carried)

    def work(w):
        while True:
            with lock:
                if not queue:
                    return
                chunk = queue.pop(0)
            for m in chunk:
                result, detail = w.try_mutant(m)
                with lock:
                    results.append((m, result, detail))
                    print(f"[{len(results) - len(carried)}/{len(mutants)}] {result:9} {m.key()} {m.original} -> {m.mutated}"
                          + (f"  ({detail})" if detail else ""), flush=True)

    def stop(signum, frame):
        # Each tree gets its text back, so that the next run starts from the sources.
        for w in workers:
            if w.mutated:
                w.mutated[0].write_text(w.mutated[1], encoding="utf-8")
        print("stopped; the workers' trees are restored", flush=True)
        os._exit(1)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(work, workers))
    elapsed = time.monotonic() - start
    total = len(results)

    results.sort(key=lambda r: (r[0].path, r[0].offset))
    with open(base / "results.tsv", "w", encoding="utf-8") as f:
        f.write("where\tkind\toriginal\tmutated\tresult\tdetail\tfile\toffset\n")
        for m, result, detail in results:
            f.write(f"{m.key()}\t{m.kind}\t{m.original}\t{m.mutated}\t{result}\t{detail}\t"
                    f"{file_sha[m.path]}\t{m.offset}\n")
    counts = {}
    for _, result, _ in results:
        counts[result] = counts.get(result, 0) + 1
    print()
    print(f"mutants made {total} ({len(carried)} carried over): " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
    by_kind = {}
    for m, result, _ in results:
        by_kind.setdefault(m.kind, {}).setdefault(result, 0)
        by_kind[m.kind][result] += 1
    for kind, c in sorted(by_kind.items()):
        print(f"  {kind}: " + ", ".join(f"{k} {v}" for k, v in sorted(c.items())))
    print(f"time {elapsed:.0f} s ({prepared:.0f} s of it building the workers), {len(workers)} workers")
    survivors = [(m, d) for m, r, d in results if r == "survived"]
    if survivors:
        print("survivors:")
        for m, _ in survivors:
            print(f"  {m.key()}  {m.original} -> {m.mutated}")
    print(f"results in {base / 'results.tsv'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
