# A syslog server for one test: binds 127.0.0.1 on a free port, prints the
# port, then prints repr() of each datagram (udp, count of them) or of all
# bytes of one connection until the peer closes it (tcp).
import socket
import sys

kind, count = sys.argv[1], int(sys.argv[2])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM if kind == "udp" else socket.SOCK_STREAM)
s.bind(("127.0.0.1", 0))
if kind == "tcp":
    s.listen(1)
print(s.getsockname()[1], flush=True)
if kind == "udp":
    for _ in range(count):
        data, _ = s.recvfrom(65536)
        print(repr(data), flush=True)
else:
    conn, _ = s.accept()
    data = b""
    while True:
        chunk = conn.recv(65536)
        if not chunk:
            break
        data += chunk
    print(repr(data), flush=True)
