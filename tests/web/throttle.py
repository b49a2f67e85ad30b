#!/usr/bin/env python3
"""A phone's link between the browser and serve.py, for measuring a first visit.

Listens on 127.0.0.1 only and relays every TCP connection to the server at --to, holding each byte
back by half the round trip in each direction and passing all connections together through one
link of the given rate (the phone's radio is shared by its connections). A new connection costs a
round trip before its first byte, as a TCP handshake does. --rate 0 and --rtt 0 relay at once.

It reads the HTTP/1.1 requests that pass (GET, as a page makes them) and, on its standard input:
  reset    forgets what it has seen so far
  stats    prints one JSON line: {"requests": [{"path", "at"}...], "down": bytes, "up": bytes}
           ("at" in seconds since the reset; bytes as they reached the browser or the server)
"""
import argparse
import asyncio
import json
import sys
import time

PIECE = 1460  # what the link reserves at a time, so that connections share it fairly


class Link:
    """One direction of the shared link: a rate in bytes per second and a one-way delay."""

    def __init__(self, rate, delay):
        self.rate = rate
        self.delay = delay
        self.free_at = 0.0

    async def carry(self, size):
        loop = asyncio.get_running_loop()
        if self.rate > 0:
            start = max(loop.time(), self.free_at)
            self.free_at = start + size / self.rate
            wait = self.free_at - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)


class Watch:
    def __init__(self):
        self.reset()

    def reset(self):
        self.started = time.monotonic()
        self.requests = []
        self.down = 0
        self.up = 0

    def request(self, line):
        parts = line.split(" ")
        path = parts[1] if len(parts) >= 2 else line
        self.requests.append({"method": parts[0], "path": path, "at": round(time.monotonic() - self.started, 3)})

    def stats(self):
        return {"requests": self.requests, "down": self.down, "up": self.up}


class RequestReader:
    """Finds the request lines in a client's stream (requests without bodies, as a page sends)."""

    def __init__(self, watch):
        self.watch = watch
        self.buffer = b""
        self.body_left = 0

    def feed(self, data):
        self.buffer += data
        while True:
            if self.body_left:
                taken = min(self.body_left, len(self.buffer))
                self.buffer = self.buffer[taken:]
                self.body_left -= taken
                if self.body_left:
                    return
            end = self.buffer.find(b"\r\n\r\n")
            if end < 0:
                return
            head = self.buffer[:end].decode("latin-1").split("\r\n")
            self.buffer = self.buffer[end + 4:]
            self.watch.request(head[0])
            for h in head[1:]:
                name, _, value = h.partition(":")
                if name.strip().lower() == "content-length" and value.strip().isdigit():
                    self.body_left = int(value.strip())


async def pump(reader, writer, link, count, inspect=None):
    """Relays one direction: each piece waits for its turn on the link and then its delay."""
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def deliver():
        while True:
            item = await queue.get()
            if item is None:
                break
            due, data = item
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            try:
                writer.write(data)
                await writer.drain()
            except (ConnectionError, OSError):
                break
            count(len(data))
        try:
            writer.close()
        except (ConnectionError, OSError):
            pass

    delivering = asyncio.create_task(deliver())
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            if inspect:
                inspect(data)
            for i in range(0, len(data), PIECE):
                piece = data[i:i + PIECE]
                await link.carry(len(piece))
                queue.put_nowait((loop.time() + link.delay, piece))
    except (ConnectionError, OSError):
        pass
    queue.put_nowait(None)
    await delivering


async def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--to", required=True, help="the server's port on 127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: a free one)")
    parser.add_argument("--rate", type=float, default=0, help="link rate in Mbit/s (0: no limit)")
    parser.add_argument("--rtt", type=float, default=0, help="round trip in milliseconds")
    args = parser.parse_args()
    if args.rate < 0 or args.rtt < 0:
        parser.error("--rate and --rtt must not be negative")
    try:
        upstream_port = int(args.to)
    except ValueError:
        parser.error("--to is a port number")
    rate = args.rate * 1e6 / 8
    delay = args.rtt / 2000.0
    down = Link(rate, delay)
    up = Link(rate, delay)
    watch = Watch()

    async def connection(client_reader, client_writer):
        await asyncio.sleep(2 * delay)  # the handshake's round trip
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", upstream_port)
        except OSError:
            client_writer.close()
            return

        def count_down(n):
            watch.down += n

        def count_up(n):
            watch.up += n

        requests = RequestReader(watch)
        await asyncio.gather(pump(client_reader, server_writer, up, count_up, requests.feed),
                             pump(server_reader, client_writer, down, count_down))

    try:
        server = await asyncio.start_server(connection, "127.0.0.1", args.port)
    except OSError as e:
        print(f"throttle.py: cannot listen on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    port = server.sockets[0].getsockname()[1]
    print(f"throttle: http://127.0.0.1:{port}/ -> 127.0.0.1:{upstream_port}", flush=True)

    loop = asyncio.get_running_loop()
    commands = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(commands), sys.stdin)
    while True:
        line = await commands.readline()
        if not line:
            break
        word = line.decode().strip()
        if word == "reset":
            watch.reset()
            print(json.dumps({"reset": True}), flush=True)
        elif word == "stats":
            print(json.dumps(watch.stats()), flush=True)
        elif word:
            print(json.dumps({"error": f"unknown command {word!r} (reset, stats)"}), flush=True)
    server.close()
    return 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
