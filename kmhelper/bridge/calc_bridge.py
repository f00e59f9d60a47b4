#!/usr/bin/python3
"""KMHelper's spreadsheet bridge: drives LibreOffice Calc through UNO for the helper.

Usage: calc_bridge.py SOFFICE --sessions FOLDER [--visible] [--start-seconds N]

It starts Calc with a user profile of its own (never the user's) in a folder made for the session
inside FOLDER, the sessions' folder that KMHelper names (kmhelper/calc_sessions_folder.h): headless
and invisible, or, with --visible, on the user's display with each workbook shown in its own
window. A Calc installed without any window system (only its headless part) cannot show a window
and dies as a workbook opens on screen: it is started headless all the same, and the answer to
"start" says which way it runs ("ok", then "visible" or "headless") and where the session's folder
(the profile folder below) is. The bridge then answers one request line at a time on standard
input with one line on standard output. Fields are separated by tabs; a tab, a line end or a
backslash inside a field is written as \\t, \\n or \\\\. Every answer begins with "ok" or "error"; an
error gives the reason.

Calc never outlives the bridge's work: it runs in a process group of its own, which is ended
when the input ends, when Calc cannot start (before the answer says so), when the bridge is told
to stop (SIGTERM) and when the helper that started the bridge dies. A bridge killed outright
cannot end anything itself: a watcher it starts beside Calc (this program with --watch) sees it
go and ends Calc's group then. What Calc leaves of its own goes with it: the profile folder (which
also holds Calc's temporary files, "lu*.tmp") and the sockets Calc made in /tmp ("OSL_PIPE_*"),
which a Calc that died cannot remove itself. The profile folder names the bridge's process
("owner"), those sockets ("sockets") and the locks Calc keeps beside the workbooks it opened
("locks"), so that the watcher, and the helper's next start, can end a Calc and remove what a
bridge and its watcher killed outright have left.

The sessions' folder is the user's own and nobody else may enter it, so nobody else can put anything
at the name of a session's folder or of a file in it. The bridge checks that as it opens that folder,
makes the session's folder in it, and from then on reaches every file of its own (the lists, the
profile's first settings, Calc's last words) through the open folders, never through a link: not
even a folder of the user's that took the session's name since is written into or removed. Only
Calc itself is given the session's folder by its name, which only the user can change.

Calc's pipe is a socket in the shared temporary folder, and whoever can connect to it can make
Calc do anything its user can: the bridge and Calc create every file owner-only, whatever the
user's umask. Its name shows on Calc's command line, so another user may put a link, or a socket
of his own, under it before Calc has made it: the bridge connects only to a pipe that is a socket
of the user's, held by the Calc it started, and ends that Calc and fails otherwise. (Once the
socket is there, nobody else can replace it in the sticky temporary folder.) A workbook is loaded
as an Excel workbook when it looks like one, and never with a question to the user: a file Calc
cannot read is an answer at once ("not a workbook"), not a dialog on the screen that the bridge
would wait on.
"""
import contextlib
import ctypes
import errno
import os
import secrets
import shutil
import signal
import stat
import subprocess
import sys
import threading
import time
import urllib.parse

MANUAL = -4135
AUTOMATIC = -4105
PR_SET_PDEATHSIG = 1
OWNER_ONLY = 0o077  # the umask of the bridge and of Calc
# The start of every compound document file, which is what an Excel workbook (.xls) is.
COMPOUND_DOCUMENT = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"
ENDED = b"ended"  # told to the watcher once the bridge has ended Calc itself
LARGEST_LIST = 64 * 1024  # the bridge's lists hold a line or a few

