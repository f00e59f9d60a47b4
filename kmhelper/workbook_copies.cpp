#include "kmhelper/workbook_copies.h"

#include <signal.h>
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

// What a copy is known by: its size and the time it was last written, to the nanosecond.
std::string Stamp(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return {};
    }
    return std::to_string(size) + "|" + std::to_string(written.time_since_epoch().count());
}

struct Entry {
    long pid = 0;
    std::string stamp;
    std::string path;
};

// "<pid>|<size>|<written>|<path>"
std::optional<Entry> ParseEntry(const std::string& value)
{
    const auto first = value.find('|');
    const auto second = first == std::string::npos ? first : value.find('|', first + 1);
    const auto third = second == std::string::npos ? second : value.find('|', second + 1);
    if (third == std::string::npos) {
        return std::nullopt;
    }
    Entry entry;
    std::from_chars(value.data(), value.data() + first, entry.pid);
    entry.stamp = value.substr(first + 1, third - first - 1);
    entry.path = value.substr(third + 1);
    return entry;
}

bool Running(long pid)
{
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Removes the file when it still carries the stamp it was noted with; true when it is gone.
bool RemoveUnchanged(const Entry& entry)
{
    std::error_code error;
    if (!std::filesystem::exists(entry.path, error)) {
        return true;
    }
    return Stamp(entry.path) == entry.stamp && std::filesystem::remove(entry.path, error);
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
