#!/usr/bin/env python3
"""serve.py on loopback, without the browser build: a burst of connections, idle connections, a
process out of descriptors, and links inside the site. Every server it starts ends with it."""
import os
import resource
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "hosts", "web", "serve.py")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Served:
    """serve.py on a fresh site folder; stopped on exit."""

    def __init__(self, site, *extra, files_limit=None):
        def limit():
            if files_limit:
                resource.setrlimit(resource.RLIMIT_NOFILE, (files_limit, files_limit))

        self.process = subprocess.Popen(
            [sys.executable, SERVE, "--port", "0", "--quiet", "--dir", site, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=limit)
        ready, _, _ = select.select([self.process.stdout], [], [], 10)
        line = self.process.stdout.readline() if ready else ""
        if "http://127.0.0.1:" not in line:
            self.process.kill()
            raise RuntimeError(f"serve.py did not start: {line!r} {self.process.stderr.read()}")
        self.port = int(line.split("http://127.0.0.1:")[1].split("/")[0])

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.kill()
        self.process.wait(10)
        self.process.stdout.close()
        self.process.stderr.close()

    def get(self, path, timeout=5):
        """The status line of one request."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=timeout) as s:
            s.sendall(f"GET {path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
            return s.makefile("rb").readline().decode().strip()


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="lanes-serve-")
        self.site = os.path.join(self.top, "site")
        os.makedirs(os.path.join(self.site, "sub"))
        with open(os.path.join(self.site, "index.html"), "w") as f:
            f.write("<!doctype html><title>Lanes</title>\n")
        with open(os.path.join(self.top, "secret.txt"), "w") as f:
            f.write("outside the site\n")

    def tearDown(self):
        shutil.rmtree(self.top)

    def test_a_burst_of_connections_is_answered_at_once(self):
        count = 300
        with Served(self.site) as server:
            started = time.monotonic()
            sockets = []
            try:
                for _ in range(count):
                    s = socket.socket()
                    s.setblocking(False)
                    s.connect_ex(("127.0.0.1", server.port))
                    sockets.append(s)
                pending = {s.fileno(): s for s in sockets}
                unsent = set(pending)
                answered = 0
                connected_by = 0.0
                poll = select.poll()
                for fd in pending:
                    poll.register(fd, select.POLLOUT | select.POLLIN)
                deadline = started + 20
                while answered < count and time.monotonic() < deadline:
                    for fd, event in poll.poll(100):
                        s = pending[fd]
                        if fd in unsent and event & select.POLLOUT:
                            connected_by = time.monotonic() - started
                            s.send(b"GET /index.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                            unsent.discard(fd)
                            poll.modify(fd, select.POLLIN)
                        elif event & (select.POLLIN | select.POLLHUP | select.POLLERR):
                            head = s.recv(64)
                            self.assertTrue(head.startswith(b"HTTP/1.1 200"), head)
                            poll.unregister(fd)
                            answered += 1
                elapsed = time.monotonic() - started
            finally:
                for s in sockets:
                    s.close()
            self.assertEqual(answered, count)
            print(f"{count} connections at once: all connected in {connected_by:.3f} s, "
                  f"all answered in {elapsed:.3f} s", file=sys.stderr)
            # A connection the listen queue has no room for loses its first try, and the client
            # tries again a second later: in a queue that holds the burst, every one is taken at
            # once. (The answers themselves take the time a loaded machine gives the server.)
            self.assertLess(connected_by, 1.0, f"the last of {count} connections took {connected_by:.2f} s")
            self.assertLess(elapsed, 10.0, f"{count} connections took {elapsed:.2f} s to be answered")

    def test_an_idle_connection_is_closed(self):
        with Served(self.site, "--idle-seconds", "0.3") as server:
            with socket.create_connection(("127.0.0.1", server.port), timeout=5) as idle:
                # Nothing is sent; the server lets go of the connection by itself.
                self.assertEqual(idle.recv(1), b"")
            self.assertEqual(server.get("/"), "HTTP/1.1 200 OK")

    def test_out_of_descriptors_the_server_waits_instead_of_spinning(self):
        with Served(self.site, "--idle-seconds", "30", files_limit=48) as server:
            held = []
            try:
                # More idle connections than the process has descriptors: the rest queue up.
                for _ in range(80):
                    held.append(socket.create_connection(("127.0.0.1", server.port), timeout=5))
                time.sleep(0.3)
                before = cpu_seconds(server.process.pid)
                time.sleep(1.0)
                spent = cpu_seconds(server.process.pid) - before
                self.assertLess(spent, 0.5, f"the server used {spent:.2f} s of CPU in 1 s while it waited")
            finally:
                for s in held:
                    s.close()
            # Once descriptors are free again it answers as before.
            self.assertEqual(server.get("/", timeout=10), "HTTP/1.1 200 OK")

    def test_links_are_followed_only_within_the_site(self):
        os.symlink(os.path.join(self.top, "secret.txt"), os.path.join(self.site, "out.txt"))
        os.symlink(self.top, os.path.join(self.site, "sub", "up"))
        os.symlink(os.path.join(self.site, "index.html"), os.path.join(self.site, "sub", "page.html"))
        with Served(self.site) as server:
            self.assertEqual(server.get("/out.txt"), "HTTP/1.1 404 Not found")
            self.assertEqual(server.get("/sub/up/secret.txt"), "HTTP/1.1 404 Not found")
            self.assertEqual(server.get("/sub/page.html"), "HTTP/1.1 200 OK")


if __name__ == "__main__":
    unittest.main()
