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
// The bytes of the large blocks and the load blocks held now, which the heap's own figures leave out.
std::size_t LargeRecordBlockBytes() noexcept;

// Room for `bytes` of records that a load is about to fill one after another: mapped on its own,
// aligned to large pages and given to them where the system has them, and faulted in at once
// rather than page by page (each fault costs far more than the bytes it brings where the system runs
// in a virtual machine). Where the system cannot fault a range in at once, the pages come as they are
// first touched. `room` is set to the bytes given (whole pages). Never null (throws std::bad_alloc).
void* AllocateLoadBlock(std::size_t bytes, std::size_t& room);
// Gives back the pages of a load block beyond its first `keep` bytes (what a load did not fill);
// returns the room it still has.
std::size_t ShrinkLoadBlock(void* block, std::size_t room, std::size_t keep) noexcept;
// Gives back a load block, with the room last set.
void FreeLoadBlock(void* block, std::size_t room) noexcept;
// Faults in at once the whole pages of `bytes` from `from` that a load is about to fill (a list of
// entries it took room for), where the system can; otherwise nothing changes.
void FaultInAtOnce(void* from, std::size_t bytes) noexcept;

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
