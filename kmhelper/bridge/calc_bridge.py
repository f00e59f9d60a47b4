#!/usr/bin/python3
"""KMHelper's spreadsheet bridge: drives LibreOffice Calc through UNO for the helper.

It starts Calc headless with a user profile of its own in a temporary folder (never the user's),
then answers one request line at a time on standard input with one line on standard output.
Fields are separated by tabs; a tab, a line end or a backslash inside a field is written as \\t,
\\n or \\\\. Every answer begins with "ok" or "error". When its input ends it closes Calc and
removes the temporary profile.
"""
import os
import secrets
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

MANUAL = -4135
AUTOMATIC = -4105


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def unescape(text):
    out, k = [], 0
    while k < len(text):
        c = text[k]
        if c == "\\" and k + 1 < len(text):
            nxt = text[k + 1]
            out.append({"t": "\t", "n": "\n"}.get(nxt, nxt))
            k += 2
        else:
            out.append(c)
            k += 1
    return "".join(out)


def number_text(value):
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return text


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


class Calc:
    def __init__(self, soffice):
        self.soffice = soffice
        self.profile = tempfile.mkdtemp(prefix="kmhelper-calc-")
        # Calc's pipe is a name in the shared temporary folder: one nobody can guess, so that no
        # other user can be listening under it first.
        self.pipe = "kmhelper-" + secrets.token_hex(16)
        self.process = None
        self.desktop = None
        self.documents = {}
        self.next_id = 1

    def start(self):
        profile_url = uno.systemPathToFileUrl(os.path.join(self.profile, "user"))
        accept = "pipe,name=" + self.pipe + ";urp;StarOffice.ComponentContext"
        self.process = subprocess.Popen(
            [self.soffice, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "--nolockcheck", "-env:UserInstallation=" + profile_url, "--accept=" + accept],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        until = time.monotonic() + 60
        while True:
            try:
                context = resolver.resolve(
                    "uno:pipe,name=" + self.pipe + ";urp;StarOffice.ComponentContext")
                break
            except Exception:
                if self.process.poll() is not None or time.monotonic() > until:
                    raise RuntimeError("Calc did not start")
                time.sleep(0.2)
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)

    def stop(self):
        for doc in list(self.documents.values()):
            try:
                doc.close(True)
            except Exception:
                pass
        self.documents.clear()
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
        if self.process is not None:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- requests: each returns the fields of its answer after "ok"
    def open(self, path):
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        # Links are not updated; macros never run.
        args = (prop("Hidden", True), prop("UpdateDocMode", 0), prop("MacroExecutionMode", 0))
        doc = self.desktop.loadComponentFromURL(url, "_blank", 0, args)
        if doc is None or not hasattr(doc, "Sheets"):
            raise RuntimeError("not a workbook: " + path)
        ident = str(self.next_id)
        self.next_id += 1
        self.documents[ident] = doc
        return [ident]

    def close(self, ident):
        doc = self.documents.pop(ident)
        doc.close(True)
        return []

    def sheet(self, ident, name):
        return self.documents[ident].Sheets.getByName(name)

    def sheets(self, ident):
        return list(self.documents[ident].Sheets.ElementNames)

    def used(self, ident, name):
        sheet = self.sheet(ident, name)
        cursor = sheet.createCursor()
        cursor.gotoStartOfUsedArea(False)
        cursor.gotoEndOfUsedArea(True)
        address = cursor.RangeAddress
        rows = cursor.getDataArray()
        out = [str(address.StartRow + 1), str(address.StartColumn + 1), str(len(rows)),
               str(len(rows[0]) if rows else 0)]
        for row in rows:
            for cell in row:
                out.append(number_text(cell) if isinstance(cell, float) else "unknown" if cell is None else str(cell))
        return out

    def store(self, ident, name, ref, value):
        cell = self.sheet(ident, name).getCellRangeByName(ref).getCellByPosition(0, 0)
        # A number is stored as a number; any other text as a text, never as a formula.
        try:
            number = float(value.strip())
            cell.setValue(number)
        except ValueError:
            cell.setString(value)
        return []

    def read(self, ident, name, ref):
        cell = self.sheet(ident, name).getCellRangeByName(ref).getCellByPosition(0, 0)
        return [number_text(cell.getValue()), cell.getString()]

    def screen(self, ident, flag):
        doc = self.documents[ident]
        if flag == "0":
            doc.lockControllers()
        elif doc.hasControllersLocked():
            doc.unlockControllers()
        return []

    def setcalc(self, ident, mode):
        self.documents[ident].enableAutomaticCalculation(int(mode) != MANUAL)
        return []

    def getcalc(self, ident):
        automatic = self.documents[ident].isAutomaticCalculationEnabled()
        return [str(AUTOMATIC if automatic else MANUAL)]

    def calcnow(self, ident):
        self.documents[ident].calculateAll()
        return []


def main():
    calc = Calc(sys.argv[1] if len(sys.argv) > 1 else "soffice")
    try:
        for line in sys.stdin:
            fields = [unescape(f) for f in line.rstrip("\n").split("\t")]
            name, args = fields[0], fields[1:]
            try:
                if name == "start":
                    calc.start()
                    answer = []
                elif name in ("open", "close", "sheets", "used", "store", "read", "screen",
                              "setcalc", "getcalc", "calcnow"):
                    answer = getattr(calc, name)(*args)
                else:
                    raise RuntimeError("unknown request " + name)
                out = ["ok"] + answer
            except Exception as error:  # every failure is an answer, never the bridge's end
                out = ["error", str(error)]
            sys.stdout.write("\t".join(escape(f) for f in out) + "\n")
            sys.stdout.flush()
    finally:
        calc.stop()


if __name__ == "__main__":
    main()
