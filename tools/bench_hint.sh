#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tarnok's hint benchmark (tools/bench_hint.js) on this machine's CPU, then on a quarter of it
# (a cgroup CPU quota of a quarter of each core, as a phone 4x slower; needs root and the cgroup
# v1 or v2 cpu controller): tools/bench_hint.sh [SITE_DIR] [NATIVE_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build-web/site} native=${2:-build}
node tools/bench_hint.js "$site" "$native" "the CPU as it is"
cores=$(nproc)
# Runs the bench in a cgroup of its own whose processes together get QUOTA % of one core.
quartered() {
  local quota=$1 modes=$2 group
  if [ -d /sys/fs/cgroup/cpu ] && [ -w /sys/fs/cgroup/cpu ]; then
    group=/sys/fs/cgroup/cpu/bench_hint_$$
    mkdir "$group"
    echo 100000 > "$group/cpu.cfs_period_us"
    echo $((quota * 1000)) > "$group/cpu.cfs_quota_us"
  elif [ -w /sys/fs/cgroup/cgroup.subtree_control ]; then
    group=/sys/fs/cgroup/bench_hint_$$
    mkdir "$group"
    echo "$((quota * 1000)) 100000" > "$group/cpu.max"
  else
    echo "no cgroup to cut the CPU to a quarter: the throttled figures are not measured" >&2
    return 0
  fi
  (echo $BASHPID > "$group/cgroup.procs" && exec node tools/bench_hint.js "$site" "$native" "a quarter of each core" "$modes")
  rmdir "$group"
}
# The single-threaded search gets a quarter of a core, the threaded one a quarter of each.
quartered 25 one
quartered $((25 * cores)) several
