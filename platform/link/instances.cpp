#include "platform/link/instances.h"

#include <QApplication>
#include <QEvent>
#include <QLocalSocket>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/files/codepage.h"
#include "platform/files/file_system.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/link_messages.h"
#include "platform/link/socket_listener.h"
#include "platform/qtext/qt_text.h"

namespace platform::link {
namespace {

namespace fs = std::filesystem;

constexpr char kSignature[] = "keelmark-instance";
constexpr char kExtension[] = ".instance";
constexpr char kRaiseRequest[] = "raise\n";
constexpr int kWaitMs = 1000;

// Follows the main window's title and answers requests to come to the front.
class InstanceSelf : public QObject {
public:
    std::string folder;
    std::string mainWindowKey;
    InstanceEntry entry;
    SocketListener listener{[this](QLocalSocket* socket) { return Answer(socket); }};

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && IsMainWindow(*widget)) {
                SetInstanceTitle(qtext::FromQString(widget->windowTitle()));
            }
        }
        return QObject::eventFilter(watched, event);
    }

    bool IsMainWindow(const QWidget& widget) const { return widget.objectName() == qtext::ToQString(mainWindowKey); }

    void Raise() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (IsMainWindow(*widget) && widget->isVisible()) {
                if (widget->isMinimized()) {
                    widget->showNormal();
                }
                widget->raise();
                widget->activateWindow();
                return;
            }
        }
    }

    // A helper program's connection opens with the greeting and is handed to the helper link (where
    // the oldest of too many peers waiting to attach gives way); any other asks to come to the front.
    SocketListener::Arrival Answer(QLocalSocket* socket) const
    {
        const QByteArray greeting(kHelperGreeting.data(), static_cast<qsizetype>(kHelperGreeting.size()));
        const QByteArray head = socket->peek(greeting.size());
        if (head == greeting) {
            if (HelpersNotYetAttached() >= kMostWaitingConnections) {
                DropOldestUnattachedHelper();
            }
            socket->read(greeting.size());
            AdoptHelperSocket(socket);
            return SocketListener::Arrival::TakenOver;
        }
        if (greeting.startsWith(head)) {
            return SocketListener::Arrival::Incomplete; // more of the greeting is still to come
        }
        const QByteArray request = socket->peek(static_cast<qint64>(sizeof kRaiseRequest) - 1);
        if (request == kRaiseRequest) {
            Raise();
            return SocketListener::Arrival::Answered;
        }
        return QByteArray(kRaiseRequest).startsWith(request) ? SocketListener::Arrival::Incomplete
                                                             : SocketListener::Arrival::Answered;
    }
};

std::string& FolderOverride()
{
    static std::string folder;
    return folder;
}

std::unique_ptr<InstanceSelf>& Self()
{
    static std::unique_ptr<InstanceSelf> self;
    return self;
}

// A folder that only this user may enter: made with mode 0700, or, when it is there already, a real
// folder (not a link) that this user owns and that nobody else may enter. One that another user made
// first, or that others may enter (and so may have left something in), is never used.
bool IsPrivateFolder(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& folder)
{
    const fs::path path = files::ToNativePath(folder);
    ::mkdir(path.c_str(), 0700);
    return IsPrivateFolder(path);
}

// The user's runtime folder, when it is set and private as it should be; blank otherwise.
std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0' || !IsPrivateFolder(fs::path(runtime))) {
        return {};
    }
    return files::FromNativePath(fs::path(runtime));
}

// This process's own folder in the temporary folder, once made.
std::string& FreshFolder()
{
    static std::string made;
    return made;
}

std::string FreshFolderPrefix()
{
    return "keelmark-" + std::to_string(::getuid()) + "-";
}

