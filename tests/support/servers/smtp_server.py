#!/usr/bin/python3
"""A mail server for tests: smtp_server.py PORT FOLDER [USER PASSWORD].

Every message received is written as FOLDER/mail-N.eml (the data as sent), FOLDER/mail-N.env
(the envelope: "from SENDER" and one "to RECIPIENT" line each) and FOLDER/mail-N.read (what a mail
reader makes of it, by Python's email package, in UTF-8: a line "subject<TAB>SUBJECT", then per
attachment "attachment<TAB>TYPE<TAB>FILE NAME<TAB>NAME", the file name as the reader shows it and the
name from its content type). With USER and PASSWORD the server
asks for them (AUTH LOGIN or PLAIN, allowed without TLS) and refuses every other pair.
"""
import asyncio
import email
import email.policy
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
        with open(stem + ".read", "w", encoding="utf-8") as read:
            read.write(as_read(envelope.original_content))
        return "250 OK"


def as_read(data):
    message = email.message_from_bytes(data, policy=email.policy.default)
    lines = ["subject\t%s" % message["subject"]]
    for part in message.iter_attachments():
        name = part["content-type"].params.get("name", "")
        lines.append("attachment\t%s\t%s\t%s" % (part.get_content_type(), part.get_filename(), name))
    return "".join(line + "\n" for line in lines)


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = CREDENTIALS is not None and (auth_data.login, auth_data.password) == CREDENTIALS
    return AuthResult(success=ok, handled=False)


def make_server():
    if CREDENTIALS is None:
        return SMTP(Keeper(), hostname="localhost")
    return SMTP(Keeper(), hostname="localhost", authenticator=authenticate, auth_required=True,
                auth_require_tls=False)


loop = asyncio.new_event_loop()
loop.run_until_complete(loop.create_server(make_server, "127.0.0.1", PORT))
loop.run_forever()
