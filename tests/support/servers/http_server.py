#!/usr/bin/python3
"""A web server for tests: http_server.py PORT FOLDER.

GET /NAME answers with the bytes of FOLDER/NAME (404 when there is no such file), as a web page
when the name ends in .htm or .html; a request with a query is answered from the file named by the
whole path and query when there is one (a data feed's canned answer to that query), else from the
file named by the path alone. GET /slow/NAME sends the same answer one byte a second (a feed that
takes its time), and stops when the client goes away. Each GET's path, query included, is
appended to FOLDER/gets.txt with a line feed.
POST appends the path, a line feed, the posted body and a line feed to FOLDER/posts.txt, and the
request's header lines followed by an empty line to FOLDER/headers.txt; the answer is chosen by
the path's first part:
  /quiet/...    200 with an empty body (a results service accepting a submission)
  /reply/...    200 with a text (a service telling what it did not like)
  /refuse/...   503 "refused"
  /garbage/...  bytes that are no HTTP answer, then the connection closes
  /silent/...   no answer at all until the client gives up
  /tamper/...   200 with an empty body, after writing "<xml>CHANGED</xml>" into every file of the
                folder that FOLDER/tamper-folder names whose bytes begin with "<xml>" and were not
                changed so before (documents changed on disk while they wait to be sent); the changed files' names are appended to
                FOLDER/tampered.txt
  otherwise     the bytes of FOLDER/post-reply when there is such a file, else 200 "ok"
"""
import http.server
import os
import sys
import time

FOLDER = sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(FOLDER, "gets.txt"), "ab") as gets:
            gets.write(self.path.encode() + b"\n")
        path = self.path.lstrip("/").split("?")[0]
        slow = path.startswith("slow/")
        name = os.path.join(FOLDER, self.path.lstrip("/"))
        if not os.path.isfile(name):
            name = os.path.join(FOLDER, path[len("slow/"):] if slow else path)
        if not os.path.isfile(name):
            self.answer(404, b"not found")
            return
        with open(name, "rb") as page:
            body = page.read()
        if not slow:
            page = name.endswith(".htm") or name.endswith(".html")
            self.answer(200, body, "text/html" if page else "text/plain")
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for byte in body:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(1)
        except OSError:
            pass
        self.close_connection = True

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(os.path.join(FOLDER, "posts.txt"), "ab") as posts:
            posts.write(self.path.encode() + b"\n" + body + b"\n")
        with open(os.path.join(FOLDER, "headers.txt"), "ab") as headers:
            headers.write(str(self.headers).encode())
        kind = self.path.lstrip("/").split("/")[0]
        if kind == "quiet":
            self.answer(200, b"")
        elif kind == "reply":
            self.answer(200, b"Club ID not recognised")
        elif kind == "refuse":
            self.answer(503, b"refused")
        elif kind == "garbage":
            self.wfile.write(b"NOT AN HTTP ANSWER\r\n\r\n")
            self.close_connection = True
        elif kind == "tamper":
            self.tamper()
            self.answer(200, b"")
        elif kind == "silent":
            time.sleep(30)
            self.close_connection = True
        elif os.path.isfile(os.path.join(FOLDER, "post-reply")):
            with open(os.path.join(FOLDER, "post-reply"), "rb") as canned:
                self.answer(200, canned.read())
        else:
            self.answer(200, b"ok")

    def tamper(self):
        with open(os.path.join(FOLDER, "tamper-folder"), "rb") as named:
            folder = named.read().decode()
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            with open(path, "rb") as document:
                start = document.read(12)
            if not start.startswith(b"<xml>") or start == b"<xml>CHANGED":
                continue
            with open(path, "wb") as document:
                document.write(b"<xml>CHANGED</xml>\r\n")
            with open(os.path.join(FOLDER, "tampered.txt"), "ab") as tampered:
                tampered.write(name.encode() + b"\n")

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
