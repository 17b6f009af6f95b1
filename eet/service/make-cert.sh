#!/usr/bin/env bash
# Makes the local EET service's certificates in DIR, unless those there are
# still valid for 30 days:
#   ca.crt                  a CA of its own; the fiscal library trusts it
#                           through CACert in eet.ini, nothing else does
#   server.crt, server.key  the service's certificate for 127.0.0.1 and
#                           localhost, issued by that CA
#   foreign.p12             a taxpayer's certificate (CZ00000019, password
#                           "eet") that the EET CA did not issue, which the
#                           service must refuse
#
#   make-cert.sh DIR
set -euo pipefail

dir=$1
mkdir -p "$dir"
cd "$dir"

valid() {
    for f in ca.crt server.crt server.key foreign.p12; do
        [ -s "$f" ] || return 1
    done
    openssl x509 -checkend $((30 * 86400)) -noout -in server.crt >/dev/null 2>&1
}
valid && exit 0

umask 077
tmp=$(mktemp -d "$dir/.make-cert.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650 \
    -subj "/CN=Noclex local EET service CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$tmp/ca.key" -out "$tmp/ca.crt" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$tmp/server.key" -out "$tmp/server.csr" 2>/dev/null
cat >"$tmp/server.ext" <<EXT
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.crt" -CAkey "$tmp/ca.key" -set_serial "0x$(openssl rand -hex 8)" \
    -days 825 -extfile "$tmp/server.ext" -out "$tmp/server.crt" 2>/dev/null

openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/DC=CZ/CN=CZ00000019" \
    -keyout "$tmp/foreign.key" -out "$tmp/foreign.crt" 2>/dev/null
openssl pkcs12 -export -inkey "$tmp/foreign.key" -in "$tmp/foreign.crt" -passout pass:eet \
    -out "$tmp/foreign.p12"

# Only what others read leaves the temporary folder; the CA's key does not.
chmod 644 "$tmp/ca.crt" "$tmp/server.crt" "$tmp/foreign.p12"
mv -f "$tmp/ca.crt" "$tmp/server.crt" "$tmp/server.key" "$tmp/foreign.p12" .
