#!/usr/bin/env bash
# Fails when a folder of the program includes a header of a higher floor.
# The floors, from the bottom (a folder may include its own floor and the
# ones below; tests/ and bench/ may include anything):
#   0 core
#   1 platform widgets
#   2 db
#   3 eet (the library's binding, the library, the service)
#   4 station (the Workstation context, the error guard, the styles)
#   5 workspace settlement fiscal printing invoicing
#   6 app
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
declare -A floor=([core]=0 [platform]=1 [widgets]=1 [db]=2 [eet]=3 [station]=4 [workspace]=5 [settlement]=5
    [fiscal]=5 [printing]=5 [invoicing]=5 [app]=6)
bad=0
while IFS= read -r -d '' file; do
    top=${file%%/*}
    [ -n "${floor[$top]+x}" ] || continue
    case "$file" in */tests/*) continue ;; esac
    while IFS= read -r included; do
        target=${included%%/*}
        [ -n "${floor[$target]+x}" ] || continue
        if [ "${floor[$target]}" -gt "${floor[$top]}" ]; then
            echo "$file includes $included: $target is above $top" >&2
            bad=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -z '*.cpp' '*.h')
[ $bad -eq 0 ] && echo "includes: no folder includes a higher one"
exit $bad
