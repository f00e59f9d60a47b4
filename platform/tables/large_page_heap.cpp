#include "platform/tables/large_page_heap.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace platform::tables {

namespace {

// The size of a large page: room is advised in whole ones.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

} // namespace

void ReserveHeapInLargePages(std::size_t bytes) noexcept
{
    // The room before the first whole large page of the last reservation, kept out of use.
    static void* head = nullptr;
    // Taken from the heap and given back at once: the room stays the heap's, untouched, and the
    // whole large pages within it are advised, so that the allocations that take it later fault it
    // in by large pages.
    // Room for the bytes after the first whole large page within it, and for that page's offset.
    void* room = std::malloc(bytes + 2 * kLargePage);
    if (room == nullptr) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + bytes + 2 * kLargePage) & ~(kLargePage - 1);
    if (end > aligned) {
        (void)::madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
    }
    // The room before the first large page would be taken first, and faulted in page by page: up
    // to a large page of it is kept in use, untouched (it costs no memory), until the next
    // reservation. The heap splits the room where it shrinks it: the rest begins at the large page.
    constexpr std::uintptr_t kHeader = 2 * sizeof(std::size_t);
    void* kept = nullptr;
    if (aligned - start > 2 * kHeader) {
        kept = std::realloc(room, aligned - start - kHeader);
    }
    if (kept == nullptr) {
        std::free(room);
    }
    std::free(head);
    head = kept;
}

} // namespace platform::tables
