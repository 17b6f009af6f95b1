#!/usr/bin/env bash
# Makes the benchmark database: ten years of a 60-room hotel with a camp
# site, ending yesterday, on a running MariaDB server.
#
#   bench-db.sh [--force] [--bills N] [--charges N] [DATABASE]
#
#   DATABASE     the database to fill, default hotel_bench (letters, digits, _)
#   --bills N    number of bills, default 150000
#   --charges N  average number of charges per bill, default 10
#   --force      make it anew even when a complete one of these sizes is there
#
# The server and the account are taken from the environment, as the tests
# take them (scripts/common.sh's use_test_server exports them):
#   NOCLEX_TEST_DB_HOST, NOCLEX_TEST_DB_PORT, NOCLEX_TEST_DB_USER,
#   NOCLEX_TEST_DB_PASSWORD
#
# The database gets the suite's tables from db/schema.sql, unchanged, and
# scripts/bench-db.sql fills them. The database's comment says which sizes it
# holds once it is complete; a complete database of the same sizes is reused.
# A database whose comment is not ours is replaced only with --force.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() {
    echo "usage: $0 [--force] [--bills N] [--charges N] [DATABASE]"
}

db=""
bills=150000
per_bill=10
force=""
while [ $# -gt 0 ]; do
    case "$1" in
    --force) force=1 ;;
    --bills)
        [ $# -ge 2 ] || { usage >&2; exit 2; }
        bills=$2
        shift
        ;;
    --charges)
        [ $# -ge 2 ] || { usage >&2; exit 2; }
        per_bill=$2
        shift
        ;;
    -h | --help)
        usage
        exit 0
        ;;
    -*)
        usage >&2
        exit 2
        ;;
    *)
        [ -z "$db" ] || { usage >&2; exit 2; }
        db=$1
        ;;
    esac
    shift
done
db=${db:-hotel_bench}

# The name and the sizes go into SQL text, so only plain ones are taken.
if ! [[ $db =~ ^[A-Za-z_][A-Za-z0-9_]{0,63}$ ]]; then
    echo "The database name may hold letters, digits and _ only: $db" >&2
    exit 2
fi
if ! [[ $bills =~ ^[1-9][0-9]{0,6}$ ]]; then
    echo "--bills wants a whole number from 1 to 9999999: $bills" >&2
    exit 2
fi
if ! [[ $per_bill =~ ^[1-9][0-9]?$|^100$ ]]; then
    echo "--charges wants a whole number from 1 to 100: $per_bill" >&2
    exit 2
fi

host=${NOCLEX_TEST_DB_HOST:-}
port=${NOCLEX_TEST_DB_PORT:-}
user=${NOCLEX_TEST_DB_USER:-}
if [ -z "$host" ] || [ -z "$port" ] || [ -z "$user" ]; then
    echo "Set NOCLEX_TEST_DB_HOST, NOCLEX_TEST_DB_PORT, NOCLEX_TEST_DB_USER and NOCLEX_TEST_DB_PASSWORD" \
        "(scripts/common.sh's use_test_server does)" >&2
    exit 2
fi

# The password reaches the client through its environment, not its command
# line, where any user could read it.
sql() {
    MYSQL_PWD=${NOCLEX_TEST_DB_PASSWORD:-} mariadb --no-defaults -h "$host" -P "$port" -u "$user" \
        --default-character-set=utf8mb4 --batch --skip-column-names "$@"
}

marker="noclex bench data:"
sizes="bills=$bills charges-per-bill=$per_bill"

summary() {
    sql --raw "$db" <<'SQL'
SELECT CONCAT('  bills           ', COUNT(DISTINCT IF(cislouctu <> '', cislouctu, NULL)),
              ' (', DATE(MIN(datumuctu)), ' to ', DATE(MAX(datumuctu)), '), ',
              COUNT(DISTINCT IF(cislouctu <> '' AND ico <> '', cislouctu, NULL)), ' of companies, ',
              COUNT(DISTINCT IF(cislouctu <> '' AND poradovec <> 0, cislouctu, NULL)), ' invoiced', CHAR(10),
              '  charges         ', COUNT(*), ' in re_zkasy, ', SUM(cislouctu IS NULL OR cislouctu = ''),
              ' of them open')
FROM re_zkasy;
SELECT CONCAT('  journal rows    ', COUNT(*), ' in pokladna (UB ', SUM(typ = 'UB'), ', KE ', SUM(typ = 'KE'), ')')
FROM pokladna;
SELECT CONCAT('  eet rows        ', COUNT(*), ', unsent ', SUM(fik IS NULL OR fik = '')) FROM eet;
SELECT CONCAT('  open rooms      ', COUNT(*), ': ', GROUP_CONCAT(CONCAT(pokoj, ' (', n, ')') ORDER BY pokoj SEPARATOR ', '))
FROM (SELECT pokoj, COUNT(*) AS n FROM re_zkasy WHERE cislouctu IS NULL OR cislouctu = '' GROUP BY pokoj) o;
SQL
}

found=$(sql -e "SELECT CONCAT('[', schema_comment) FROM information_schema.schemata WHERE schema_name = '$db'")
comment=${found#"["}
if [ -n "$found" ] && [ -z "$force" ]; then
    if [[ $comment == "$marker $sizes "* ]]; then
        echo "Reusing the database $db (${comment#"$marker "}); --force makes it anew"
        summary
        exit 0
    fi
    if [[ $comment != "$marker"* ]]; then
        echo "The database $db exists and was not made by this script; --force replaces it" >&2
        exit 1
    fi
fi

if [ -n "$found" ]; then
    echo "Replacing the database $db (${comment:-no comment})"
fi
echo "Making the database $db: $bills bills, $per_bill charges per bill on average"
start=$(date +%s%N)
sql -e "DROP DATABASE IF EXISTS \`$db\`;
        CREATE DATABASE \`$db\` CHARACTER SET cp1250 COLLATE cp1250_czech_cs COMMENT '$marker incomplete'"
sql "$db" <"$root/db/schema.sql"
if ! {
    printf 'SET @bills = %d, @per_bill = %d;\n' "$bills" "$per_bill"
    cat "$root/scripts/bench-db.sql"
} | sql --unbuffered "$db"; then
    echo "The database $db stays marked incomplete; the next run makes it anew" >&2
    exit 1
fi
sql "$db" -e "ANALYZE TABLE re_zkasy, pokladna, eet" >/dev/null
made="$sizes days=$(sql -e "SELECT CONCAT(CURDATE() - INTERVAL 10 YEAR, '..', CURDATE() - INTERVAL 1 DAY)")"
made="$made made=$(date '+%Y-%m-%d %H:%M')"
sql -e "ALTER DATABASE \`$db\` COMMENT '$marker $made'"
elapsed=$((($(date +%s%N) - start) / 1000000))
printf 'Made %s in %d.%03d s:\n' "$db" $((elapsed / 1000)) $((elapsed % 1000))
summary
