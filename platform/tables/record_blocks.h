#pragma once

// The storage of one table's records. Records are built in place in blocks of many rather than
// allocated one by one: adding an entry costs no allocation of its own (a load adds tens of
// thousands), and the records added one after another lie one after another in memory, in the
// order the table's steps walk them. A record keeps its address until it is released, as a record
// allocated on its own would; the place of a released record is used again first.
//
// Blocks grow from a few records to about 64 KiB, so that a table of a handful of entries holds
// little more than those entries; once a table holds a few megabytes, further blocks are large ones
// of 2 MiB (record_memory.h). A table wastes at most part of its last block. Clearing keeps the
// blocks for the next records (as a vector keeps its capacity).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/tables/record_memory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A place that holds no record is poisoned, so that the address sanitizer still reports a record
// read after its table removed or freed it, as it would for a record allocated on its own.
#define KM_RECORD_PLACE_FREE(place, size) ASAN_POISON_MEMORY_REGION(place, size)
#define KM_RECORD_PLACE_TAKEN(place, size) ASAN_UNPOISON_MEMORY_REGION(place, size)
#else
#define KM_RECORD_PLACE_FREE(place, size) ((void)(place), (void)(size))
#define KM_RECORD_PLACE_TAKEN(place, size) ((void)(place), (void)(size))
#endif

namespace platform::tables {

template <class R> class RecordBlocks {
public:
    RecordBlocks() = default;
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;
    RecordBlocks(RecordBlocks&& other) noexcept { swap(other); }
    RecordBlocks& operator=(RecordBlocks&& other) noexcept
    {
        RecordBlocks moved(std::move(other));
        swap(moved);
        return *this;
    }
    // Every record made must have been released (or cleared) before: the blocks only free memory.
    ~RecordBlocks()
    {
        for (const Block& block : blocks_) {
            KM_RECORD_PLACE_TAKEN(block.places, block.bytes);
            FreeRecordBlock(block.places, block.bytes);
        }
    }

    // A new record, a copy of `from`.
    R* make(const R& from)
    {
        Slot* slot = take();
        try {
            return ::new (static_cast<void*>(slot->bytes)) R(from);
        } catch (...) {
            giveBack(slot);
            throw;
        }
    }

    // Destroys a record made here; its place is used again by the next record made.
    void release(R* record) noexcept
    {
        record->~R();
        giveBack(reinterpret_cast<Slot*>(record));
    }

    // Destroys the records given (the live ones) and starts again at the first block.
    template <class Range> void clear(const Range& live) noexcept
    {
        for (R* record : live) {
            record->~R();
        }
        for (const Block& block : blocks_) {
            KM_RECORD_PLACE_FREE(block.places, block.bytes);
        }
        free_ = nullptr;
        block_ = 0;
        next_ = blocks_.empty() ? nullptr : blocks_.front().places;
        end_ = blocks_.empty() ? nullptr : next_ + blocks_.front().size;
    }

    // About `records` records are about to be made: when they come to many large blocks, the blocks
    // added from now on are large ones, instead of growing through small ones first (each of those
    // first touched page by page). Fewer records keep the small blocks: their last large block, part
    // used, would hold a large share of the table's memory.
    void expect(std::size_t records) noexcept { largeFirst_ = records * sizeof(Slot) >= kLargeFirstFrom; }

    void swap(RecordBlocks& other) noexcept
    {
        std::swap(blocks_, other.blocks_);
        std::swap(block_, other.block_);
        std::swap(next_, other.next_);
        std::swap(end_, other.end_);
        std::swap(free_, other.free_);
        std::swap(heldBytes_, other.heldBytes_);
        std::swap(largeFirst_, other.largeFirst_);
    }

private:
    // The place of one record, or of the link to the next free place while it holds none.
    struct alignas(std::max(alignof(R), alignof(void*))) Slot {
        std::byte bytes[std::max(sizeof(R), sizeof(void*))];
    };
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    struct Block {
        Slot* places = nullptr;
        std::size_t size = 0; // records
        std::size_t bytes = 0;
    };
    static constexpr std::size_t kFirstBlock = 4;
    static constexpr std::size_t kLargestSmallBlock = std::max<std::size_t>(kFirstBlock, (64 * 1024) / sizeof(Slot));
    // Large blocks once the blocks hold this much.
    static constexpr std::size_t kLargeBlocksFrom = std::size_t{4} << 20;
    // Large blocks from the first when a table is expected to take this much.
    static constexpr std::size_t kLargeFirstFrom = std::size_t{16} << 20;

    Slot* take()
    {
        if (free_ != nullptr) {
            Slot* slot = free_;
            KM_RECORD_PLACE_TAKEN(slot, sizeof(Slot));
            free_ = *std::launder(reinterpret_cast<Slot**>(slot->bytes));
            return slot;
        }
        if (next_ == end_) {
            nextBlock();
        }
        KM_RECORD_PLACE_TAKEN(next_, sizeof(Slot));
        return next_++;
    }
    void giveBack(Slot* slot) noexcept
    {
        ::new (static_cast<void*>(slot->bytes)) Slot*(free_);
        free_ = slot;
        KM_RECORD_PLACE_FREE(slot, sizeof(Slot));
    }
    // Moves on to the next block kept from before a clear, or adds one: twice the size of the last,
    // or a large one once the blocks hold a few megabytes.
    void nextBlock()
    {
        if (!blocks_.empty() && block_ + 1 < blocks_.size()) {
            ++block_;
        } else {
            Block block;
            if ((heldBytes_ >= kLargeBlocksFrom || largeFirst_) && sizeof(Slot) <= kLargeRecordBlock) {
                block.bytes = kLargeRecordBlock;
                block.size = kLargeRecordBlock / sizeof(Slot);
            } else {
                block.size = blocks_.empty() ? kFirstBlock : std::min(kLargestSmallBlock, 2 * blocks_.back().size);
                block.size = std::max(block.size, kFirstBlock);
                block.bytes = block.size * sizeof(Slot);
            }
            blocks_.reserve(blocks_.size() + 1);
            block.places = static_cast<Slot*>(AllocateRecordBlock(block.bytes));
            KM_RECORD_PLACE_FREE(block.places, block.bytes);
            blocks_.push_back(block);
            heldBytes_ += block.bytes;
            block_ = blocks_.size() - 1;
        }
        next_ = blocks_[block_].places;
        end_ = next_ + blocks_[block_].size;
    }

    std::vector<Block> blocks_;
    std::size_t block_ = 0; // the block records are being made in
    Slot* next_ = nullptr;  // its first place never used since the last clear
    Slot* end_ = nullptr;
    Slot* free_ = nullptr; // places released since, the last released first
    std::size_t heldBytes_ = 0;
    bool largeFirst_ = false; // large blocks whatever the blocks hold (expect)
};

} // namespace platform::tables
