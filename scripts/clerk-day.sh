#!/usr/bin/env bash
# The clerk's day, long: two or three workstations as processes of their own,
# the suite's other modules posting, faults dealt (lost answers, dropped and
# killed connections, delays, and here also the server paused and
# restarted; the local EET service misbehaving), the books checked after
# every round and after a final closing, a table at the end.
#
#   scripts/clerk-day.sh --seed S --minutes M [--workstations N] [--port P] [clerk_day options]
#
# The day runs on a MariaDB server of its own (build/clerk-day-db, port 33460
# unless --port or NOCLEX_CLERK_DAY_PORT says otherwise), never on the
# suite's test server, and stops it at the end. It builds the checker when
# needed (in build/, or NOCLEX_BUILD_DIR). The output also goes to
# <build>/clerk-day-seed<S>.log. Exit code 0 when every invariant held.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seed=1
minutes=30
workstations=3
port=${NOCLEX_CLERK_DAY_PORT:-33460}
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seed) seed=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --workstations) workstations=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) extra+=("$1"); shift ;;
    esac
done

bdir=${NOCLEX_BUILD_DIR:-$build}
if [ ! -f "$bdir/build.ninja" ]; then
    cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$bdir" --target clerk_day

dbdir="$bdir/clerk-day-db"
state=$("$root/scripts/dbserver.sh" start "$dbdir" "$port")
[ "$state" = started ] || echo "note: the day's server in $dbdir was running already; it is stopped at the end" >&2
trap '"$root/scripts/dbserver.sh" stop "$dbdir"' EXIT
create_db_user "$dbdir" test-heslo
export NOCLEX_TEST_DB_HOST=127.0.0.1 NOCLEX_TEST_DB_PORT=$port
export NOCLEX_TEST_DB_USER=noclex NOCLEX_TEST_DB_PASSWORD=test-heslo
export QT_QPA_PLATFORM=offscreen
# The local EET service is on this computer: never through a proxy.
export NO_PROXY=127.0.0.1,localhost no_proxy=127.0.0.1,localhost

cd "$bdir/tests/clerkday"
./clerk_day --seed "$seed" --minutes "$minutes" --workstations "$workstations" \
    --run-dir "$bdir/clerk-day-run" \
    --server-dir "$dbdir" --server-script "$root/scripts/dbserver.sh" --server-port "$port" \
    ${extra[@]+"${extra[@]}"} | tee "$bdir/clerk-day-seed$seed.log"
