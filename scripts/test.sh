#!/usr/bin/env bash
# Builds the program and runs the whole test suite against a private MariaDB
# server of its own, which is stopped again when the tests are done.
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
export NOCLEX_TEST_DB_SOCKET="$dbdir/mariadb.sock"
cd "$build"
ctest --output-on-failure "$@"
