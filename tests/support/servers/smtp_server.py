#!/usr/bin/python3
"""A mail server for tests: smtp_server.py PORT FOLDER [USER PASSWORD].

Every message received is written as FOLDER/mail-N.eml (the data as sent) and FOLDER/mail-N.env
(the envelope: "from SENDER" and one "to RECIPIENT" line each). With USER and PASSWORD the server
asks for them (AUTH LOGIN or PLAIN, allowed without TLS) and refuses every other pair.
"""
import asyncio
import os
import sys

from aiosmtpd.smtp import SMTP, AuthResult

PORT = int(sys.argv[1])
FOLDER = sys.argv[2]
CREDENTIALS = (sys.argv[3].encode(), sys.argv[4].encode()) if len(sys.argv) > 4 else None


class Keeper:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Keeper.count += 1
        stem = os.path.join(FOLDER, "mail-%d" % Keeper.count)
        with open(stem + ".env", "w") as env:
            env.write("from %s\n" % envelope.mail_from)
            for rcpt in envelope.rcpt_tos:
                env.write("to %s\n" % rcpt)
        with open(stem + ".eml", "wb") as eml:
            eml.write(envelope.original_content)
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = CREDENTIALS is not None and (auth_data.login, auth_data.password) == CREDENTIALS
    return AuthResult(success=ok)


def make_server():
    if CREDENTIALS is None:
        return SMTP(Keeper(), hostname="localhost")
    return SMTP(Keeper(), hostname="localhost", authenticator=authenticate, auth_required=True,
                auth_require_tls=False)


loop = asyncio.new_event_loop()
loop.run_until_complete(loop.create_server(make_server, "127.0.0.1", PORT))
loop.run_forever()
