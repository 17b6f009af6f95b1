#!/usr/bin/python3
"""A local stand-in of the EET service, for the fiscal library's tests and the demo.

It listens on loopback only, over HTTPS and plain HTTP, and checks each message
as the real service does: the schema, the WS-Security signature of the body,
the PKP against the certificate in the message and the BKP against the PKP.
A good message gets a FIK, a bad one a Chyba with the service's code (2 to 8),
a message in verification mode the answer of code 0.

How to answer can be chosen per request with the query parameter `answer`
of the URL (or for every request with --answer):
    normal    check and answer as the service does
    error     Chyba -1, the service's temporary failure (the message unchecked)
    delay     wait `delay_ms` milliseconds (default 10000), then check and
              answer as normal; a good message is registered and gets its FIK
              even when the client has stopped waiting meanwhile
    garbage   HTTP 200 with a body that is no SOAP answer
    close     close the connection without any answer
and answers that carry a FIK but are no registration, each given only to a
good message (a bad one gets its normal refusal, a message in verification
mode its answer of code 0):
    fik500    HTTP 500 whose body is a well-formed Odpoved with a Potvrzeni
              and a fresh FIK
    nouuid    a confirmation whose Hlavicka lacks uuid_zpravy
    nobkp     a confirmation whose Hlavicka lacks bkp
    fikchyba  Potvrzeni with a FIK and a Chyba (code 8) beside it
Any other value answers as normal. A SOAPAction other than the service's gets
a SOAP fault (HTTP 500) in every mode but close and garbage.

On start it prints one line per listener ("https://127.0.0.1:PORT", then
"http://127.0.0.1:PORT"), and afterwards one line per message it handled
("request N: ..."; in delay mode a second one after the delay).

With --log FILE it also appends to FILE one JSON object per line for every
POST it handles, written and flushed before the answer goes out (in delay
mode after the delay):
    {"n": 7, "mode": "normal", "outcome": "accepted",
     "fik": "...", "uuid": "...", "bkp": "...", "porad_cis": "26347001",
     "dat_trzby": "2026-12-13T00:00:00+01:00", "celk_trzba": "1234.50",
     "first": true}
    n          the number of the POST, from 1, in the order they came (a
               line is written when the answer is ready, so a delayed one
               comes after those of later POSTs)
    mode       the answer mode of the request
    outcome    accepted  a good message registered: a FIK in a proper answer
                         (normal mode, or delay mode whether or not the
                         client still listens)
               bogus     a FIK put into an answer that is no registration
                         (fik500, nouuid, nobkp, fikchyba)
               refused   an answer with Chyba and its code (-1, 0, 2 to 8)
               closed    the connection closed without an answer
               garbage   the garbage answer
               fault     a SOAP fault, or HTTP 413 for a message far too
                         large to read
    fik        the FIK given, or null
    uuid, bkp, porad_cis, dat_trzby, celk_trzba, first
               uuid_zpravy, bkp, porad_cis, dat_trzby and celk_trzba as texts
               of the message and its prvni_zaslani as true or false, each
               null when the message does not have it (or cannot be read)
"""

import argparse
import base64
import hashlib
import http.server
import json
import os
import re
import secrets
import signal
import ssl
import threading
import time
import urllib.parse
import uuid
from datetime import datetime

from lxml import etree
import xmlsec

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
WSU = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
DS = "http://www.w3.org/2000/09/xmldsig#"
EET = "http://fs.mfcr.cz/eet/schema/v3"
SOAP_ACTION = "http://fs.mfcr.cz/eet/OdeslaniTrzby"
EXC_C14N = "http://www.w3.org/2001/10/xml-exc-c14n#"
RSA_SHA256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"
SHA256 = "http://www.w3.org/2001/04/xmlenc#sha256"

# The service's own texts (without diacritics, as it sends them).
ERRORS = {
    -1: "Docasna technicka chyba zpracovani \u2013 odeslete prosim datovou zpravu pozdeji",
    0: "Datovou zpravu evidovane trzby v overovacim modu se podarilo zpracovat",
    2: "Kodovani XML neni platne",
    3: "XML zprava nevyhovela kontrole XML schematu",
    4: "Neplatny podpis SOAP zpravy",
    5: "Neplatny kontrolni bezpecnostni kod poplatnika (BKP)",
    6: "DIC poplatnika ma chybnou strukturu",
    7: "Datova zprava je prilis velka",
    8: "Datova zprava nebyla zpracovana kvuli technicke chybe nebo chybe dat",
}
WARNING_DIC = (1, "DIC poplatnika v datove zprave se neshoduje s DIC v certifikatu")
MAX_MESSAGE = 100_000