# A fresh profile would greet the user with the tip of the day.
PROFILE_SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
"""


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
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def start_mark(pid):
    """The start time of a process (field 22 of its stat line), which tells a reused number apart."""
    with open("/proc/%d/stat" % pid, "rb") as f:
        stat = f.read()
    return stat[stat.rfind(b")") + 2:].split()[19].decode()


def shows_windows(soffice):
    """Whether this Calc can show a window: an installation without any window system plugin
    beside its launcher (Debian's "nogui" packages) has only the headless one built in."""
    found = shutil.which(soffice)
    if found is None:
        return True  # it does not start at all, and says why then
    folder = os.path.dirname(os.path.realpath(found))
    try:
        return any(name.startswith("libvclplug_") for name in os.listdir(folder))
    except OSError:
        return True


def bound_sockets(group):
    """The paths of the local sockets that the processes of a group have made."""
    inodes = set()
    for pid in group_processes(group):
        try:
            for fd in os.listdir("/proc/%d/fd" % pid):
                link = os.readlink("/proc/%d/fd/%s" % (pid, fd))
                if link.startswith("socket:["):
                    inodes.add(link[8:-1])
        except OSError:
            continue
    paths = set()
    try:
        with open("/proc/net/unix") as f:
            next(f)
            for line in f:
                fields = line.split()
                if len(fields) > 7 and fields[6] in inodes and fields[7].startswith("/"):
                    paths.add(fields[7])
    except OSError:
        pass
    return paths


def group_processes(group):
    """The processes of a group that still run (one that has ended but is not yet reaped does not
    count)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/" + entry + "/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rfind(b")") + 2:].split()
        if len(fields) > 2 and fields[0] != b"Z" and int(fields[2]) == group:
            found.append(int(entry))
    return found


def pipe_folders():
    """The folders where the office's runtime makes its pipes: the shared temporary folder /tmp, or
    /var/tmp where /tmp cannot be written."""
    return ("/tmp", "/var/tmp")


def is_calc_socket_name(path):
    """Whether a path names a pipe of this user's Calc where Calc makes its pipes:
    "OSL_PIPE_<uid>_<name>" right in one of the pipe folders, spelt as it stands (no "..", no link
    text to follow on the way: the pipe folders are the system's own)."""
    folder, name = os.path.split(path)
    return folder in pipe_folders() and os.path.normpath(path) == path and \
        name.startswith("OSL_PIPE_%d_" % os.getuid())


def remove_socket(path):
    """Removes one of Calc's sockets, and nothing else of that name: only a socket of this user that
    lies where Calc makes its pipes and is named as Calc names them. In those sticky folders only
    this user can have made such a socket, and only this user can remove or rename it, so what is
    found there is this user's Calc's, whatever list named it."""
    if not is_calc_socket_name(path):
        return
    try:
        info = os.lstat(path)
        if stat.S_ISSOCK(info.st_mode) and info.st_uid == os.getuid():
            os.unlink(path)
    except OSError:
        pass


def lock_of(workbook):
    """The lock Calc keeps beside a workbook it has open: ".~lock.club.xls#" beside "club.xls"."""
    folder, name = os.path.split(os.path.abspath(workbook))
    return os.path.join(folder, ".~lock." + name + "#")


def lock_profile(text):
    """The profile folder named by a lock's text: its fifth field, a file address (fields are
    separated by commas and ended by a semicolon; a backslash takes the next character as it is)."""
    fields, k = [""], 0
    while k < len(text) and text[k] != ";":
        if text[k] == "\\" and k + 1 < len(text):
            k += 1
            fields[-1] += text[k]
        elif text[k] == ",":
            fields.append("")
        else:
            fields[-1] += text[k]
        k += 1
    if len(fields) < 5 or not fields[4].startswith("file://"):
        return None
    return os.path.normpath(urllib.parse.unquote(fields[4][len("file://"):]))


def remove_lock(path, profile):
    """Removes a lock that this Calc left beside a workbook: a small regular file of this user that
    names the profile. Another Calc's lock, or anything else under the name, stays."""
    try:
        descriptor = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError:
        return
    try:
        info = os.fstat(descriptor)
        if not stat.S_ISREG(info.st_mode) or info.st_uid != os.getuid() or info.st_size > 65536:
            return
        text = os.read(descriptor, 65536).decode("utf-8", "replace")
    finally:
        os.close(descriptor)
    if lock_profile(text) == os.path.normpath(os.path.join(profile, "user")):
        with contextlib.suppress(OSError):
            os.unlink(path)


def open_private_folder(name, parent=None):
    """Opens a folder of this user's that nobody else may enter or write, never through a link: the
    open folder; RuntimeError otherwise."""
    try:
        fd = os.open(name, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC, dir_fd=parent)
    except OSError as error:
        raise RuntimeError("%s: %s" % (name, "not a folder (a link or a file stands at its name)"
                                       if error.errno in (errno.ELOOP, errno.ENOTDIR) else error.strerror))
    info = os.fstat(fd)
    if info.st_uid != os.getuid() or info.st_mode & 0o077:
        os.close(fd)
        raise RuntimeError("%s: not a folder of the user's own that only the user may enter" % name)
    return fd


class SessionFolder:
    """The session's folder: made new in the sessions' folder, and known from then on by the open
    folders (the sessions' folder and its own), not by their names."""

    PREFIX = "kmhelper-calc-"

    def __init__(self, path, parent, fd):
        self.path = path
        self.parent = parent
        self.fd = fd

    @classmethod
    def make(cls, sessions):
        parent = open_private_folder(sessions)
        try:
            while True:
                name = cls.PREFIX + secrets.token_hex(6)
                try:
                    os.mkdir(name, 0o700, dir_fd=parent)
                    break
                except FileExistsError:
                    continue
            fd = open_private_folder(name, parent)
        except BaseException:
            os.close(parent)
            raise
        return cls(os.path.join(sessions, name), parent, fd)

    def write(self, name, text, how=os.O_EXCL):
        """Writes a file of the folder: made new (O_EXCL), appended to (O_APPEND) or replaced
        (O_TRUNC); never through a link."""
        fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_NOFOLLOW | os.O_CLOEXEC | how, 0o600, dir_fd=self.fd)
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)

    def listed(self, name):
        """The lines of one of the lists in the folder; none unless it is a regular file."""
        try:
            fd = os.open(name, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC, dir_fd=self.fd)
        except OSError:
            return []
        with os.fdopen(fd, "rb") as f:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                return []
            text = f.read(LARGEST_LIST).decode("utf-8", "replace")
        return [line for line in text.split("\n") if line.strip()]

    def remove(self):
        """Removes the folder with all it holds, where it is still the folder made for the session:
        one that took its name since (the user's own, the sessions' folder being the user's alone)
        stays."""
        try:
            made, found = os.fstat(self.fd), os.stat(os.path.basename(self.path), dir_fd=self.parent,
                                                       follow_symlinks=False)
            if (made.st_dev, made.st_ino) == (found.st_dev, found.st_ino):
                shutil.rmtree(os.path.basename(self.path), dir_fd=self.parent, ignore_errors=True)
        except OSError:
            pass
        os.close(self.fd)
        os.close(self.parent)


