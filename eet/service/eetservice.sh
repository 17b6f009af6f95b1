#!/usr/bin/env bash
# The local EET service in the background, for the demo: loopback only, its
# certificates and state in its own folder, never a system service.
#
#   eetservice.sh start DIR PORT [LOGFILE]
#                                  HTTPS on PORT, HTTP on PORT+1, unless it
#                                  already runs; prints "started" or "running";
#                                  with LOGFILE, one JSON line per message
#                                  handled is appended to it (eetservice.py --log)
#   eetservice.sh stop DIR         stops it by its own pid
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cmd=$1
dir=$(realpath -m "$2")
pidfile="$dir/eetservice.pid"

running() {
    [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

case "$cmd" in
start)
    port=$3
    log=()
    [ -n "${4:-}" ] && log=(--log "$(realpath -m "$4")")
    if running; then
        echo running
        exit 0
    fi
    mkdir -p "$dir"
    rm -f "$pidfile"
    "$here/make-cert.sh" "$dir/cert"
    # Debian's Python, which has python3-lxml and python3-xmlsec.
    python=/usr/bin/python3
    [ -x "$python" ] || python=$(command -v python3)
    "$python" "$here/eetservice.py" --cert-dir "$dir/cert" --https-port "$port" --http-port $((port + 1)) \
        --client-ca "$here/EET_CA1_Playground-ca.crt" --pid-file "$pidfile" "${log[@]}" >"$dir/eetservice.log" 2>&1 &
    pid=$!
    # The service writes its pid file once it listens.
    for _ in $(seq 1 200); do
        if [ -f "$pidfile" ]; then
            echo started
            exit 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "The local EET service did not start; see $dir/eetservice.log" >&2
    tail -20 "$dir/eetservice.log" >&2 || true
    kill "$pid" 2>/dev/null || true
    exit 1
    ;;
stop)
    if running; then
        pid=$(cat "$pidfile")
        kill -TERM "$pid"
        # The service removes its pid file as it ends (an ended process may
        # linger a while as a zombie until it is reaped).
        for _ in $(seq 1 100); do
            [ -f "$pidfile" ] && kill -0 "$pid" 2>/dev/null || exit 0
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null || true
        rm -f "$pidfile"
    fi
    ;;
*)
    echo "usage: $0 start DIR PORT [LOGFILE] | stop DIR" >&2
    exit 2
    ;;
esac
