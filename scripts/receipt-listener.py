#!/usr/bin/env python3
"""A receipt printer on a loopback port, for the demo and the tests.

    receipt-listener.py [--ready FILE] PORT OUTDIR [PORT OUTDIR ...]

Listens on 127.0.0.1:PORT for each pair (the raw queue of the private cupsd
sends there through its socket:// device). Every connection is one job: its
bytes, read until the sender closes, are saved as OUTDIR/job-N.bin (N counts
up from 1, going on after the numbers already in OUTDIR) and OUTDIR/last.bin,
and OUTDIR/last.txt gets a readable rendering of the job's (last) label: one
line "row NNNN: text" per DPL text record, top line first. last.bin and
last.txt are written before job-N.bin appears, each file by renaming a
finished temporary file, so whoever sees job-N.bin can read all three whole.

With --ready, FILE is written once every port is bound.
"""
import os
import re
import socket
import sys
import threading

# A DPL text record: rotation "1", font "1".."4", multipliers "1" "1", size
# "000", row (4 digits), column "0005", then the text up to the CR.
TEXT_RECORD = re.compile(rb"^1([1-4])11000(\d{4})0005(.*)$", re.DOTALL)
# STX "L" CR opens a label format.
LABEL_START = b"\x02L\r"

# A sender that goes quiet for this long is taken as finished.
IDLE_SECONDS = 60


def render(data: bytes) -> str:
    """The text records of the last label in data, top line (largest row) first."""
    start = data.rfind(LABEL_START)
    if start >= 0:
        data = data[start + len(LABEL_START):]
    rows = []
    for record in data.split(b"\r"):
        match = TEXT_RECORD.match(record)
        if match:
            rows.append((int(match.group(2)), match.group(3).decode("cp1250", errors="replace")))
    # Stable: records on the same row keep the order they were sent in.
    rows.sort(key=lambda r: -r[0])
    return "".join(f"row {row:04d}: {text}\n" for row, text in rows)


def write_whole(path: str, data: bytes) -> None:
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def next_job_number(outdir: str) -> int:
    numbers = [int(m.group(1)) for name in os.listdir(outdir)
               if (m := re.fullmatch(r"job-(\d+)\.bin", name))]
    return max(numbers, default=0) + 1


def receive(conn: socket.socket) -> bytes:
    conn.settimeout(IDLE_SECONDS)
    chunks = []
    try:
        while True:
            chunk = conn.recv(65536)
            if not chunk:
                break
            chunks.append(chunk)
    except socket.timeout:
        pass
    return b"".join(chunks)


def serve(server: socket.socket, outdir: str) -> None:
    number = next_job_number(outdir)
    while True:
        conn, _ = server.accept()
        with conn:
            data = receive(conn)
        # A connection that carried nothing (a probe) is not a job.
        if not data:
            continue
        write_whole(os.path.join(outdir, "last.bin"), data)
        write_whole(os.path.join(outdir, "last.txt"), render(data).encode("utf-8"))
        write_whole(os.path.join(outdir, f"job-{number}.bin"), data)
        number += 1


def main(argv: list[str]) -> int:
    ready = None
    if len(argv) >= 2 and argv[0] == "--ready":
        ready, argv = argv[1], argv[2:]
    if not argv or len(argv) % 2:
        print(__doc__, file=sys.stderr)
        return 2
    threads = []
    for port, outdir in zip(argv[0::2], argv[1::2]):
        os.makedirs(outdir, exist_ok=True)
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("127.0.0.1", int(port)))
        server.listen(8)
        threads.append(threading.Thread(target=serve, args=(server, outdir), daemon=True))
    for t in threads:
        t.start()
    if ready:
        write_whole(ready, b"ready\n")
    for t in threads:
        t.join()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
