#!/usr/bin/env bash
# A private MariaDB server for the demo and the tests: its data directory,
# socket and port are its own, it listens on loopback only, and it is never
# the system's service.
#
#   dbserver.sh start DIR PORT [OWNER]
#                                starts it unless it already runs; prints
#                                "started" or "running"; with OWNER (a
#                                process id) it is stopped once that process
#                                has ended, however it ended
#   dbserver.sh stop DIR         stops it by its own pid
set -euo pipefail

cmd=$1
dir=$(realpath -m "$2")
pidfile="$dir/mariadb.pid"
socket="$dir/mariadb.sock"

running() {
    [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

case "$cmd" in
start)
    port=$3
    if running; then
        echo running
        exit 0
    fi
    mkdir -p "$dir"
    if [ ! -d "$dir/data/mysql" ]; then
        rm -rf "$dir/data"
        mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
            --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
    fi
    # Temporary tables in its own folder: a shared /tmp may be cleaned
    # under a running server.
    mkdir -p "$dir/tmp"
    mariadbd --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$socket" --port="$port" \
        --bind-address=127.0.0.1 --user="$(id -un)" --pid-file="$pidfile" \
        --log-error="$dir/error.log" --character-set-server=utf8mb4 >/dev/null 2>&1 &
    if [ -n "${4:-}" ]; then
        owner=$4
        script=$(realpath "${BASH_SOURCE[0]}")
        (while kill -0 "$owner" 2>/dev/null; do sleep 1; done; "$script" stop "$dir") >/dev/null 2>&1 </dev/null &
    fi
    for _ in $(seq 1 300); do
        if mariadb --no-defaults -S "$socket" -uroot -e 'select 1' >/dev/null 2>&1; then
            echo started
            exit 0
        fi
        sleep 0.1
    done
    echo "MariaDB did not start; see $dir/error.log" >&2
    tail -20 "$dir/error.log" >&2 || true
    exit 1
    ;;
stop)
    if running; then
        pid=$(cat "$pidfile")
        kill -TERM "$pid"
        for _ in $(seq 1 300); do
            kill -0 "$pid" 2>/dev/null || exit 0
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    ;;
*)
    echo "usage: $0 start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
