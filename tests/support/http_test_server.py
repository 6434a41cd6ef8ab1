#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the download tests.

Prints its port on the first line of stdout, then serves until killed:
  /image/<W>x<H>[.png|...]   a PNG whose pixel (x, y) is (x % 256, y % 256, 7, 255)
  /bytes/<N>                 N bytes 0, 1, 2, ... (mod 256)
  /drip/<N>/<MS>             N bytes with their length, one every MS milliseconds
  /stall                     a length of 100 in the headers, then nothing
  /lie                       a length of 1000, 10 bytes, then the connection closes
  /fail                      500 with a body
  /redirect?to=<URL>         302 to URL
  /silent                    reads the request and never answers
  /chunked-forever           a chunked body whose end never comes: one chunk, then nothing
  /loop/<NAME>               302 to itself, for ever
  /huge/<N>                  N bytes with their length, as fast as the client takes them
  /endless                   a chunked body of 64 KB chunks at full speed that never ends
  /claim/<N>                 a length of N in the headers, then a byte a second
  /hits/<PATH>               how many requests PATH has had so far (text)
Anything else is a 404.
"""
import struct
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

hits = {}
hits_lock = threading.Lock()


def png(width, height):
    rows = b"".join(
        b"\x00" + b"".join(bytes((x % 256, y % 256, 7, 255)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="application/octet-stream", length=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        if not path.startswith("/hits/"):
            with hits_lock:
                hits[path] = hits.get(path, 0) + 1
        parts = path.strip("/").split("/")
        try:
            if parts[0] == "hits":
                with hits_lock:
                    count = hits.get("/" + "/".join(parts[1:]), 0)
                self.send(200, str(count).encode(), "text/plain")
            elif parts[0] == "image":
                size = parts[1].split(".")[0]
                width, height = (int(v) for v in size.split("x"))
                self.send(200, png(width, height), "image/png")
            elif parts[0] == "bytes":
                self.send(200, bytes(i % 256 for i in range(int(parts[1]))))
            elif parts[0] == "drip":
                count, pause = int(parts[1]), int(parts[2]) / 1000.0
                self.send(200, b"", length=count)
                for i in range(count):
                    time.sleep(pause)
                    self.wfile.write(bytes((i % 256,)))
                    self.wfile.flush()
            elif parts[0] == "stall":
                self.send(200, b"", length=100)
                time.sleep(20)
            elif parts[0] == "lie":
                self.send(200, b"0123456789", length=1000)
                self.close_connection = True
            elif parts[0] == "silent":
                time.sleep(20)
                self.close_connection = True
            elif parts[0] == "chunked-forever":
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                self.wfile.write(b"10\r\n0123456789abcdef\r\n")
                self.wfile.flush()
                time.sleep(20)
                self.close_connection = True
            elif parts[0] == "huge":
                count = int(parts[1])
                self.send(200, b"", length=count)
                block = bytes(65536)
                while count > 0:
                    self.wfile.write(block[:min(count, len(block))])
                    count -= len(block)
            elif parts[0] == "endless":
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                chunk = b"10000\r\n" + bytes(65536) + b"\r\n"
                while True:
                    self.wfile.write(chunk)
            elif parts[0] == "claim":
                self.send(200, b"", length=int(parts[1]))
                for _ in range(20):
                    time.sleep(1)
                    self.wfile.write(b"x")
                    self.wfile.flush()
            elif parts[0] == "loop":
                self.send_response(302)
                self.send_header("Location", path)
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif parts[0] == "fail":
                self.send(500, b"server error", "text/plain")
            elif parts[0] == "redirect":
                target = urllib.parse.parse_qs(url.query)["to"][0]
                self.send_response(302)
                self.send_header("Location", target)
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send(404, b"not found", "text/plain")
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