ANSWER_MODES = ("normal", "error", "delay", "garbage", "close", "fik500", "nouuid", "nobkp", "fikchyba")
# Answers with a FIK that are no registration, each with its HTTP status.
BOGUS_MODES = {"fik500": 500, "nouuid": 200, "nobkp": 200, "fikchyba": 200}
UUID_PATTERN = re.compile(r"[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-5][0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12}")

# DigestInfo of SHA-256 (RFC 8017), the prefix of a PKCS#1 v1.5 signature.
SHA256_DIGEST_INFO = bytes.fromhex("3031300d060960864801650304020105000420")
OID_COMMON_NAME = bytes.fromhex("550403")


class Refused(Exception):
    def __init__(self, code, detail=""):
        super().__init__(detail)
        self.code = code
        self.detail = detail


# --- A little DER, enough to take the RSA key and the names out of a certificate.

def der_item(data, pos):
    """Returns (tag, start of content, end of content) of the item at pos."""
    tag = data[pos]
    length = data[pos + 1]
    pos += 2
    if length & 0x80:
        count = length & 0x7F
        length = int.from_bytes(data[pos:pos + count], "big")
        pos += count
    if pos + length > len(data):
        raise ValueError("truncated DER")
    return tag, pos, pos + length


def der_children(data, start, end):
    items = []
    pos = start
    while pos < end:
        tag, cstart, cend = der_item(data, pos)
        items.append((tag, pos, cstart, cend))
        pos = cend
    return items


class Certificate:
    """The parts of an X.509 certificate the checks need."""

    def __init__(self, der):
        _, start, end = der_item(der, 0)
        tbs, sig_alg, sig = der_children(der, start, end)
        self.tbs = der[tbs[1]:tbs[3]]
        self.signature = der[sig[2] + 1:sig[3]]  # BIT STRING without its unused-bits byte
        self.signature_algorithm = der[sig_alg[1]:sig_alg[3]]
        fields = der_children(der, tbs[2], tbs[3])
        if fields[0][0] == 0xA0:  # explicit version
            fields = fields[1:]
        _serial, _alg, issuer, _validity, subject, spki = fields[:6]
        self.issuer = der[issuer[1]:issuer[3]]
        self.subject = der[subject[1]:subject[3]]
        self.common_name = self._common_name(der, subject)
        _alg, bits = der_children(der, spki[2], spki[3])
        key = bits[2] + 1
        _, kstart, kend = der_item(der, key)
        modulus, exponent = der_children(der, kstart, kend)
        self.n = int.from_bytes(der[modulus[2]:modulus[3]], "big")
        self.e = int.from_bytes(der[exponent[2]:exponent[3]], "big")

    @staticmethod
    def _common_name(der, subject):
        for rdn in der_children(der, subject[2], subject[3]):
            for attr in der_children(der, rdn[2], rdn[3]):
                oid, value = der_children(der, attr[2], attr[3])
                if der[oid[2]:oid[3]] == OID_COMMON_NAME:
                    return der[value[2]:value[3]].decode("utf-8", "replace")
        return ""

    def verifies(self, message, signature):
        """RSA PKCS#1 v1.5 with SHA-256."""
        size = (self.n.bit_length() + 7) // 8
        if len(signature) != size:
            return False
        decoded = pow(int.from_bytes(signature, "big"), self.e, self.n).to_bytes(size, "big")
        digest_info = SHA256_DIGEST_INFO + hashlib.sha256(message).digest()
        expected = b"\x00\x01" + b"\xff" * (size - 3 - len(digest_info)) + b"\x00" + digest_info
        return decoded == expected


def certificate_der(data):
    """The certificate of a DER or PEM file."""
    body = re.search(rb"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----", data, re.S)
    return base64.b64decode(b"".join(body.group(1).split())) if body else data


# --- The checks of one message.

