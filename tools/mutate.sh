#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The mutation run of peg/ and oil/ (tools/mutate.py): each text and constant changed in turn, the survivors listed.
# Usage: tools/mutate.sh [-j WORKERS] [--only REGEX] [--list]; results in build-mutate/results.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v python3 >/dev/null || { echo "tools/mutate.sh needs python3 (apt-get install python3)" >&2; exit 2; }
exec nice python3 tools/mutate.py "$@"
