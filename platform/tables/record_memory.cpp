#include "platform/tables/record_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

// Older system headers lack it; a kernel without it refuses the advice, and the pages then come
// as they are first touched.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform::tables {

namespace {

std::atomic<std::size_t> g_largeBytes{0};

// The size of a page: load blocks are given in whole ones.
constexpr std::size_t kPage = 4096;

std::size_t WholePages(std::size_t bytes)
{
    return (bytes + kPage - 1) / kPage * kPage;
}

// Maps `bytes` (whole pages) aligned to a large block, so that each whole large block of them can
// be a large page.
void* MapLargeBlocks(std::size_t bytes)
{
    const std::size_t span = bytes + kLargeRecordBlock;
    void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargeRecordBlock - 1) & ~(std::uintptr_t{kLargeRecordBlock} - 1);
    const std::size_t head = aligned - start;
    const std::size_t tail = span - head - bytes;
    if (head > 0) {
        ::munmap(mapped, head);
    }
    if (tail > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    }
    auto* block = reinterpret_cast<void*>(aligned);
    // Advice only: without large pages the block is ordinary memory.
    (void)::madvise(block, bytes, MADV_HUGEPAGE);
    g_largeBytes += bytes;
    return block;
}

void UnmapLargeBlocks(void* block, std::size_t bytes) noexcept
{
    ::munmap(block, bytes);
    g_largeBytes -= bytes;
}

} // namespace

void* AllocateRecordBlock(std::size_t bytes)
{
    if (bytes == kLargeRecordBlock) {
        return MapLargeBlocks(kLargeRecordBlock);
    }
    return ::operator new(bytes);
}

void FreeRecordBlock(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr) {
        return;
    }
    if (bytes == kLargeRecordBlock) {
        UnmapLargeBlocks(block, kLargeRecordBlock);
        return;
    }
    ::operator delete(block);
}

void* AllocateFillBuffer(std::size_t bytes, std::size_t& room)
{
    if (bytes < kLargeRecordBlock) {
        room = std::max<std::size_t>(bytes, 1);
        return ::operator new(room);
    }
    room = (bytes + kLargeRecordBlock - 1) / kLargeRecordBlock * kLargeRecordBlock;
    return MapLargeBlocks(room);
}

void FreeFillBuffer(void* buffer, std::size_t room) noexcept
{
    if (buffer == nullptr) {
        return;
    }
    if (room >= kLargeRecordBlock) {
        UnmapLargeBlocks(buffer, room);
        return;
    }
    ::operator delete(buffer);
}

void* AllocateLoadBlock(std::size_t bytes, std::size_t& room)
{
    room = WholePages(std::max<std::size_t>(bytes, 1));
    void* block = MapLargeBlocks(room);
    FaultInAtOnce(block, room);
    return block;
}

std::size_t ShrinkLoadBlock(void* block, std::size_t room, std::size_t keep) noexcept
{
    const std::size_t kept = std::min(room, WholePages(std::max<std::size_t>(keep, 1)));
    if (kept < room) {
        ::munmap(static_cast<char*>(block) + kept, room - kept);
        g_largeBytes -= room - kept;
    }
    return kept;
}

void FreeLoadBlock(void* block, std::size_t room) noexcept
{
    if (block != nullptr) {
        UnmapLargeBlocks(block, room);
    }
}

void FaultInAtOnce(void* from, std::size_t bytes) noexcept
{
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t first = (start + kPage - 1) & ~std::uintptr_t{kPage - 1};
    const std::uintptr_t end = (start + bytes) & ~std::uintptr_t{kPage - 1};
    if (end > first) {
        // Advice only: refused, the pages come one by one as they are first touched.
        (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
}

std::size_t LargeRecordBlockBytes() noexcept
{
    return g_largeBytes.load();
}

void KeepFreedMemoryForReuse() noexcept
{
    // The largest size the heap serves in place of a mapping of its own, and the free memory at the
    // heap's top that it keeps: both well above what a series of thousands of boats works with.
    constexpr int kMappedFrom = 32 << 20;
    constexpr int kKeptFree = 256 << 20;
    (void)::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    (void)::mallopt(M_TRIM_THRESHOLD, kKeptFree);
}

} // namespace platform::tables
