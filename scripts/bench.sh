#!/usr/bin/env bash
# Builds and runs the overview benchmark against the private test server
# (150 000 bills unless a count is given). It replaces the test database.
set -euo pipefail
. "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
configure_and_build
use_test_server
QT_QPA_PLATFORM=offscreen "$build/bin/overview_bench" "$@"
