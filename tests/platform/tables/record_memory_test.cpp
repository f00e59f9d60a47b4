#include "platform/tables/record_memory.h"

#include <malloc.h>

#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Working lists of a few megabytes, freed at the end of a scoring run, stay with the process for the
// next run: they are served from the heap, not from mappings of their own, and are not handed back
// to the system when they are freed.
TEST(RecordMemory, FreedWorkingListsStayForTheNextRun)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer has its own heap, which the C library's figures do not describe";
#endif
    platform::tables::KeepFreedMemoryForReuse();
    constexpr std::size_t kList = std::size_t{4} << 20;

    const std::size_t mappedBefore = mallinfo2().hblkhd;
    auto list = std::make_unique<char[]>(kList);
    list[0] = 1;
    list[kList - 1] = 1;
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);

    const std::size_t freeBefore = mallinfo2().fordblks;
    list.reset();
    EXPECT_GE(mallinfo2().fordblks, freeBefore + kList);
}

} // namespace
