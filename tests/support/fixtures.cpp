/*
 * Gives tests their fixture paths, whole-file byte reads and writes, and scoped folders. The
 * temporary folder classes differ only in the parent they hand to MadeFolder, which makes and
 * removes the folder itself.
 */
#include "tests/support/fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace km::test {

std::string FixturePath(const std::string& relative)
{
    // KM_FIXTURES, when set, replaces the folder compiled in.
    const char* root = std::getenv("KM_FIXTURES");
    return std::string(root != nullptr ? root : KM_SOURCE_FIXTURES) + "/" + relative;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) : folder_(parent, "kmtest") {}

ShortTempDir::ShortTempDir() : TempDir(MemoryFolder()) {}

CurrentFolderForTest::CurrentFolderForTest(const std::string& folder)
    : previous_(std::filesystem::current_path().string())
{
    std::filesystem::current_path(folder);
}

CurrentFolderForTest::~CurrentFolderForTest()
{
    std::error_code ignored;
    // The error_code overload keeps this destructor from throwing when the previous folder has
    // gone.
    std::filesystem::current_path(previous_, ignored);
}

} // namespace km::test
