#include "kmhelper/workbook_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "kmhelper/calc_profiles.h"
#include "platform/files/whole_file.h"
#include "platform/process/running_processes.h"

namespace kmhelper {
namespace {

namespace fs = std::filesystem;

constexpr char kOwnProfileMark[] = "/kmhelper-calc-"; // the bridge's profiles (calc_bridge.py)
// Calc writes a line of five short fields; anything much larger is not its lock.
constexpr std::size_t kLargestLock = 64 * 1024;

// The lock's fields: Calc's user name, the system user, the machine, the time and the profile's
// address, separated by commas and ended by ";"; a backslash takes the next character as it is.
std::vector<std::string> LockFields(const std::string& text)
{
    std::vector<std::string> fields(1);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '\\' && k + 1 < text.size()) {
            fields.back() += text[++k];
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == ';') {
            break;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

bool IsCalc(const platform::process::RunningProcess& process)
{
    const std::string program = fs::path(process.args.front()).filename().string();
    return program.rfind("soffice", 0) == 0 || program.rfind("oosplash", 0) == 0;
}

// Whether a running process uses the profile at `address`: it names it, or it is a Calc on the
// default profile, which may be any but one of the bridge's own.
bool ProfileInUse(const std::string& address)
{
    const bool ownProfile = address.find(kOwnProfileMark) != std::string::npos;
    for (const auto& process : platform::process::RunningProcesses()) {
        bool namesAProfile = false;
        for (const std::string& arg : process.args) {
            if (arg.rfind(kProfileArgument, 0) == 0) {
                namesAProfile = true;
                if (arg.substr(sizeof kProfileArgument - 1) == address) {
                    return true;
                }
            }
        }
        if (!namesAProfile && !ownProfile && IsCalc(process)) {
            return true;
        }
    }
    return false;
}

// Whether this user may remove the file, by the rule the system applies: write and search
// permission on its folder and, in a folder with the sticky bit (a shared temporary or class
// folder), only as the file's owner, the folder's owner or the superuser.
bool Removable(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct stat folderInfo {};
    struct stat fileInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || ::lstat(file.c_str(), &fileInfo) != 0 ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return false;
    }
    const uid_t user = ::geteuid();
    return (folderInfo.st_mode & S_ISVTX) == 0 || user == 0 || fileInfo.st_uid == user || folderInfo.st_uid == user;
}

} // namespace

std::string LockFileOf(const std::string& workbook)
{
    const fs::path path(workbook);
    return (path.parent_path() / (".~lock." + path.filename().string() + "#")).string();
}

bool WorkbookLockHeld(const std::string& workbook)
{
    std::string text;
    switch (platform::files::ReadRegularFile(LockFileOf(workbook), kLargestLock, text)) {
    case platform::files::RegularFile::Missing:
        return false;
    case platform::files::RegularFile::Foreign:
        return true; // not a lock Calc wrote: someone else's, and its name is not used
    case platform::files::RegularFile::Read:
        break;
    }
    const std::vector<std::string> fields = LockFields(text);
    if (fields.size() < 5 || fields[2] != HostName()) {
        return true; // not a lock this machine can judge
    }
    const std::string profile = PathOfFileAddress(fields[4]);
    std::error_code error;
    // A Calc cannot run without its profile: one that is gone holds nothing. One that cannot be
    // looked at (another user's) may well be there.
    const bool profileGone = !profile.empty() && !fs::exists(profile, error) && !error;
    if (!profileGone && ProfileInUse(fields[4])) {
        return true;
    }
    // Left behind: unless this user can remove it (not so another user's lock in a shared folder),
    // it keeps Calc from opening a workbook of that name all the same.
    return !Removable(LockFileOf(workbook));
}

bool ClearLeftWorkbookLock(const std::string& workbook)
{
    if (WorkbookLockHeld(workbook)) {
        return false;
    }
    std::error_code error;
    fs::remove(LockFileOf(workbook), error);
    return !error;
}

} // namespace kmhelper
