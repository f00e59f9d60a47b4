#include "kmhelper/workbook_copies.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>

#include "platform/files/whole_file.h"
#include "platform/store/ini_store.h"

namespace kmhelper {
namespace {

constexpr char kSection[] = "Copies";
// Far more than any workbook template holds.
constexpr std::size_t kLargestTemplate = 256 * 1024 * 1024;

// Beside the user's settings, readable by the user only.
platform::store::IniStore Ledger()
{
    const std::filesystem::path settings(platform::store::RegistryStore().path());
    return platform::store::IniStore((settings.parent_path() / "kmhelper-workbooks.ini").string(),
                                     {.readOnly = false, .userOnly = true});
}

// What a copy is known by: the very file (its device and inode), its size and the time it was last
// written, to the nanosecond. A name that stands for anything else (another file put in its place,
// a link, a folder of that name reached through a link pointed elsewhere) has no stamp.
std::string Stamp(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return {};
    }
    return std::to_string(info.st_size) + "|" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec) + "|" + std::to_string(info.st_dev) + "|" + std::to_string(info.st_ino);
}

struct Entry {
    long pid = 0;
    std::string stamp;
    std::string path;
};

// "<pid>|<size>|<written>|<device>|<inode>|<path>"; an entry of another form is none.
std::optional<Entry> ParseEntry(const std::string& value)
{
    constexpr int kStampFields = 4;
    const auto first = value.find('|');
    auto last = first;
    for (int field = 0; field < kStampFields && last != std::string::npos; ++field) {
        last = value.find('|', last + 1);
    }
    if (last == std::string::npos) {
        return std::nullopt;
    }
    Entry entry;
    std::from_chars(value.data(), value.data() + first, entry.pid);
    entry.stamp = value.substr(first + 1, last - first - 1);
    entry.path = value.substr(last + 1);
    return entry;
}

bool Running(long pid)
{
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Removes the file when it still is the copy noted, unchanged; true when it is gone.
bool RemoveUnchanged(const Entry& entry)
{
    struct stat info {};
    if (::lstat(entry.path.c_str(), &info) != 0 && errno == ENOENT) {
        return true;
    }
    return Stamp(entry.path) == entry.stamp && ::unlink(entry.path.c_str()) == 0;
}

// The copies of this process and their stamps, also those the ledger could not take (something
// other than a settings file under its name): each goes at the end of its run all the same.
std::map<std::string, std::string>& MadeHere()
{
    static std::map<std::string, std::string> made;
    return made;
}

std::string KeyOf(const std::string& path)
{
    // One key per copy of this process; the path itself may hold what a key cannot.
    const std::size_t hash = std::hash<std::string>{}(path);
    return std::to_string(getpid()) + "-" + std::to_string(hash);
}

} // namespace

bool MakeWorkbookCopy(const std::string& templ, const std::string& path)
{
    std::string bytes;
    if (platform::files::ReadRegularFile(templ, kLargestTemplate, bytes, platform::files::Links::Followed) !=
        platform::files::RegularFile::Read) {
        return false;
    }
    return !platform::files::WriteNewNamedFile(path, bytes).failed();
}

void NoteWorkbookCopy(const std::string& path)
{
    const std::string stamp = Stamp(path);
    if (!stamp.empty()) {
        MadeHere()[path] = stamp;
        Ledger().write(kSection, KeyOf(path), std::to_string(getpid()) + "|" + stamp + "|" + path);
    }
}

bool RemoveWorkbookCopy(const std::string& path)
{
    auto& made = MadeHere();
    const auto found = made.find(path);
    if (found == made.end()) {
        return false;
    }
    const bool removed = RemoveUnchanged({getpid(), found->second, path});
    made.erase(found);
    platform::store::IniStore ledger = Ledger();
    if (const std::string key = KeyOf(path); ledger.read(kSection, key)) {
        ledger.remove(kSection, key);
    }
    return removed;
}

void RemoveLeftWorkbookCopies()
{
    platform::store::IniStore ledger = Ledger();
    platform::store::ChangeSet forget;
    for (const auto& [key, value] : ledger.values(kSection)) {
        const auto entry = ParseEntry(value);
        if (!entry) {
            forget.remove(kSection, key);
        } else if (!Running(entry->pid)) {
            RemoveUnchanged(*entry);
            forget.remove(kSection, key);
        }
    }
    if (!forget.empty()) {
        ledger.apply(forget);
    }
}

} // namespace kmhelper
