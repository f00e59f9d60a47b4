#pragma once

#include <filesystem>
#include <string>

namespace km::test {

// A fresh, empty folder that this process makes (`<parent>/<prefix>.XXXXXX`, owner-only), removed
// when the object goes. A process that ends through std::exit while the object lives, as the child
// of a death test does (its test program run afresh, its fixtures and main never unwound), removes it
// as it ends; a child forked from the process that made the folder leaves it to that process. The
// path is empty when the folder cannot be made.
class MadeFolder {
public:
    MadeFolder(const std::filesystem::path& parent, const std::string& prefix);
    ~MadeFolder();
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The folder on the memory file system for the folders of the run that stand for the user's own
// (settings stores, homes, runtime folders) and for a test's folders whose path must stay short:
// $KM_TEST_MEMORY_DIR when set (./test.sh gives each run a fresh one there and checks that the run
// leaves it empty), else /dev/shm; the temporary folder when it cannot be written.
std::filesystem::path MemoryFolder();

} // namespace km::test
