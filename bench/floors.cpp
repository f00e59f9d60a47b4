/*
 * Times the bare minimum of sorting, line reading and writing, so that benchmarks can divide their
 * own times by it. Each measurement repeats its work five times and returns one figure: sorting
 * takes the median, while reading and writing keep the fastest run. Sorting and reading count the
 * thread's processor time; writing uses the clock because it includes the wait for the sync.
 */
#include "bench/floors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/line_text.h"

namespace km::bench {

namespace {

// Keys in a random order, as points or totals arrive.
std::vector<double> Keys(std::size_t n, std::uint64_t seed)
{
    std::vector<double> keys(n);
    std::uint64_t x = seed;
    for (auto& k : keys) {
        // Unsigned overflow wraps modulo 2^64, so a seed yields the same keys on each call.
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 24 bits, giving multiples of 1/16 from 0 up to 1048575.9375.
        k = static_cast<double>(x >> 40) / 16.0;
    }
    return keys;
}

} // namespace

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle value: four values give index 2, the third smallest. An
    // empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

double SortFloorSeconds(const SeriesShape& shape)
{
    const auto n = static_cast<std::size_t>(shape.competitors);
    std::vector<std::vector<double>> races;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        // Sorting leaves the keys in order, so each run rebuilds them, outside the timed part.
        races.clear();
        // The inclusive bound adds one array for the series totals: 40 races make 41 sorts.
        for (int k = 0; k <= shape.races; ++k) {
            races.push_back(Keys(n, shape.seed + static_cast<std::uint64_t>(k)));
        }
        runs.push_back(CpuSeconds([&] {
            for (auto& keys : races) {
                std::sort(keys.begin(), keys.end());
            }
        }));
    }
    return Median(runs);
}

double LineReadSeconds(const std::string& file)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        best = std::min(best, CpuSeconds([&] {
                            platform::files::LineTextReader reader(0);
                            if (reader.open(file).failed()) {
                                return; // nothing to read: the floor is the open alone
                            }
                            std::string line;
                            while (reader.next(line)) {
                            }
                        }));
    }
    return best;
}

double WriteFloorSeconds(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string out = file + ".floor";
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        ::unlink(out.c_str());
        best = std::min(best, Seconds([&] {
                            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                            if (fd < 0) {
                                return;
                            }
                            std::size_t done = 0;
                            // A write may accept fewer bytes than asked, so the loop resumes at
                            // the first byte not yet written.
                            while (done < bytes.size()) {
                                const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                                if (n <= 0) {
                                    break;
                                }
                                done += static_cast<std::size_t>(n);
                            }
                            ::fsync(fd);
                            ::close(fd);
                        }));
    }
    ::unlink(out.c_str());
    return best;
}

} // namespace km::bench
