#!/usr/bin/env python3
"""HTTPS server on 127.0.0.1 for the text-table download tests.

Usage: text_server.py DIR TABLES
The server of tests/support/https_server.py (same certificates, same start-up line) with
routes under /t/ that serve the text tables of the folder TABLES:
  /t/ok/NAME            the file NAME
  /t/only-english/NAME  the file when NAME is Textenglish.json, else 404
  /t/garbage/NAME       200 with text that is no table
  /t/deep/NAME          200 with a table nested 100,000 deep
  /t/empty/NAME         200 with an empty body
  /t/error/NAME         500 with a well-formed table as its body
  /t/truncated/NAME     the first half of the file, announced at its full length
  /t/hang/NAME          never answers
  /t/slow/NAME          the file in small pieces over about a second, announced at its length
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import https_server  # noqa: E402

TABLES = sys.argv[2] if len(sys.argv) > 2 else "."


class TextHandler(https_server.Handler):
    def do_GET(self):
        route = self.path.partition("?")[0]
        parts = route.split("/")
        if len(parts) != 4 or parts[1] != "t":
            return super().do_GET()
        kind, name = parts[2], parts[3]
        file = os.path.join(TABLES, os.path.basename(name))
        body = open(file, "rb").read() if os.path.isfile(file) else None
        if kind == "hang":
            time.sleep(3600)
        elif kind == "garbage":
            self.reply(200, b"{\"data\": [ this is not json")
        elif kind == "deep":
            self.reply(200, b"{\"data\": [" + b"[" * 100000 + b"]" * 100000 + b"]}")
        elif kind == "empty":
            self.reply(200, b"")
        elif kind == "error":
            self.reply(500, b"{\"data\": [{\"key\": \"k\", \"text\": \"server error page\"}]}")
        elif body is None or (kind == "only-english" and name != "Textenglish.json"):
            self.reply(404, b"no such table")
        elif kind in ("ok", "only-english"):
            self.reply(200, body)
        elif kind == "slow":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            step = max(1, len(body) // 20)
            for at in range(0, len(body), step):
                self.wfile.write(body[at:at + step])
                self.wfile.flush()
                time.sleep(0.05)
        elif kind == "truncated":
            self.reply(200, body[: len(body) // 2], length=len(body))
        else:
            self.reply(404, b"no such route")


https_server.Handler = TextHandler

if __name__ == "__main__":
    sys.exit(https_server.main())
