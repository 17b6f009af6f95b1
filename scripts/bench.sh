#!/usr/bin/env bash
# Builds and runs the overview benchmark against the private test server
# (150 000 bills unless a count is given). It replaces the test database.
set -euo pipefail
. "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
configure_and_build

dbdir="$build/test-db"
port=${NOCLEX_TEST_DB_PORT:-33408}
state=$("$root/scripts/dbserver.sh" start "$dbdir" "$port")
[ "$state" = started ] && trap '"$root/scripts/dbserver.sh" stop "$dbdir"' EXIT
create_db_user "$dbdir" test-heslo
export NOCLEX_TEST_DB_HOST=127.0.0.1 NOCLEX_TEST_DB_PORT=$port
export NOCLEX_TEST_DB_USER=noclex NOCLEX_TEST_DB_PASSWORD=test-heslo
QT_QPA_PLATFORM=offscreen "$build/bin/overview_bench" "$@"
