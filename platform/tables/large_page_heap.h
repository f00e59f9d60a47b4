#pragma once

// Heap room laid out for large pages. Where the heap keeps freed memory for the next allocations
// (KeepFreedMemoryForReuse, record_memory.h), room reserved here once is what later working lists
// of megabytes are made in: first touched a few large pages at a time instead of thousands of small
// pages, each of which the system faults in and zeroes on its own.

#include <cstddef>

namespace platform::tables {

// Lays at least `bytes` of the heap's free room out for large pages. Where the heap maps such room
// on its own or hands freed room back, nothing stays and nothing changes. Costs no memory until
// the room is used, but for up to a large page of it kept untouched until the next reservation.
void ReserveHeapInLargePages(std::size_t bytes) noexcept;

} // namespace platform::tables