class Checker:
    def __init__(self, schema_path, client_ca_path=None):
        with open(schema_path, "rb") as f:
            self.schema = etree.XMLSchema(etree.fromstring(f.read()))
        self.client_ca = None
        if client_ca_path:
            with open(client_ca_path, "rb") as f:
                self.client_ca = Certificate(certificate_der(f.read()))

    def check(self, data):
        """Returns (uuid, bkp, verification, warnings) of a good message; raises Refused."""
        if len(data) > MAX_MESSAGE:
            raise Refused(7, "%d bytes" % len(data))
        try:
            data.decode("utf-8")
        except UnicodeDecodeError as e:
            raise Refused(2, str(e))
        try:
            root = etree.fromstring(data, message_parser())
        except etree.XMLSyntaxError as e:
            raise Refused(3, str(e))
        body = root.find("{%s}Body" % SOAP) if root.tag == "{%s}Envelope" % SOAP else None
        trzba = body.find("{%s}Trzba" % EET) if body is not None else None
        if trzba is None:
            raise Refused(3, "no Envelope/Body/Trzba")
        data_el = trzba.find("{%s}Data" % EET)
        dic = data_el.get("dic_popl", "") if data_el is not None else ""
        if not re.fullmatch(r"CZ[0-9]{8,10}", dic):
            raise Refused(6, dic)
        if not self.schema.validate(etree.ElementTree(trzba)):
            raise Refused(3, str(self.schema.error_log.last_error))
        cert = self._check_signature(root, body)
        header = trzba.find("{%s}Hlavicka" % EET)
        pkp_text = trzba.find("{%s}KontrolniKody/{%s}pkp" % (EET, EET)).text.strip()
        bkp = trzba.find("{%s}KontrolniKody/{%s}bkp" % (EET, EET)).text.strip()
        pkp = base64.b64decode(pkp_text)
        digest = hashlib.sha1(pkp).hexdigest().upper()
        if bkp.upper() != "-".join(digest[i:i + 8] for i in range(0, 40, 8)):
            raise Refused(5, bkp)
        plain = "|".join(data_el.get(name) for name in
                         ("dic_popl", "id_provoz", "id_pokl", "porad_cis", "dat_trzby", "celk_trzba"))
        if not cert.verifies(plain.encode("utf-8"), pkp):
            raise Refused(8, "PKP does not verify against the certificate")
        warnings = []
        if cert.common_name != dic:
            warnings.append(WARNING_DIC)
        verification = header.get("overeni") in ("true", "1")
        return header.get("uuid_zpravy"), bkp, verification, warnings

    def _check_signature(self, root, body):
        security = root.find("{%s}Header/{%s}Security" % (SOAP, WSSE))
        if security is None:
            raise Refused(4, "no wsse:Security")
        token = security.find("{%s}BinarySecurityToken" % WSSE)
        signature = security.find("{%s}Signature" % DS)
        if token is None or signature is None or not (token.text or "").strip():
            raise Refused(4, "no token or signature")
        body_id = body.get("{%s}Id" % WSU)
        references = signature.findall("{%s}SignedInfo/{%s}Reference" % (DS, DS))
        # The signature must cover the body and nothing but the body.
        if not body_id or len(references) != 1 or references[0].get("URI") != "#" + body_id:
            raise Refused(4, "the signature does not cover the body")
        info = signature.find("{%s}SignedInfo" % DS)
        algorithms = (info.find("{%s}CanonicalizationMethod" % DS).get("Algorithm"),
                      info.find("{%s}SignatureMethod" % DS).get("Algorithm"),
                      references[0].find("{%s}DigestMethod" % DS).get("Algorithm"))
        if algorithms != (EXC_C14N, RSA_SHA256, SHA256):
            raise Refused(4, "algorithms %s" % (algorithms,))
        der = base64.b64decode("".join(token.text.split()))
        try:
            cert = Certificate(der)
        except (ValueError, IndexError) as e:
            raise Refused(4, "token is no certificate: %s" % e)
        if self.client_ca is not None and not (
                cert.issuer == self.client_ca.subject and self.client_ca.verifies(cert.tbs, cert.signature)):
            raise Refused(4, "certificate not issued by the EET CA")
        ctx = xmlsec.SignatureContext()
        ctx.key = xmlsec.Key.from_memory(der, xmlsec.constants.KeyDataFormatCertDer)
        ctx.register_id(body, "Id", WSU)
        try:
            ctx.verify(signature)
        except xmlsec.Error as e:
            raise Refused(4, str(e))
        return cert


# --- Answers.

def now_iso():
    return datetime.now().astimezone().replace(microsecond=0).isoformat()


