#!/usr/bin/env bash
# Builds the program, starts a private MariaDB server with a demo database
# and the local EET service, writes the program's settings next to it and
# starts it. Both are stopped when the program closes (unless they were
# running already).
set -euo pipefail
. "$(dirname "$0")/common.sh"

"$root/scripts/deps.sh"
configure_and_build

dbdir="$build/demo-db"
port=${NOCLEX_DEMO_DB_PORT:-33407}
password=demo-heslo
eetdir="$build/demo-eet"
eetport=${NOCLEX_DEMO_EET_PORT:-33409}
# What this run started is stopped again when it ends.
stop_started() {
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

to_windows >"$bin/trask.INI" <<INI
[MySQL]
IP=127.0.0.1
User=noclex
Password=$password
Port=$port
INI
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

cd "$bin"
"$bin/trask" "$@"
