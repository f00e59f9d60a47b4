#include "kmhelper/calc_sessions_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace kmhelper {
namespace {

constexpr char kFolderName[] = "kmhelper";

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool Absolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// The user's cache folder: $XDG_CACHE_HOME where it is set to a full path, else .cache in the home.
std::string CacheFolder()
{
    if (const std::string cache = Variable("XDG_CACHE_HOME"); Absolute(cache)) {
        return cache;
    }
    std::string home = Variable("HOME");
    if (!Absolute(home)) {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
    }
    return Absolute(home) ? home + "/.cache" : std::string();
}

} // namespace

int OpenPrivateFolder(int parent, const std::string& name)
{
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) {
            errno = ENOTDIR; // a link
        }
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

std::string SpreadsheetSessionsPlace()
{
    // The runtime folder is only taken as the system makes it: the user's own, closed to others.
    if (const std::string runtime = Variable("XDG_RUNTIME_DIR"); Absolute(runtime)) {
        if (const int fd = OpenPrivateFolder(AT_FDCWD, runtime); fd >= 0) {
            ::close(fd);
            return runtime + "/" + kFolderName;
        }
    }
    const std::string cache = CacheFolder();
    return cache.empty() ? std::string() : cache + "/" + kFolderName;
}

std::string SpreadsheetSessionsFolder(std::string& error)
{
    const std::string place = SpreadsheetSessionsPlace();
    if (place.empty()) {
        error = "no home folder is known for the spreadsheet's session";
        return {};
    }
    // The cache folder itself is made where the desktop has not made it yet, for the user alone.
    ::mkdir(place.substr(0, place.rfind('/')).c_str(), S_IRWXU);
    const bool made = ::mkdir(place.c_str(), S_IRWXU) == 0;
    if (made) {
        ::chmod(place.c_str(), S_IRWXU); // whatever the umask took away
    }
    const int fd = OpenPrivateFolder(AT_FDCWD, place);
    if (fd < 0) {
        const int reason = errno;
        error = place + ": " +
                (reason == ENOTDIR  ? std::string("not a folder (a link or a file stands at its name)")
                 : reason == EACCES ? std::string("not a folder of the user's own that only the user may enter")
                                    : std::generic_category().message(reason));
        return {};
    }
    ::close(fd);
    return place;
}

} // namespace kmhelper