def answer_xml(schema, uuid_zpravy=None, bkp=None, fik=None, code=None, warnings=(), bogus=None):
    """The answer to a message; `bogus` one of BOGUS_MODES spoils a confirmation."""
    env = etree.Element("{%s}Envelope" % SOAP, nsmap={"soapenv": SOAP, "eet": EET})
    etree.SubElement(env, "{%s}Header" % SOAP)
    body = etree.SubElement(env, "{%s}Body" % SOAP)
    odpoved = etree.SubElement(body, "{%s}Odpoved" % EET)
    header = etree.SubElement(odpoved, "{%s}Hlavicka" % EET)
    if uuid_zpravy and bogus != "nouuid":
        header.set("uuid_zpravy", uuid_zpravy)
    if fik:
        if bogus != "nobkp":
            header.set("bkp", bkp)
        header.set("dat_prij", now_iso())
        etree.SubElement(odpoved, "{%s}Potvrzeni" % EET, fik=fik, test="true")
        if bogus == "fikchyba":
            etree.SubElement(odpoved, "{%s}Chyba" % EET, kod="8", test="true").text = ERRORS[8]
    else:
        header.set("dat_odmit", now_iso())
        chyba = etree.SubElement(odpoved, "{%s}Chyba" % EET, kod=str(code), test="true")
        chyba.text = ERRORS[code]
    for kod, text in warnings:
        etree.SubElement(odpoved, "{%s}Varovani" % EET, kod_varov=str(kod)).text = text
    # What we answer must hold to the schema as much as what we accept
    # (Potvrzeni beside Chyba cannot).
    if bogus != "fikchyba":
        schema.assertValid(etree.ElementTree(odpoved))
    return etree.tostring(env, xml_declaration=True, encoding="UTF-8")


def new_fik():
    return "%s-%s" % (uuid.uuid4(), secrets.token_hex(1))


def soap_fault(text):
    return ('<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="%s"><soapenv:Body>'
            '<soapenv:Fault><faultcode>soapenv:Client</faultcode><faultstring>%s</faultstring></soapenv:Fault>'
            '</soapenv:Body></soapenv:Envelope>' % (SOAP, text)).encode("utf-8")


class Service:
    def __init__(self, checker, default_answer, log_path=None):
        self.checker = checker
        self.default_answer = default_answer
        self.lock = threading.Lock()
        self.count = 0
        self.log = open(log_path, "a", encoding="utf-8") if log_path else None

    def next_number(self):
        with self.lock:
            self.count += 1
            return self.count

    def report(self, n, line):
        with self.lock:
            print("request %d: %s" % (n, line), flush=True)

    def record(self, n, mode, outcome, fields, fik=None):
        """One line of the log about POST number n."""
        if self.log is None:
            return
        entry = {"n": n, "mode": mode, "outcome": outcome, "fik": fik}
        entry.update(fields)
        with self.lock:
            self.log.write(json.dumps(entry, ensure_ascii=False) + "\n")
            self.log.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "EETlocal/1.0"
    # Headers and body go out in separate writes; without this the body
    # waits for the client's delayed acknowledgement.
    disable_nagle_algorithm = True
    # A client that connects and then says nothing does not hold a thread for ever.
    timeout = 30

    def log_message(self, fmt, *args):
        pass  # one line per message is printed by Service.report

    def do_POST(self):
        service = self.server.service
        n = service.next_number()
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        mode = query.get("answer", [service.default_answer])[0]
        try:
            length = max(0, int(self.headers.get("Content-Length") or 0))
        except ValueError:
            length = 0
        if length > 100 * MAX_MESSAGE:
            service.report(n, "refused %d bytes unread" % length)
            service.record(n, mode, "fault", message_fields(b""))
            self.close_connection = True
            return self.send(413, b"")
        # Read whole even when too large, so the client gets to hear the answer.
        data = self.rfile.read(length)
        fields = message_fields(data)

        def answer(outcome, status, body, line, fik=None):
            # Printed and logged before the client can know the answer.
            service.report(n, line)
            service.record(n, mode, outcome, fields, fik)
            if body is not None:
                self.send(status, body)

        if mode == "close":
            self.close_connection = True
            return answer("closed", None, None, "closed without an answer")
        if mode == "garbage":
            return answer("garbage", 200, b"\x00\xffthis is no SOAP answer <<<", "answered garbage")
        if mode == "delay":
            delay = int(query.get("delay_ms", ["10000"])[0])
            service.report(n, "delaying %d ms" % delay)
            time.sleep(delay / 1000)
        schema = service.checker.schema
        action = (self.headers.get("SOAPAction") or "").strip().strip('"')
        if action != SOAP_ACTION:
            return answer("fault", 500, soap_fault("Unknown SOAPAction"), "fault: SOAPAction %r" % action)
        if mode == "error":
            return answer("refused", 200, answer_xml(schema, answer_uuid(fields["uuid"]), code=-1),
                          "chyba -1 (asked for)")
        try:
            uuid_zpravy, bkp, verification, warnings = service.checker.check(data)
        except Refused as r:
            return answer("refused", 200, answer_xml(schema, answer_uuid(fields["uuid"]), code=r.code),
                          "chyba %d: %s" % (r.code, r.detail))
        if verification:
            return answer("refused", 200, answer_xml(schema, uuid_zpravy, code=0, warnings=warnings),
                          "chyba 0: verification mode")
        fik = new_fik()
        line = "fik=%s bkp=%s%s" % (fik, bkp, "".join(" varovani %d" % w[0] for w in warnings))
        if mode in BOGUS_MODES:
            return answer("bogus", BOGUS_MODES[mode],
                          answer_xml(schema, uuid_zpravy, bkp, fik=fik, warnings=warnings, bogus=mode),
                          "bogus %s %s" % (mode, line), fik)
        answer("accepted", 200, answer_xml(schema, uuid_zpravy, bkp, fik=fik, warnings=warnings),
               "accepted " + line, fik)

    def send(self, status, body):
        try:
            self.send_response(status)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except OSError:
            pass  # the client gave up waiting (the delay mode)