def remove_leftovers(folder, sockets):
    """Removes what a Calc that has ended leaves: its sockets, its locks beside the workbooks and
    the session's folder."""
    for path in sockets:
        remove_socket(path)
    for path in folder.listed("locks"):
        remove_lock(path, folder.path)
    folder.remove()


def how_it_ended(status):
    """A process's end as its exit status gives it: "with exit status 3" or "on signal 9"."""
    return "with exit status %d" % status if status >= 0 else "on signal %d" % -status


def pipe_path(name):
    """Where the office's runtime makes the pipe of that name: the socket "OSL_PIPE_<uid>_<name>"
    in the first of the pipe folders that can be written."""
    folders = pipe_folders()
    folder = folders[0] if os.access(folders[0], os.W_OK) else folders[1]
    return os.path.join(folder, "OSL_PIPE_%d_%s" % (os.getuid(), name))


def pipe_refusal(path, group):
    """Why the pipe at `path` is not the one the Calc of `group` made: None when it is, "" while
    nothing is there yet, else the reason. Only a socket (not a link) of this user that a process
    of the group holds is Calc's own."""
    try:
        info = os.lstat(path)
    except FileNotFoundError:
        return ""
    except OSError as error:
        return "cannot be looked at (%s)" % error.strerror
    if stat.S_ISLNK(info.st_mode):
        return "is a link"
    if not stat.S_ISSOCK(info.st_mode):
        return "is not a socket"
    if info.st_uid != os.getuid():
        return "belongs to another user"
    if path not in bound_sockets(group):
        return "is not held by the Calc that KMHelper started"
    return None


