#!/usr/bin/env bash
# Builds and runs the benchmarks against a private benchmark server, on the
# benchmark database (a decade of a hotel with a camp site, made once by
# scripts/bench-db.sh and reused; its options are passed on, e.g.
# "--bills 20000" or "--force"), and on a tenth and a hundredth of it. The
# clerk's operations are measured without and with the optional indexes
# (db/optional-indexes.sql) and shown side by side at the end.
#
# Environment: NOCLEX_BUILD (build folder, default build), NOCLEX_BENCH_DB_PORT
# (default 33409; the server lives in BUILD/bench-db), NOCLEX_BENCH_POOL (the
# server's InnoDB buffer pool, default 2G), NOCLEX_BENCH_NO_BUILD=1 (use the
# programs already built).
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=${NOCLEX_BUILD:-$build}

if [ -z "${NOCLEX_BENCH_NO_BUILD:-}" ]; then
    "$root/scripts/deps.sh"
    configure_and_build
fi

# A server of the benchmark's own, sized like a hotel's: the decade's tables
# and indexes fit in its buffer pool.
dbdir="$build/bench-db"
port=${NOCLEX_BENCH_DB_PORT:-33409}
state=$("$root/scripts/dbserver.sh" start "$dbdir" "$port")
[ "$state" = started ] && trap '"$root/scripts/dbserver.sh" stop "$dbdir"' EXIT
create_db_user "$dbdir" test-heslo
export NOCLEX_TEST_DB_HOST=127.0.0.1 NOCLEX_TEST_DB_PORT=$port
export NOCLEX_TEST_DB_USER=noclex NOCLEX_TEST_DB_PASSWORD=test-heslo
pool=${NOCLEX_BENCH_POOL:-2G}
root_sql() { mariadb --no-defaults -S "$dbdir/mariadb.sock" -uroot "$@"; }
root_sql -e "SET GLOBAL innodb_buffer_pool_size = $(numfmt --from=iec "$pool")"
echo "== server: MariaDB $(root_sql -N -e 'select version()'), buffer pool" \
    "$(root_sql -N -e 'select @@innodb_buffer_pool_size div 1048576') MB;" \
    "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"

indexes() { # DATABASE create|drop
    if [ "$2" = create ]; then
        root_sql "$1" <"$root/db/optional-indexes.sql"
    else
        root_sql "$1" -e "DROP INDEX IF EXISTS re_zkasy_datumuctu ON re_zkasy;
                          DROP INDEX IF EXISTS re_zkasy_prehled ON re_zkasy"
    fi
}

# The clerk's operations on one database, without and with the optional indexes.
clerk() { # DATABASE NAME
    indexes "$1" drop
    QT_QPA_PLATFORM=offscreen "$build/bin/clerk_bench" "$1" "$build/clerk_bench_$2.csv"
    indexes "$1" create
    QT_QPA_PLATFORM=offscreen "$build/bin/clerk_bench" "$1" "$build/clerk_bench_$2_indexed.csv"
    indexes "$1" drop
}

"$root/scripts/bench-db.sh" "$@" hotel_bench
"$root/scripts/bench-db.sh" --bills 15000 hotel_bench_tenth
"$root/scripts/bench-db.sh" --bills 1500 hotel_bench_hundredth

# One benchmark that fails is reported and the others still run.
failed=()
run() { "$@" || failed+=("$*"); }
run env QT_QPA_PLATFORM=offscreen "$build/bin/overview_bench" hotel_bench
run env QT_QPA_PLATFORM=offscreen "$build/bin/open_room_bench" hotel_bench 150
run env QT_QPA_PLATFORM=offscreen "$build/bin/open_room_bench" hotel_bench K40
run env QT_QPA_PLATFORM=offscreen "$build/bin/save_bench" hotel_bench 500
run env QT_QPA_PLATFORM=offscreen "$build/bin/render_bench" hotel_bench K40
run "$build/eet/eetdll/tests/bench_eetdll"

echo "== the clerk's operations: the decade, a tenth, a hundredth"
clerk hotel_bench decade
clerk hotel_bench_tenth tenth
clerk hotel_bench_hundredth hundredth

echo "== side by side (ms; floor: the statements alone; +ix: with db/optional-indexes.sql)"
echo "   load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$build" <<'PY'
import csv, sys, re
build = sys.argv[1]
runs = [(s, suffix) for s in ("decade", "tenth", "hundredth") for suffix in ("", "_indexed")]
tables, order = {}, []
for size, suffix in runs:
    for row in csv.DictReader(open(f"{build}/clerk_bench_{size}{suffix}.csv", encoding="utf-8")):
        op = re.sub(r" \(\d+ (charges|bills)\)", "", row["operation"])
        if op not in order:
            order.append(op)
        tables[(op, size, suffix)] = row
head = "".join(f"{s + (' +ix' if x else ''):>22}" for s, x in runs)
print(f"{'operation':<52}{head}")
for op in order:
    cells = []
    for size, suffix in runs:
        r = tables.get((op, size, suffix))
        if not r:
            cells.append(f"{'-':>22}")
            continue
        floor = f"/{float(r['floor_ms']):.0f}" if r["floor_ms"] else ""
        mark = "" if r["result"] in ("-", "pass") else " !"
        cells.append(f"{float(r['ms']):.1f}{floor}{mark}".rjust(22))
    print(f"{op:<52}{''.join(cells)}")
PY
if [ ${#failed[@]} -gt 0 ]; then
    printf 'failed: %s\n' "${failed[@]}"
    exit 1
fi
