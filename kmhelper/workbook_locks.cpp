#include "kmhelper/workbook_locks.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/process/running_processes.h"

namespace kmhelper {
namespace {

namespace fs = std::filesystem;

constexpr char kProfileArgument[] = "-env:UserInstallation=";
constexpr char kOwnProfileMark[] = "/kmhelper-calc-"; // the bridge's profiles (calc_bridge.py)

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

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The folder of a "file://" address; blank for any other address.
std::string PathOfFileAddress(const std::string& address)
{
    const std::string scheme = "file://";
    if (address.rfind(scheme, 0) != 0) {
        return {};
    }
    std::string path;
    for (std::size_t k = scheme.size(); k < address.size(); ++k) {
        if (address[k] == '%' && k + 2 < address.size() && HexDigit(address[k + 1]) >= 0 &&
            HexDigit(address[k + 2]) >= 0) {
            path += static_cast<char>(HexDigit(address[k + 1]) * 16 + HexDigit(address[k + 2]));
            k += 2;
        } else {
            path += address[k];
        }
    }
    return path;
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

} // namespace

std::string LockFileOf(const std::string& workbook)
{
    const fs::path path(workbook);
    return (path.parent_path() / (".~lock." + path.filename().string() + "#")).string();
}

bool WorkbookLockHeld(const std::string& workbook)
{
    std::ifstream in(LockFileOf(workbook), std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> fields = LockFields(text);
    if (fields.size() < 5 || fields[2] != HostName()) {
        return true; // not a lock this machine can judge
    }
    const std::string profile = PathOfFileAddress(fields[4]);
    std::error_code error;
    // A Calc cannot run without its profile: one that is gone holds nothing.
    if (!profile.empty() && !fs::exists(profile, error)) {
        return false;
    }
    return ProfileInUse(fields[4]);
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
