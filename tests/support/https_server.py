#!/usr/bin/env python3
"""HTTPS server on 127.0.0.1 for the download tests.

Usage: https_server.py DIR
Makes a throwaway certificate authority and a server certificate in DIR with openssl, then
serves the fixed routes below and prints "READY <port>" once it accepts connections.
Exits 3 when openssl is missing. Ends when its standard input closes or on SIGTERM.
"""

import http.server
import os
import shutil
import socketserver
import ssl
import subprocess
import sys
import threading
import time

OK_BODY = b"hello, cafe"


def make_certificates(folder):
    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Roller Cafe Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("basicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, code, body, length=None, extra=()):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not False:
            self.send_header("Content-Length", str(len(body) if length is None else length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def query_int(self, name, default):
        query = self.path.partition("?")[2]
        for part in query.split("&"):
            key, _, value = part.partition("=")
            if key == name and value.isdigit():
                return int(value)
        return default

    def do_GET(self):
        route = self.path.partition("?")[0]
        port = self.server.server_address[1]
        if route == "/ok":
            self.reply(200, OK_BODY)
        elif route == "/config":
            self.reply(200, b'{"answer": 42, "greeting": "hi"}')
        elif route == "/config-list":
            self.reply(200, b"[1, 2, 3]")
        elif route == "/config-deep":
            self.reply(200, b'{"a": ' + b"[" * 100000 + b"]" * 100000 + b"}")
        elif route == "/empty":
            self.reply(200, b"")
        elif route == "/missing":
            self.reply(404, b"not here")
        elif route == "/error":
            self.reply(500, b"broken")
        elif route == "/truncated":
            self.reply(200, b"0123456789", length=1000)
        elif route == "/binary":
            self.reply(200, bytes(range(256)) * 4)
        elif route == "/not-http":
            self.wfile.write(b"\x00\xff garbage \x13\x37 no status line\r\n\r\n")
        elif route == "/large":
            self.reply(200, b"x" * self.query_int("size", 1024))
        elif route == "/large-unannounced":
            self.reply(200, b"x" * self.query_int("size", 1024), length=False)
        elif route == "/redirect":
            self.reply(302, b"", extra=[("Location", f"https://127.0.0.1:{port}/ok")])
        elif route == "/redirect-http":
            self.reply(302, b"", extra=[("Location", f"http://127.0.0.1:{port}/ok")])
        elif route == "/hang":
            time.sleep(3600)
        elif route == "/drip":
            count = self.query_int("bytes", 20)
            self.send_response(200)
            self.send_header("Content-Length", str(count))
            self.end_headers()
            for _ in range(count):
                self.wfile.write(b"d")
                self.wfile.flush()
                time.sleep(self.query_int("ms", 100) / 1000.0)
        else:
            self.reply(404, b"no such route")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, context):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context

    def get_request(self):
        sock, address = self.socket.accept()
        # The handshake runs in the handler's thread, so a stalled client blocks nobody.
        return self.context.wrap_socket(sock, server_side=True,
                                        do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        pass


def main():
    folder = sys.argv[1]
    if shutil.which("openssl") is None:
        print("NO-OPENSSL", flush=True)
        return 3
    make_certificates(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    server = Server(context)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"READY {server.server_address[1]}", flush=True)
    sys.stdin.read()  # the test keeps the pipe open while it runs
    return 0


if __name__ == "__main__":
    sys.exit(main())
