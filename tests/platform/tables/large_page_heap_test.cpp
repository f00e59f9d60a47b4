#include "platform/tables/large_page_heap.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/tables/record_memory.h"

namespace {

// The flags the system gives the mapping that holds `address` ("rd wr mr ... hg"); empty when none
// holds it.
std::string MappingFlags(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.substr(8);
        }
    }
    return {};
}

// The working lists a scoring run makes after it reserved their room lie in room advised for large
// pages, from their first byte to their last, so that they are faulted in by large pages.
TEST(LargePageHeap, ListsMadeAfterAReservationLieInLargePageRoom)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer has its own heap";
#endif
    platform::tables::KeepFreedMemoryForReuse();
    constexpr std::size_t kList = std::size_t{3} << 20;
    platform::tables::ReserveHeapInLargePages(2 * kList + 4096); // the lists and the heap's headers
    auto first = std::make_unique<char[]>(kList);
    auto second = std::make_unique<char[]>(kList);
    for (const char* list : {first.get(), second.get()}) {
        for (const char* at : {list, list + kList / 2, list + kList - 1}) {
            EXPECT_NE(MappingFlags(at).find(" hg"), std::string::npos)
                << MappingFlags(at) << " at " << (at - first.get());
        }
    }
    // A second reservation, smaller or larger, leaves what the first laid out as it is.
    platform::tables::ReserveHeapInLargePages(kList);
    platform::tables::ReserveHeapInLargePages(4 * kList);
    EXPECT_NE(MappingFlags(first.get()).find(" hg"), std::string::npos);
}

} // namespace
