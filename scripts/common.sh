# Shared by the demo and the test command: paths, the build, and the private
# database server's user.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

configure_and_build() {
    local werror=OFF
    [ "${CI:-}" = "true" ] && werror=ON
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOCLEX_WERROR=$werror >/dev/null
    cmake --build "$build"
}

# Creates the program's database user on the private server at $1 (its
# directory) with the password $2.
create_db_user() {
    mariadb --no-defaults -S "$1/mariadb.sock" -uroot <<SQL
CREATE USER IF NOT EXISTS 'noclex'@'localhost' IDENTIFIED BY '$2';
CREATE USER IF NOT EXISTS 'noclex'@'127.0.0.1' IDENTIFIED BY '$2';
GRANT ALL PRIVILEGES ON *.* TO 'noclex'@'localhost';
GRANT ALL PRIVILEGES ON *.* TO 'noclex'@'127.0.0.1';
SQL
}

# Starts the private test server unless it runs already (then it is left
# running when the command ends, otherwise it is stopped), creates the
# program's user on it and exports where the tests find it.
use_test_server() {
    local dbdir="$build/test-db"
    local port=${NOCLEX_TEST_DB_PORT:-33408}
    local state
    state=$("$root/scripts/dbserver.sh" start "$dbdir" "$port")
    [ "$state" = started ] && trap '"$root/scripts/dbserver.sh" stop "$build/test-db"' EXIT
    create_db_user "$dbdir" test-heslo
    export NOCLEX_TEST_DB_HOST=127.0.0.1 NOCLEX_TEST_DB_PORT=$port
    export NOCLEX_TEST_DB_USER=noclex NOCLEX_TEST_DB_PASSWORD=test-heslo
}
