#!/usr/bin/env bash
# Builds the program and runs the whole test suite against a private MariaDB
# server of its own, which is stopped again when the tests are done.
set -euo pipefail
. "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
configure_and_build
use_test_server
cd "$build"
ctest --output-on-failure "$@"
