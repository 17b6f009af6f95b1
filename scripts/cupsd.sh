#!/usr/bin/env bash
# A private CUPS scheduler with raw receipt-printer queues, for the demo and
# the tests: its configuration, spool, logs and state live in DIR, it listens
# on the socket file DIR/cups.sock and on 127.0.0.1:PORT only, and it is
# never the system's service (nothing under /etc/cups is changed).
#
#   cupsd.sh start DIR PORT LISTENER_PORT [QUEUE...]
#       starts the scheduler unless it already runs, creates the raw queues
#       (default one queue, "Uctenky") and starts the receipt listener. Queue
#       number k (from 1, in the order given) prints to
#       socket://127.0.0.1:(LISTENER_PORT + k - 1); the listener saves its jobs
#       in DIR/out/QUEUE (see receipt-listener.py). Prints "started" or
#       "running" (the scheduler was running already: the queues are set
#       again, and the listener started if it is not running; a running one
#       keeps its ports), then the line a client must export:
#       CUPS_SERVER=DIR/cups.sock
#       DIR must have no blanks (the scheduler's configuration cannot quote
#       them) and be short enough for a socket file's path.
#   cupsd.sh stop DIR
#       stops the listener and the scheduler by their own pids.
set -euo pipefail
# cupsd and lpadmin are in sbin, which an ordinary user's PATH may leave out.
PATH=$PATH:/usr/sbin:/sbin

here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:-}
[ $# -ge 2 ] || { echo "usage: $0 start DIR PORT LISTENER_PORT [QUEUE...] | stop DIR" >&2; exit 2; }
dir=$(realpath -m "$2")
socket="$dir/cups.sock"
cupsd_pid="$dir/cupsd.pid"
listener_pid="$dir/listener.pid"

# Whether the process runs; one that has ended but is not yet reaped (the
# scripts leave their background processes to init) counts as ended.
pid_runs() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "${state:0:1}" != Z ]
}

alive() {
    [ -f "$1" ] && pid_runs "$(cat "$1")"
}

stop_pid() {
    local pidfile=$1 pid
    if alive "$pidfile"; then
        pid=$(cat "$pidfile")
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 1 200); do
            pid_runs "$pid" || break
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$pidfile"
}

scheduler_answers() {
    lpstat -h "$socket" -r 2>/dev/null | grep -q 'is running'
}

# The scheduler's programs. Started by root, it runs a backend as the user lp
# unless only root may run it; as lp the socket backend could not read the
# spooled job when a folder above DIR is closed to others (a home folder,
# /root). So root's scheduler gets a program folder of its own: the system's,
# with the socket backend as a copy for root alone.
server_bin() {
    local system
    system=$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)
    if [ "$(id -u)" -ne 0 ]; then
        echo "$system"
        return
    fi
    rm -rf "$dir/bin"
    mkdir -p "$dir/bin/backend"
    for sub in cgi-bin daemon driver filter monitor notifier; do
        [ -e "$system/$sub" ] && ln -s "$system/$sub" "$dir/bin/$sub"
    done
    install -m 0700 "$system/backend/socket" "$dir/bin/backend/socket"
    echo "$dir/bin"
}

write_config() {
    local port=$1 serverbin
    mkdir -p "$dir/conf/ppd" "$dir/conf/ssl" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
    serverbin=$(server_bin)
    cat >"$dir/conf/cups-files.conf" <<EOF
# Written by cupsd.sh: every path of this scheduler lies in $dir.
ServerRoot $dir/conf
ServerBin $serverbin
ServerKeychain $dir/conf/ssl
CreateSelfSignedCerts no
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice No
SystemGroup root
EOF
    cat >"$dir/conf/cupsd.conf" <<EOF
# Written by cupsd.sh: a private scheduler on a socket file and loopback.
LogLevel warn
Listen $socket
Listen 127.0.0.1:$port
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
# A job the printer cannot take is dropped; the queue stays usable.
ErrorPolicy abort-job
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    chmod 0640 "$dir/conf/cups-files.conf" "$dir/conf/cupsd.conf"
}

start_scheduler() {
    local port=$1
    rm -f "$socket"
    write_config "$port"
    cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$cupsd_pid"
    for _ in $(seq 1 150); do
        if scheduler_answers; then
            return 0
        fi
        if ! alive "$cupsd_pid"; then
            break
        fi
        sleep 0.1
    done
    echo "cupsd did not start; see $dir/log" >&2
    tail -20 "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    stop_pid "$cupsd_pid"
    return 1
}

# A start that fails half way leaves no scheduler of its own behind.
undo_start() {
    [ "$state" = started ] && stop_pid "$cupsd_pid"
    exit 1
}

case "$cmd" in
start)
    [ $# -ge 4 ] || { echo "usage: $0 start DIR PORT LISTENER_PORT [QUEUE...]" >&2; exit 2; }
    port=$3
    listener_port=$4
    shift 4
    queues=("$@")
    [ ${#queues[@]} -gt 0 ] || queues=(Uctenky)
    case "$dir" in
    *[[:space:]]*)
        echo "cupsd.sh: the folder must have no blanks: $dir" >&2
        exit 2
        ;;
    esac
    if [ ${#socket} -gt 100 ]; then
        echo "cupsd.sh: the folder's path is too long for a socket file: $dir" >&2
        exit 2
    fi
    mkdir -p "$dir"

    state=running
    if ! alive "$cupsd_pid" || ! scheduler_answers; then
        stop_pid "$cupsd_pid"
        start_scheduler "$port"
        state=started
    fi

    listener_args=()
    k=0
    for q in "${queues[@]}"; do
        qport=$((listener_port + k))
        k=$((k + 1))
        # Raw queues are deprecated in CUPS 2.4 (lpadmin says so) but print.
        if ! lpadmin -h "$socket" -p "$q" -E -v "socket://127.0.0.1:$qport" -m raw \
                >>"$dir/log/lpadmin.log" 2>&1; then
            echo "lpadmin could not create the queue $q; see $dir/log/lpadmin.log" >&2
            tail -5 "$dir/log/lpadmin.log" >&2
            undo_start
        fi
        listener_args+=("$qport" "$dir/out/$q")
    done

    if ! alive "$listener_pid"; then
        rm -f "$dir/listener.ready"
        python3 "$here/receipt-listener.py" --ready "$dir/listener.ready" "${listener_args[@]}" \
            >"$dir/log/listener.out" 2>&1 &
        echo $! >"$listener_pid"
        for _ in $(seq 1 100); do
            [ -f "$dir/listener.ready" ] && break
            if ! alive "$listener_pid"; then
                break
            fi
            sleep 0.1
        done
        if [ ! -f "$dir/listener.ready" ]; then
            echo "The receipt listener did not start; see $dir/log/listener.out" >&2
            tail -5 "$dir/log/listener.out" >&2 || true
            stop_pid "$listener_pid"
            undo_start
        fi
    fi
    echo "$state"
    echo "CUPS_SERVER=$socket"
    ;;
stop)
    stop_pid "$listener_pid"
    stop_pid "$cupsd_pid"
    rm -f "$socket" "$dir/listener.ready"
    ;;
*)
    echo "usage: $0 start DIR PORT LISTENER_PORT [QUEUE...] | stop DIR" >&2
    exit 2
    ;;
esac