// A folder of this process's own in the temporary folder, made once per run: the way out when the
// shared name there is taken by someone else. Other instances cannot find this one's entry there.
// It goes when the instance unregisters; one that a killed run left goes at the next start.
std::string FreshPrivateFolder(const std::string& temp)
{
    std::string& made = FreshFolder();
    if (made.empty() || !IsPrivateFolder(files::ToNativePath(made))) {
        std::string pattern = (files::ToNativePath(temp) / (FreshFolderPrefix() + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            made = files::FromNativePath(fs::path(pattern));
        }
    }
    return made;
}

std::string EntryFileName(const std::string& folder, std::int64_t pid)
{
    return folder + "/" + std::to_string(pid) + kExtension;
}

std::string SocketName(const std::string& folder, std::int64_t pid)
{
    return folder + "/" + std::to_string(pid) + ".sock";
}

// The process number of an entry file's name ("<digits>.instance"), 0 for any other name.
std::int64_t PidOfFileName(const std::string& name)
{
    const std::string extension = kExtension;
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
        return 0;
    }
    const std::string digits = name.substr(0, name.size() - extension.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::stoll(digits);
}

// A value as the entry file holds it: on one line, whatever it holds (a series whose path has a
// line break in it gives the title one). A line break is written as \n, a carriage return as \r
// and a backslash as \\, so that no value can start a line of its own; a reader that does not undo
// the escapes still reads every key right, and shows the break as those two characters.
std::string EscapeValue(const std::string& value)
{
    std::string escaped;
    for (const char c : value) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string UnescapeValue(const std::string& escaped)
{
    std::string value;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\' || i + 1 == escaped.size()) {
            value += c;
            continue;
        }
        const char next = escaped[++i];
        value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return value;
}

// Reads an entry file; false when it is not an entry of this program's own for `pid`.
bool ReadInstanceEntry(const std::string& file, std::int64_t pid, InstanceEntry& entry)
{
    std::ifstream in(files::ToNativePath(file), std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kSignature) {
        return false;
    }
    entry = InstanceEntry{};
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, equals);
        // The first line of a key is the entry's own: a later one can only be the tail of a value
        // that an older writer let run onto a line of its own.
        if (!seen.insert(key).second) {
            continue;
        }
        const std::string value = UnescapeValue(line.substr(equals + 1));
        if (key == "pid") {
            entry.pid =
                value.find_first_not_of("0123456789") == std::string::npos && !value.empty() && value.size() <= 9
                    ? std::stoll(value)
                    : 0;
        } else if (key == "started") {
            entry.started = value;
        } else if (key == "server") {
            entry.server = files::Utf8ToCp1252(value);
        } else if (key == "title") {
            entry.title = files::Utf8ToCp1252(value);
        }
    }
    return entry.pid == pid;
}

// An entry's process still runs: its number is in use and, where the system tells, it started when
// the entry says.
bool StillRunning(const InstanceEntry& entry)
{
    const std::string mark = ProcessStartMark(entry.pid);
    return !mark.empty() && (entry.started.empty() || entry.started == mark);
}

// An entry goes with the socket that its process would have made in the folder; whatever the
// entry's own text names is never removed, so that no entry can lead outside the folder.
void RemoveEntry(const std::string& folder, const InstanceEntry& entry)
{
    std::error_code ignored;
    fs::remove(files::ToNativePath(EntryFileName(folder, entry.pid)), ignored);
    fs::remove(files::ToNativePath(SocketName(folder, entry.pid)), ignored);
}

// Removes the folder when it holds nothing but entries of processes that have ended, their
// sockets and half-written entries (which the rest of this file never leaves in it otherwise).
void RemoveFolderOfEndedInstances(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(files::ToNativePath(folder), error)) {
        names.push_back(files::FromNativePath(item.path().filename()));
    }
    // The entries first: each takes its socket with it.
    std::vector<std::string> others;
    for (const std::string& name : names) {
        InstanceEntry entry;
        if (const std::int64_t pid = PidOfFileName(name); pid == 0) {
            others.push_back(name);
        } else if (!ReadInstanceEntry(folder + "/" + name, pid, entry) || StillRunning(entry)) {
            return;
        } else {
            RemoveEntry(folder, entry);
        }
    }
    // "<pid>.sock" and "<pid>.instance.part" carry no start mark: they go only when no process of
    // that number runs.
    for (const std::string& name : others) {
        const std::string file = folder + "/" + name;
        if (!fs::exists(files::ToNativePath(file), error)) {
            continue;
        }
        const std::size_t dot = name.find('.');
        const std::string digits = name.substr(0, dot);
        const std::string rest = dot == std::string::npos ? std::string() : name.substr(dot);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos ||
            (rest != ".sock" && rest != std::string(kExtension) + ".part") ||
            !ProcessStartMark(std::stoll(digits)).empty()) {
            return;
        }
        fs::remove(files::ToNativePath(file), error);
    }
    fs::remove(files::ToNativePath(folder), error); // only when it is empty now
}

// The folders of this process's own that runs of this user which were killed have left in the
// temporary folder. A folder still empty was just made, maybe by an instance starting now: it is
// left for a later start.
void RemoveLeftFreshFolders(const std::string& temp)
{
    constexpr auto kJustMade = std::chrono::minutes(1);
    const std::string prefix = FreshFolderPrefix();
    std::error_code error;
    for (const auto& item : fs::directory_iterator(files::ToNativePath(temp), error)) {
        const std::string name = files::FromNativePath(item.path().filename());
        const std::string folder = (temp.back() == '/' ? temp : temp + "/") + name;
        if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0 || folder == FreshFolder() ||
            !IsPrivateFolder(item.path())) {
            continue;
        }
        std::error_code ignored;
        if (fs::is_empty(item.path(), ignored) &&
            fs::file_time_type::clock::now() - fs::last_write_time(item.path(), ignored) < kJustMade) {
            continue;
        }
        RemoveFolderOfEndedInstances(folder);
    }
}

bool WriteOwnEntry()
{
    const auto& self = Self();
    return self != nullptr && WriteInstanceEntry(self->folder, self->entry);
}

} // namespace