def end_group(group):
    """Ends a process group (Calc's launcher and the office it started): asked first, then killed."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if not group_processes(group):
            return
        try:
            os.killpg(group, sig)
        except ProcessLookupError:
            return
        until = time.monotonic() + 5
        while group_processes(group) and time.monotonic() < until:
            time.sleep(0.05)


def watch(group, folder):
    """The watcher: waits for the bridge to go (its end of the pipe on our input closes, however it
    ended); unless the bridge said it ended Calc itself, ends Calc's group and removes what it left.
    It has the session's folder open from the bridge."""
    said = b""
    while True:
        chunk = os.read(0, 64)
        if not chunk:
            break
        said += chunk
    if said == ENDED:
        return
    # The sockets Calc holds are taken too: the list may have gone with the folder.
    sockets = set(folder.listed("sockets")) | bound_sockets(group)
    end_group(group)
    remove_leftovers(folder, sockets)


class PipeTakenOver(RuntimeError):
    """Something other than Calc's own socket lies under its pipe's name."""


class Refusal:
    """An interaction handler that answers every question Calc would ask the user while it loads a
    workbook (which import options, repair, password) with Abort: the load fails instead."""

    @staticmethod
    def make():
        import uno
        import unohelper
        from com.sun.star.task import XInteractionHandler
        abort = uno.getTypeByName("com.sun.star.task.XInteractionAbort")

        class Handler(unohelper.Base, XInteractionHandler):
            def handle(self, request):
                for continuation in request.getContinuations():
                    if continuation.queryInterface(abort):
                        continuation.select()
                        return

        return Handler()


class Workbook:
    """A workbook open in Calc, and whether it has been closed since: the user closed its window
    (Calc tells the listener added here as it closes the document)."""

    def __init__(self, doc, path):
        import unohelper
        from com.sun.star.util import XCloseListener
        self.doc = doc
        self.name = os.path.basename(path)
        self.closed = False
        workbook = self

        class Listener(unohelper.Base, XCloseListener):
            def queryClosing(self, source, ownership):
                pass

            def notifyClosing(self, source):
                workbook.closed = True

            def disposing(self, source):
                workbook.closed = True

        doc.addCloseListener(Listener())


