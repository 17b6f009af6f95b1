#!/usr/bin/env bash
# Builds and runs the overview benchmark against the private test server, on
# the benchmark database (a decade of a hotel with a camp site, made once by
# scripts/bench-db.sh and reused; its options are passed on, e.g.
# "--bills 20000" or "--force").
set -euo pipefail
. "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
configure_and_build
use_test_server
"$root/scripts/bench-db.sh" "$@" hotel_bench
QT_QPA_PLATFORM=offscreen "$build/bin/overview_bench" hotel_bench
QT_QPA_PLATFORM=offscreen "$build/bin/open_room_bench" hotel_bench 150
QT_QPA_PLATFORM=offscreen "$build/bin/open_room_bench" hotel_bench K40
QT_QPA_PLATFORM=offscreen "$build/bin/save_bench" hotel_bench 500
QT_QPA_PLATFORM=offscreen "$build/bin/render_bench" hotel_bench K40
QT_QPA_PLATFORM=offscreen "$build/bin/clerk_bench" hotel_bench "$build/clerk_bench.csv"
"$build/eet/eetdll/tests/bench_eetdll"

# Growth: the operations that must not grow with the years, at a tenth of the size.
"$root/scripts/bench-db.sh" --bills 15000 hotel_bench_tenth
echo "== the same at a tenth of the size"
QT_QPA_PLATFORM=offscreen "$build/bin/open_room_bench" hotel_bench_tenth 150
QT_QPA_PLATFORM=offscreen "$build/bin/save_bench" hotel_bench_tenth 50
QT_QPA_PLATFORM=offscreen "$build/bin/clerk_bench" hotel_bench_tenth "$build/clerk_bench_tenth.csv"
