// The main of a fuzz target in the ordinary build: it feeds each file of the folders (or the files)
// named on its command line to the target's LLVMFuzzerTestOneInput, all in one process and a
// folder's files in name order, as libFuzzer replays the kept crash inputs before it fuzzes. A
// harness that finds a fault aborts, so the run fails on the input it names last; a name that is
// neither a file nor a folder fails the run too. The run has a runtime folder ($XDG_RUNTIME_DIR) of
// its own, as the fuzz scripts give a target and the test programs have: without one, Qt makes
// $TMPDIR/runtime-<user> and leaves it. Its home is its own too (run_home.h), as every test
// program's is: a replay neither reads nor writes the home of whoever runs it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/made_folder.h"
#include "tests/support/run_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The files a name stands for: itself, or a folder's files in name order.
std::vector<fs::path> InputsOf(const fs::path& name)
{
    if (!fs::is_directory(name)) {
        return {name};
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(name)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    const km::test::RunHome home;
    std::error_code ignored;
    const km::test::MadeFolder runtime(fs::temp_directory_path(ignored), "kmruntime");
    if (runtime.path().empty()) {
        std::fprintf(stderr, "cannot make a runtime folder in %s\n", fs::temp_directory_path(ignored).c_str());
        return 2;
    }
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& input : InputsOf(argv[i])) {
            std::ifstream in(input, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", input.c_str());
                return 2;
            }
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::printf("replaying %s (%zu bytes)\n", input.c_str(), bytes.size());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::printf("%d input(s) replayed\n", replayed);
    return 0;
}
