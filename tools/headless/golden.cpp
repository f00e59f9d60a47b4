/*
 * Checks bytes a run made against a golden file on disk, writing that file first when the
 * environment asks for it. CompareWithGolden refuses, writes, reads and compares in that order,
 * and a step that fails ends the run with its own outcome. An update still reads the file back, so
 * it gives Same only when the disk returns the very bytes.
 */
#include "tools/headless/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace km::test {
namespace {

constexpr const char* kUpdateHint =
    "(KM_UPDATE_GOLDEN=1 writes the golden file anew, after you have reviewed the change)";

bool UpdateRequested()
{
    const char* update = std::getenv("KM_UPDATE_GOLDEN");
    // getenv gives null for an unset variable, from which no string_view may be built. Any value
    // but exactly "1", such as "true", leaves updating off.
    return update != nullptr && std::string_view(update) == "1";
}

bool WriteGolden(const std::string& path, const std::string& bytes)
{
    std::error_code ignored; // a folder that cannot be made shows as the file not being written
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Buffered bytes may reach the disk only here, so the stream's state is tested after the
    // close, not before.
    out.close();
    return static_cast<bool>(out);
}

bool ReadGolden(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

// The first line (numbered from 1) on which the two texts differ, with both versions of it.
std::string FirstDifference(const std::string& golden, const std::string& made, const std::string& path)
{
    std::istringstream a(golden);
    std::istringstream b(made);
    std::string la;
    std::string lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) {
            // Only the very end differs: a line end that one of them lacks.
            return "the last line's end differs from " + path + "\n" + kUpdateHint;
        }
        // Golden "a\nb\n" against made "a\n" stops at n = 2, with "b" against "(no line)".
        if (!moreA || !moreB || la != lb) {
            return "line " + std::to_string(n) + " differs from " + path + "\n  golden: " + (moreA ? la : "(no line)") +
                   "\n  made:   " + (moreB ? lb : "(no line)") + "\n" + kUpdateHint;
        }
    }
}

} // namespace

GoldenCompare CompareWithGolden(const std::string& bytes, const std::string& path, SeriesFileCheck isSeries)
{
    using Outcome = GoldenCompare::Outcome;
    // This must come before WriteGolden, which empties the file as it opens it.
    if (UpdateRequested() && isSeries != nullptr && isSeries(path)) {
        return {Outcome::Unwritable, "cannot write the golden file " + path +
                                         ": it is a series file, and a golden file is never written over a series"};
    }
    if (UpdateRequested() && !WriteGolden(path, bytes)) {
        return {Outcome::Unwritable, "cannot write the golden file " + path};
    }
    std::string golden;
    if (!ReadGolden(path, golden)) {
        return {Outcome::Unreadable, "cannot read the golden file " + path + "\n" + kUpdateHint};
    }
    if (golden == bytes) {
        return {};
    }
    return {Outcome::Differs, FirstDifference(golden, bytes, path)};
}

} // namespace km::test
