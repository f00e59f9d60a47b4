#pragma once

// The memory that tables keep their records in (see record_blocks.h). A block of 2 MiB is mapped
// on its own and given to the system's large pages where it has them: a table of tens of megabytes
// is then first touched a few large pages at a time instead of thousands of small ones, which is
// most of what loading a large series costs. Smaller blocks come from the ordinary heap.

#include <cstddef>

namespace platform::tables {

// The size of a large block.
inline constexpr std::size_t kLargeRecordBlock = std::size_t{2} << 20;

// Room for `bytes` (at most kLargeRecordBlock), aligned for any record; never null (throws
// std::bad_alloc).
void* AllocateRecordBlock(std::size_t bytes);
// Gives back a block of `bytes` that AllocateRecordBlock gave.
void FreeRecordBlock(void* block, std::size_t bytes) noexcept;
// The bytes of the large blocks held now, which the heap's own figures leave out.
std::size_t LargeRecordBlockBytes() noexcept;

// Room for at least `bytes` bytes that are filled once from start to end (a file read whole): from
// the heap when that is under a large block, otherwise mapped on its own in whole large blocks (large
// pages where the system has them), so that megabytes are first touched a few large pages at a time.
// `room` is set to the bytes given. Never null (throws std::bad_alloc).
void* AllocateFillBuffer(std::size_t bytes, std::size_t& room);
// Gives back what AllocateFillBuffer gave, with the room it set.
void FreeFillBuffer(void* buffer, std::size_t room) noexcept;

// Keeps the heap's freed memory in the process for the next allocations instead of handing it back
// to the system as soon as it is free, and serves lists of up to 32 MiB from the heap rather than
// from mappings of their own. A scoring run frees megabytes of working lists when it ends; given
// back, the next run faults them in again page by page, which costs more than the run's own work.
// Set once at start, for the whole process.
void KeepFreedMemoryForReuse() noexcept;

} // namespace platform::tables