class Calc:
    def __init__(self, soffice, sessions, visible, start_seconds):
        self.soffice = soffice
        self.sessions = sessions
        self.visible = visible and shows_windows(soffice)
        self.start_seconds = start_seconds
        self.folder = None  # the session's folder, made as Calc is started
        self.sockets = set()
        # Calc's pipe is a name in the shared temporary folder: one nobody can guess, so that no
        # other user can be listening under it first.
        self.pipe = "kmhelper-" + secrets.token_hex(16)
        self.process = None
        self.watcher = None  # our end of the watcher's input
        self.watcher_process = None
        self.errors = None
        self.desktop = None
        self.documents = {}
        self.next_id = 1

    def make_folder(self):
        """Makes the session's folder, naming the bridge in it at once, and Calc's profile with its
        first settings."""
        if not self.sessions:
            raise RuntimeError("no folder was named for the spreadsheet's session")
        self.folder = SessionFolder.make(self.sessions)
        self.folder.write("owner", "%d %s\n" % (os.getpid(), start_mark(os.getpid())))
        os.mkdir("user", 0o700, dir_fd=self.folder.fd)
        # Calc's temporary files go into the folder, and so go with it.
        os.mkdir("tmp", 0o700, dir_fd=self.folder.fd)
        user = open_private_folder("user", self.folder.fd)
        try:
            fd = os.open("registrymodifications.xcu", os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW,
                         0o600, dir_fd=user)
            with os.fdopen(fd, "w", encoding="utf-8") as f:
                f.write(PROFILE_SETTINGS)
        finally:
            os.close(user)
        fd = os.open("errors", os.O_RDWR | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC, 0o600,
                     dir_fd=self.folder.fd)
        self.errors = os.fdopen(fd, "w+b")

    def start(self):
        import uno  # here, so that a missing UNO bridge is an answer, not the bridge's end
        self.make_folder()
        user = os.path.join(self.folder.path, "user")
        accept = "pipe,name=" + self.pipe + ";urp;StarOffice.ComponentContext"
        args = [self.soffice]
        if not self.visible:
            args += ["--headless", "--invisible"]
        args += ["--norestore", "--nologo", "--nodefault", "--nolockcheck",
                 "-env:UserInstallation=" + uno.systemPathToFileUrl(user), "--accept=" + accept]
        temporary = os.path.join(self.folder.path, "tmp")
        with stops_held():
            try:
                self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                                stderr=self.errors, start_new_session=True, umask=OWNER_ONLY,
                                                env=dict(os.environ, TMPDIR=temporary))
            except OSError as error:
                raise RuntimeError(self.soffice + ": " + error.strerror)
            self.start_watcher()
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        until = time.monotonic() + self.start_seconds
        while True:
            # The pipe is connected to, and a connection believed, only while it is Calc's own.
            try:
                if self.pipe_ready():
                    context = resolver.resolve(
                        "uno:pipe,name=" + self.pipe + ";urp;StarOffice.ComponentContext")
                    if self.pipe_ready():
                        break
            except PipeTakenOver:
                raise
            except Exception:
                pass  # Calc not answering yet
            end_if_stop_asked()
            self.note_sockets()
            status = self.process.poll()
            if status is not None:
                raise RuntimeError(self.ended_at_start(status))
            if time.monotonic() > until:
                self.end_process()
                raise RuntimeError("Calc did not start within %d seconds" % self.start_seconds)
            time.sleep(0.2)
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        self.note_sockets()
        return ["visible" if self.visible else "headless", self.folder.path]

    def pipe_ready(self):
        """Whether Calc's pipe is there and is Calc's own (False while it is not there yet); anything
        else under its name ends Calc and the start (PipeTakenOver)."""
        path = pipe_path(self.pipe)
        refusal = pipe_refusal(path, self.process.pid)
        if refusal == "":
            return False
        if refusal is not None:
            self.note_sockets()
            self.end_process()
            raise PipeTakenOver("Calc's pipe %s %s: KMHelper talks only to the Calc it started, "
                                "which has been ended" % (path, refusal))
        return True

    def start_watcher(self):
        """Starts the watcher that ends Calc when the bridge is gone without having ended it."""
        reading, self.watcher = os.pipe()
        try:
            # It is handed the session's folder open, as the bridge knows it.
            folder = self.folder
            self.watcher_process = subprocess.Popen(
                [sys.executable, os.path.abspath(__file__), "--watch", str(self.process.pid), folder.path,
                 str(folder.parent), str(folder.fd)],
                stdin=reading, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                pass_fds=(folder.parent, folder.fd))
        except OSError:
            pass  # then the helper's next start ends Calc if the bridge is killed
        finally:
            os.close(reading)

    def release_watcher(self):
        """Tells the watcher that Calc has been ended here, so that it leaves at once."""
        if self.watcher is not None:
            try:
                os.write(self.watcher, ENDED)
            except OSError:
                pass
            os.close(self.watcher)
            self.watcher = None
        if self.watcher_process is not None:
            try:
                self.watcher_process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
            self.watcher_process = None

    def note_sockets(self):
        """Notes the sockets Calc has made so far, in memory and in the session's folder."""
        if self.process is None:
            return
        found = bound_sockets(self.process.pid) - self.sockets
        if found:
            self.sockets |= found
            self.folder.write("sockets", "".join(path + "\n" for path in sorted(self.sockets)), os.O_TRUNC)

    def ended_at_start(self, status):
        """Why Calc ended before it could be reached: its exit status and its last words."""
        self.end_process()
        reason = "Calc ended at start " + how_it_ended(status)
        self.errors.seek(0)
        said = [line.strip() for line in self.errors.read().decode("utf-8", "replace").splitlines()]
        said = [line for line in said if line]
        return reason + (": " + said[-1] if said else "")

    def end_process(self):
        """Ends Calc's whole process group (the launcher and the office it started)."""
        if self.process is None:
            return
        end_group(self.process.pid)
        try:
            self.process.wait(timeout=5)  # reaps the launcher
        except subprocess.TimeoutExpired:
            pass
        self.process = None
        self.release_watcher()

    def stop(self):
        """Ends Calc and removes all it left; also when Calc died or does not answer."""
        try:
            for ident in list(self.documents):
                workbook = self.documents.pop(ident)
                try:
                    workbook.doc.close(True)
                except Exception:
                    pass
            if self.desktop is not None:
                # A Calc that does not answer must not keep the bridge: it is ended all the same.
                ending = threading.Thread(target=self.terminate_desktop, daemon=True)
                ending.start()
                ending.join(10)
                self.desktop = None
                if self.process is not None:
                    try:
                        self.process.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        pass
        finally:
            self.end_process()
            if self.folder is not None:
                remove_leftovers(self.folder, self.sockets)
                self.folder = None

    def terminate_desktop(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass

    # ---- requests: each returns the fields of its answer after "ok"
    def open(self, path):
        import uno
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        # Links are not updated; macros never run; Calc asks the user nothing.
        args = [prop("Hidden", not self.visible), prop("UpdateDocMode", 0), prop("MacroExecutionMode", 0),
                prop("InteractionHandler", Refusal.make())]
        # An Excel workbook is read as one, never guessed at as text when it is damaged. Only a
        # regular file is a workbook: a FIFO or a device put in its place would hold Calc for good.
        try:
            descriptor = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        except OSError as error:
            raise RuntimeError(path + ": " + error.strerror)
        try:
            if not stat.S_ISREG(os.fstat(descriptor).st_mode):
                raise RuntimeError("not a workbook: " + path)
            if os.read(descriptor, len(COMPOUND_DOCUMENT)) == COMPOUND_DOCUMENT:
                args.append(prop("FilterName", "MS Excel 97"))
        finally:
            os.close(descriptor)
        # Noted before Calc makes the lock, so that a Calc killed while it loads leaves none behind.
        self.folder.write("locks", lock_of(path) + "\n", os.O_APPEND)
        doc = self.desktop.loadComponentFromURL(url, "_blank", 0, tuple(args))
        if doc is None or not hasattr(doc, "Sheets"):
            raise RuntimeError("not a workbook: " + path)
        ident = str(self.next_id)
        self.next_id += 1
        self.documents[ident] = Workbook(doc, path)
        if self.visible:
            self.to_front(doc)
        return [ident]

    @staticmethod
    def to_front(doc):
        """Shows the workbook's window in front, where the user looks at it before going on."""
        try:
            window = doc.getCurrentController().getFrame().getContainerWindow()
            window.setVisible(True)
            window.toFront()
        except Exception:
            pass

    def document(self, ident):
        """An open workbook by its number. One that the user has closed in Calc since cannot be
        worked in, and the answer says so."""
        workbook = self.documents[ident]
        if workbook.closed:
            raise RuntimeError("the workbook %s was closed in Calc" % workbook.name)
        return workbook.doc

    def close(self, ident):
        workbook = self.documents.pop(ident)
        if not workbook.closed:
            workbook.doc.close(True)
        return []

    def sheet(self, ident, name):
        return self.document(ident).Sheets.getByName(name)

    def sheets(self, ident):
        return list(self.document(ident).Sheets.ElementNames)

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
        doc = self.document(ident)
        if flag == "0":
            doc.lockControllers()
        elif doc.hasControllersLocked():
            doc.unlockControllers()
        return []

    def setcalc(self, ident, mode):
        self.document(ident).enableAutomaticCalculation(int(mode) != MANUAL)
        return []

    def getcalc(self, ident):
        automatic = self.document(ident).isAutomaticCalculationEnabled()
        return [str(AUTOMATIC if automatic else MANUAL)]

    def calcnow(self, ident):
        self.document(ident).calculateAll()
        return []

    def alive(self):
        """Whether Calc still runs; asked while the user looks at a sheet, so it asks Calc nothing."""
        if self.process is None or not group_processes(self.process.pid):
            status = self.process.poll() if self.process is not None else None
            raise RuntimeError("Calc has ended" + ("" if status is None else " " + how_it_ended(status)))
        return []


stopping = False
holding = False  # a stop is held back while Calc and its watcher are being started
# A stop that lands inside a call into UNO comes back from it as a UNO exception, and one that is
# held back comes to nothing at first: this remembers it, so that the bridge ends all the same.
stop_asked = False


def stop_on_signal(number, frame):
    global stop_asked
    stop_asked = True
    # Once the bridge is ending, a further stop (the helper's death after its input ended) must not
    # cut the cleanup short.
    if not holding and not stopping:
        raise SystemExit(0)


def end_if_stop_asked():
    if stop_asked and not stopping:
        raise SystemExit(0)


@contextlib.contextmanager
def stops_held():
    """Holds a stop back while a child is started: a stop that came in the middle of starting it
    would leave it running unrecorded, out of the cleanup's reach. It is acted on as the block ends."""
    global holding
    holding = True
    try:
        yield
    finally:
        holding = False
        end_if_stop_asked()


def main():
    global stopping
    os.umask(OWNER_ONLY)
    if sys.argv[1:2] == ["--watch"]:
        watch(int(sys.argv[2]), SessionFolder(sys.argv[3], int(sys.argv[4]), int(sys.argv[5])))
        return
    # The bridge ends with the helper that started it, even one that was killed; ending, it ends
    # Calc (the finally below).
    parent = os.getppid()
    signal.signal(signal.SIGTERM, stop_on_signal)
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, int(signal.SIGTERM), 0, 0, 0)
    except (OSError, AttributeError):
        pass
    if os.getppid() != parent:
        return
    args = sys.argv[1:]
    soffice = args[0] if args and not args[0].startswith("--") else "soffice"
    visible = "--visible" in args

    def option(name, default):
        return args[args.index(name) + 1] if name in args and args.index(name) + 1 < len(args) else default

    calc = Calc(soffice, option("--sessions", ""), visible, int(option("--start-seconds", "150")))
    try:
        for line in sys.stdin:
            fields = [unescape(f) for f in line.rstrip("\n").split("\t")]
            name, args = fields[0], fields[1:]
            try:
                if name == "start":
                    answer = calc.start()
                elif name in ("open", "close", "sheets", "used", "store", "read", "screen",
                              "setcalc", "getcalc", "calcnow", "alive"):
                    answer = getattr(calc, name)(*args)
                else:
                    raise RuntimeError("unknown request " + name)
                out = ["ok"] + answer
            except Exception as error:  # every failure is an answer, never the bridge's end
                end_if_stop_asked()
                out = ["error", str(error)]
            sys.stdout.write("\t".join(escape(f) for f in out) + "\n")
            sys.stdout.flush()
    finally:
        for _ in range(2):  # a stop signal may still come as the first try begins
            try:
                stopping = True
                calc.stop()
                break
            except SystemExit:
                pass


if __name__ == "__main__":
    main()
