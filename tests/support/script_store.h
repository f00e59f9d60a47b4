#pragma once

// The settings store of scripted window tests. The store makes every write durable (a new file,
// synced, renamed over the old one), and every window writes its position when it closes: on a disk
// each of those syncs costs a good part of a second. A StoreFolder is a fresh folder on the memory
// file system (/dev/shm) where there is one, else in the temporary folder, and points the user's
// settings tree ($XDG_CONFIG_HOME) into it for the object's life: the store behaves exactly as it
// does for the program, only the syncs cost nothing.
//
//     km::test::StoreFolder store;                      // settings go to <store>/config/Keelmark
//     km::services::SetSettingsLocation(false, store.file("program"));

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/made_folder.h"

namespace km::test {

class StoreFolder {
public:
    StoreFolder() : folder_(MemoryFolder(), "kmstore")
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            oldConfig_ = old;
        }
        ::setenv("XDG_CONFIG_HOME", file("config").c_str(), 1);
        std::error_code ignored;
        std::filesystem::create_directories(file("program"), ignored);
    }
    ~StoreFolder()
    {
        if (oldConfig_) {
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    const std::string& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.path() + "/" + name; }

private:
    MadeFolder folder_;
    std::optional<std::string> oldConfig_;
};

} // namespace km::test
