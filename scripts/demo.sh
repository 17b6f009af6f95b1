#!/usr/bin/env bash
# Builds the program, starts a private MariaDB server with a demo database,
# the local EET service and a private CUPS scheduler with the receipt
# printer, writes the program's settings next to it and starts it. They are
# stopped when the program closes (unless they were running already).
set -euo pipefail
. "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
configure_and_build

dbdir="$build/demo-db"
port=${NOCLEX_DEMO_DB_PORT:-33407}
password=demo-heslo
eetdir="$build/demo-eet"
eetport=${NOCLEX_DEMO_EET_PORT:-33409}
cupsdir="$build/demo-cups"
cupsport=${NOCLEX_DEMO_CUPS_PORT:-33631}
printerport=${NOCLEX_DEMO_PRINTER_PORT:-33632}
# What this run started is stopped again when it ends.
stop_started() {
    [ "${cupsstate:-}" = started ] && "$root/scripts/cupsd.sh" stop "$cupsdir"
    [ "${eetstate:-}" = started ] && "$root/eet/service/eetservice.sh" stop "$eetdir"
    [ "${state:-}" = started ] && "$root/scripts/dbserver.sh" stop "$dbdir"
    return 0
}
trap stop_started EXIT
state=$("$root/scripts/dbserver.sh" start "$dbdir" "$port")
create_db_user "$dbdir" "$password"

sql() { mariadb --no-defaults -S "$dbdir/mariadb.sock" -uroot --default-character-set=utf8mb4 "$@"; }
if ! sql -e 'use hotel' 2>/dev/null; then
    echo "Creating the demo database hotel"
    sql -e 'CREATE DATABASE hotel CHARACTER SET cp1250 COLLATE cp1250_czech_cs'
    sql hotel <"$root/db/schema.sql"
    sql hotel <"$root/scripts/demo-data.sql"
fi

bin="$build/bin"
to_windows() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1250; }

# The local EET service (HTTPS on $eetport, HTTP on the next port) registers
# the demo's sales offline with the public playground certificate; the
# library trusts the service through CACert.
eetstate=$("$root/eet/service/eetservice.sh" start "$eetdir" "$eetport")
cp "$root/eet/eetdll/tests/data/EET_CA1_Playground-CZ00000019.p12" "$bin/"
to_windows >"$bin/eet.ini" <<INI
[eet]
URL=https://127.0.0.1:$eetport/eet/services/EETServiceSOAP/v3
CertSoubor=EET_CA1_Playground-CZ00000019.p12
CertHeslo=eet
IdProvoz=11
IdKasa=003
DIC=CZ00000019
Timeout=2000
Overeni=0
CACert=$eetdir/cert/ca.crt
INI

# The receipt printer: the raw queue "Uctenky" of a private CUPS scheduler,
# whose listener on $printerport keeps what it prints in
# $cupsdir/out/Uctenky (last.txt is the last receipt, readable). The program
# finds the scheduler through CUPS_SERVER.
cupsout=$("$root/scripts/cupsd.sh" start "$cupsdir" "$cupsport" "$printerport" Uctenky)
cupsstate=${cupsout%%$'\n'*}
export CUPS_SERVER="$cupsdir/cups.sock"
echo "Receipts printed in the demo: $cupsdir/out/Uctenky/last.txt"

# Sets KEY=VALUE in [SECTION] of a settings file and keeps the rest of it
# (what the window saved) as it is, the way the program writes it: names
# without regard to case, Windows-1250 (UTF-8 when it starts with a
# byte-order mark), CR LF.
ini_set() {
    python3 - "$@" <<'PY'
import sys
path, section, key, value = sys.argv[1:5]
try:
    raw = open(path, "rb").read()
except FileNotFoundError:
    raw = b""
bom = raw.startswith(b"\xef\xbb\xbf")
text = raw[3:].decode("utf-8") if bom else raw.decode("cp1250", "surrogateescape")
lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
if lines[-1] == "":
    lines.pop()
start = end = found = None
for i, line in enumerate(lines):
    t = line.strip()
    if t.startswith("[") and "]" in t:
        if start is not None:
            break
        if t[1:t.index("]")].strip().lower() == section.lower():
            start, end = i, i + 1
        continue
    if start is None:
        continue
    if t:
        end = i + 1
    if found is None and "=" in line and line.split("=", 1)[0].strip().lower() == key.lower():
        found = i
entry = key + "=" + value
if found is not None:
    lines[found] = entry
elif start is not None:
    lines.insert(end, entry)
else:
    if lines and lines[-1].strip():
        lines.append("")
    lines += ["[" + section + "]", entry]
text = "".join(line + "\r\n" for line in lines)
data = b"\xef\xbb\xbf" + text.encode("utf-8") if bom else text.encode("cp1250", "surrogateescape")
open(path, "wb").write(data)
PY
}

ini_set "$bin/trask.INI" MySQL IP 127.0.0.1
ini_set "$bin/trask.INI" MySQL User noclex
ini_set "$bin/trask.INI" MySQL Password "$password"
ini_set "$bin/trask.INI" MySQL Port "$port"
# The demo's receipt printer is the first (and only) one.
ini_set "$bin/trask.INI" TForm1 Tiskarna 1
to_windows >"$bin/lodgix.ini" <<INI
[MySql]
IP=127.0.0.1
User=noclex
Password=$password
Port=$port

[Tisk]
Uctenkova=N

[TForm1]
suiThemeManager1_UIStyle=MacOs

[TForm3.suiMemo3_Lines]
Item0=Hotel Na Vyhlídce
Item1=Horní náměstí 15
Item2=588 56 Telč
Item3=tel. 567 213 444
Item4=recepce@navyhlidce.cz

[TForm3]
suiEdit7_Text=26435451
suiEdit8_Text=CZ26435451
suiEdit9_Text=Zapsáno v obchodním rejstříku u KS v Brně, oddíl C, vložka 45123
INI
# The invoice series for "Do faktury": line 4 the series, line 5 the days
# to the due date (the other lines are not read).
printf '%s\n' Faktury 2026 "" FV 14 | to_windows >"$bin/0.rad"

cd "$bin"
"$bin/trask" "$@"
