#!/usr/bin/python3
"""A web server for tests: http_server.py PORT FOLDER.

GET /NAME answers with the bytes of FOLDER/NAME (404 when there is no such file).
POST appends the path, a line feed, the posted body and a line feed to FOLDER/posts.txt and
answers with the bytes of FOLDER/post-reply when there is such a file, else "ok".
"""
import http.server
import os
import sys

FOLDER = sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        name = os.path.join(FOLDER, self.path.lstrip("/").split("?")[0])
        if os.path.isfile(name):
            with open(name, "rb") as page:
                self.answer(200, page.read())
        else:
            self.answer(404, b"not found")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(os.path.join(FOLDER, "posts.txt"), "ab") as posts:
            posts.write(self.path.encode() + b"\n" + body + b"\n")
        reply = os.path.join(FOLDER, "post-reply")
        if os.path.isfile(reply):
            with open(reply, "rb") as canned:
                self.answer(200, canned.read())
        else:
            self.answer(200, b"ok")

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
