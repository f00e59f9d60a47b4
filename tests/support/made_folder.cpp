/*
 * Makes uniquely named folders and removes them in MadeFolder's destructor or, when the process
 * exits first, in an exit handler. Both work from one mutex-guarded list of paths and maker
 * process ids: the constructor adds an entry, the destructor takes it out and the handler deals
 * with what is left.
 */
#include "tests/support/made_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace km::test {
namespace {

// The folders that live objects hold, each with the process that made it.
struct LiveFolders {
    std::mutex mutex;
    std::vector<std::pair<std::string, pid_t>> folders;
};

void RemoveOwnFolders();

// Never destroyed, so that it is still there when the process's exit handlers run.
LiveFolders& Live()
{
    static LiveFolders* const live = [] {
        auto* made = new LiveFolders;
        // Registered inside the static's initialiser, so once per process, when the first folder
        // is made.
        std::atexit(RemoveOwnFolders);
        return made;
    }();
    return *live;
}

void RemoveOwnFolders()
{
    LiveFolders& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    for (const auto& [path, maker] : live.folders) {
        // A forked child inherits a copy of the list; this check keeps its exit from deleting its
        // parent's folders.
        if (maker == ::getpid()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    live.folders.clear();
}

} // namespace

std::filesystem::path MemoryFolder()
{
    const char* chosen = std::getenv("KM_TEST_MEMORY_DIR");
    // A blank variable counts as unset.
    const std::filesystem::path memory = chosen != nullptr && *chosen != 0 ? chosen : "/dev/shm";
    std::error_code ignored;
    if (std::filesystem::is_directory(memory, ignored) && ::access(memory.c_str(), W_OK) == 0) {
        return memory;
    }
    return std::filesystem::temp_directory_path(ignored);
}

MadeFolder::MadeFolder(const std::filesystem::path& parent, const std::string& prefix)
{
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (parent / (prefix + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    path_ = pattern;
    LiveFolders& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    live.folders.emplace_back(path_, ::getpid());
}

MadeFolder::~MadeFolder()
{
    if (path_.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    LiveFolders& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    std::erase_if(live.folders, [&](const auto& folder) { return folder.first == path_; });
}

} // namespace km::test