def message_fields(data):
    """What the log tells of a message, read as far as it can be read."""
    fields = {"uuid": None, "bkp": None, "porad_cis": None, "dat_trzby": None, "celk_trzba": None,
              "first": None}
    match = re.search(rb'uuid_zpravy="([0-9a-fA-F-]{36})"', data)
    if match:
        fields["uuid"] = match.group(1).decode("ascii")
    try:
        root = etree.fromstring(data, message_parser())
    except (etree.XMLSyntaxError, ValueError):
        return fields
    trzba = root.find("{%s}Body/{%s}Trzba" % (SOAP, EET))
    if trzba is None:
        return fields
    header = trzba.find("{%s}Hlavicka" % EET)
    data_el = trzba.find("{%s}Data" % EET)
    bkp = trzba.find("{%s}KontrolniKody/{%s}bkp" % (EET, EET))
    if header is not None:
        fields["uuid"] = header.get("uuid_zpravy")
        fields["first"] = {"true": True, "1": True, "false": False, "0": False}.get(header.get("prvni_zaslani"))
    if data_el is not None:
        for name in ("porad_cis", "dat_trzby", "celk_trzba"):
            fields[name] = data_el.get(name)
    if bkp is not None and bkp.text:
        fields["bkp"] = bkp.text.strip()
    return fields


def message_parser():
    # One per message: requests run in threads of their own, and an lxml
    # parser is not to be shared between threads.
    return etree.XMLParser(resolve_entities=False, no_network=True, huge_tree=False)


def answer_uuid(value):
    """uuid_zpravy for the answer's header, when it has the schema's form."""
    return value if value and UUID_PATTERN.fullmatch(value) else None


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, service, tls=None):
        super().__init__(("127.0.0.1", port), Handler)
        self.service = service
        self.tls = tls

    def finish_request(self, request, client_address):
        # The TLS handshake happens in the request's own thread, so a client
        # that stalls in it holds up nobody else.
        if self.tls is not None:
            try:
                request = self.tls.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass  # a client that went away mid-answer is no news here


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description="Local EET service on loopback")
    p.add_argument("--cert-dir", required=True, help="folder with server.crt and server.key (make-cert.sh)")
    p.add_argument("--https-port", type=int, default=0, help="0: any free port")
    p.add_argument("--http-port", type=int, default=0, help="0: any free port, -1: none")
    p.add_argument("--schema", default=os.path.join(here, "EETXMLSchema.xsd"))
    p.add_argument("--client-ca", help="accept only taxpayer certificates issued by this CA (DER or PEM)")
    p.add_argument("--answer", default="normal", choices=ANSWER_MODES)
    p.add_argument("--log", help="append one JSON line per POST handled to this file")
    p.add_argument("--pid-file")
    args = p.parse_args()

    service = Service(Checker(args.schema, args.client_ca), args.answer, args.log)
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.minimum_version = ssl.TLSVersion.TLSv1_2
    tls.load_cert_chain(os.path.join(args.cert_dir, "server.crt"), os.path.join(args.cert_dir, "server.key"))
    servers = [("https", Server(args.https_port, service, tls))]
    if args.http_port >= 0:
        servers.append(("http", Server(args.http_port, service)))
    for scheme, server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        print("%s://127.0.0.1:%d" % (scheme, server.server_address[1]), flush=True)

    def leave(*_):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, leave)
    signal.signal(signal.SIGINT, leave)
    if args.pid_file:
        # Written once both listeners are up: the start script waits for it.
        with open(args.pid_file, "w") as f:
            f.write("%d\n" % os.getpid())
    try:
        while True:
            time.sleep(3600)  # until a signal ends it
    finally:
        for _, server in servers:
            server.server_close()
        if args.pid_file:
            try:
                os.remove(args.pid_file)
            except OSError:
                pass


if __name__ == "__main__":
    main()
