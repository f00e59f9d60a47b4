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

} // namespace km::test