std::string InstanceFolder()
{
    if (!FolderOverride().empty()) {
        return MakePrivateFolder(FolderOverride()) ? FolderOverride() : std::string();
    }
    if (const std::string runtime = RuntimeFolder(); !runtime.empty() && MakePrivateFolder(runtime + "/keelmark")) {
        return runtime + "/keelmark";
    }
    const std::string temp = files::TempFolder();
    if (temp.empty()) {
        return {};
    }
    const std::string shared = (temp.back() == '/' ? temp : temp + "/") + "keelmark-" + std::to_string(::getuid());
    return MakePrivateFolder(shared) ? shared : FreshPrivateFolder(temp);
}

void SetInstanceFolder(const std::string& folder)
{
    FolderOverride() = folder;
}

std::string ProcessStartMark(std::int64_t pid)
{
    if (pid <= 0) {
        return {};
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (std::getline(stat, text)) {
        // Field 22, the start time; the command name (field 2) may hold blanks and ends at the last ')'.
        std::istringstream fields(text.substr(text.rfind(')') + 1));
        std::string field;
        for (int n = 3; n <= 22 && fields >> field; ++n) {
        }
        return field;
    }
    if (std::ifstream("/proc/self/stat")) {
        return {}; // the system lists its processes, and this one is not among them
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM ? "running" : "";
}

InstanceEntry OwnInstanceEntry()
{
    InstanceEntry entry;
    entry.pid = ::getpid();
    entry.started = ProcessStartMark(entry.pid);
    return entry;
}

bool WriteInstanceEntry(const std::string& folder, const InstanceEntry& entry)
{
    const std::string file = EntryFileName(folder, entry.pid);
    const std::string part = file + ".part";
    {
        std::ofstream out(files::ToNativePath(part), std::ios::binary | std::ios::trunc);
        out << kSignature << "\npid=" << entry.pid << "\nstarted=" << EscapeValue(entry.started)
            << "\nserver=" << EscapeValue(files::Cp1252ToUtf8(entry.server))
            << "\ntitle=" << EscapeValue(files::Cp1252ToUtf8(entry.title)) << "\n";
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    fs::rename(files::ToNativePath(part), files::ToNativePath(file), error);
    return !error;
}

bool RegisterInstance(const std::string& mainWindowKey)
{
    UnregisterInstance();
    if (FolderOverride().empty()) {
        if (const std::string temp = files::TempFolder(); !temp.empty()) {
            RemoveLeftFreshFolders(temp);
        }
    }
    const std::string folder = InstanceFolder();
    if (folder.empty()) {
        return false;
    }
    auto self = std::make_unique<InstanceSelf>();
    self->folder = folder;
    self->mainWindowKey = mainWindowKey;
    self->entry = OwnInstanceEntry();
    self->entry.server = SocketName(folder, self->entry.pid);
    if (!self->listener.listen(files::ToNativePath(self->entry.server).string())) {
        self->entry.server.clear(); // listed, but it cannot be raised
    }
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(self.get());
    }
    Self() = std::move(self);
    return WriteOwnEntry();
}

void UnregisterInstance()
{
    auto& self = Self();
    if (self == nullptr) {
        return;
    }
    self->listener.close();
    RemoveEntry(self->folder, self->entry);
    if (self->folder == FreshFolder()) {
        std::error_code ignored;
        fs::remove(files::ToNativePath(self->folder), ignored);
        FreshFolder().clear();
    }
    self.reset();
}

std::string HelperLinkServer()
{
    const auto& self = Self();
    return self != nullptr ? self->entry.server : std::string();
}

void SetInstanceTitle(const std::string& title)
{
    auto& self = Self();
    if (self != nullptr && self->entry.title != title) {
        self->entry.title = title;
        WriteOwnEntry();
    }
}

std::vector<InstanceEntry> OtherInstances()
{
    std::vector<InstanceEntry> others;
    const std::string folder = InstanceFolder();
    if (folder.empty()) {
        return others;
    }
    const std::int64_t own = ::getpid();
    std::error_code error;
    for (const auto& item : fs::directory_iterator(files::ToNativePath(folder), error)) {
        const std::string name = files::FromNativePath(item.path().filename());
        const std::int64_t pid = PidOfFileName(name);
        InstanceEntry entry;
        if (pid == 0 || pid == own || !item.is_regular_file() || !ReadInstanceEntry(folder + "/" + name, pid, entry)) {
            continue;
        }
        if (StillRunning(entry)) {
            others.push_back(std::move(entry));
        } else {
            RemoveEntry(folder, entry);
        }
    }
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return others;
}

bool RaiseInstance(const std::string& id)
{
    for (const auto& entry : OtherInstances()) {
        if (entry.id() != id || entry.server.empty()) {
            continue;
        }
        QLocalSocket socket;
        socket.connectToServer(qtext::NameToQString(entry.server));
        if (!socket.waitForConnected(kWaitMs)) {
            return false;
        }
        socket.write(kRaiseRequest);
        const bool sent = socket.waitForBytesWritten(kWaitMs);
        socket.disconnectFromServer();
        return sent;
    }
    return false;
}

} // namespace platform::link
