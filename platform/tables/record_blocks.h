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
//
// A load that knows about how many records it will make (expect) takes one block for all of them,
// faulted in at once rather than page by page as the records first touch it, and gives back what it
// did not fill when it ends (fit).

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
            if (block.forLoad) {
                FreeLoadBlock(block.places, block.bytes);
            } else {
                FreeRecordBlock(block.places, block.bytes);
            }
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

    // About `records` records are about to be made (a load): the next block added takes room for
    // those that the blocks kept do not, in one block faulted in at once, instead of growing through
    // small blocks first (each of them first touched page by page). A few records are left to the
    // small blocks.
    void expect(std::size_t records) noexcept
    {
        std::size_t room = static_cast<std::size_t>(end_ - next_);
        for (std::size_t b = block_ + 1; b < blocks_.size(); ++b) {
            room += blocks_[b].size;
        }
        expected_ = records > room && (records - room) * sizeof(Slot) >= kLoadBlockFrom ? records - room : 0;
    }

    // Gives back the room of the block being filled that a load did not come to, when that is a block
    // taken for it (expect).
    void fit() noexcept
    {
        expected_ = 0;
        if (blocks_.empty() || !blocks_[block_].forLoad) {
            return;
        }
        Block& block = blocks_[block_];
        const std::size_t used = static_cast<std::size_t>(next_ - block.places);
        KM_RECORD_PLACE_TAKEN(block.places + used, block.bytes - used * sizeof(Slot));
        const std::size_t kept = ShrinkLoadBlock(block.places, block.bytes, used * sizeof(Slot));
        KM_RECORD_PLACE_FREE(block.places + used, kept - used * sizeof(Slot));
        heldBytes_ -= block.bytes - kept;
        block.bytes = kept;
        block.size = kept / sizeof(Slot);
        end_ = block.places + block.size;
    }

    void swap(RecordBlocks& other) noexcept
    {
        std::swap(blocks_, other.blocks_);
        std::swap(block_, other.block_);
        std::swap(next_, other.next_);
        std::swap(end_, other.end_);
        std::swap(free_, other.free_);
        std::swap(heldBytes_, other.heldBytes_);
        std::swap(expected_, other.expected_);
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
        bool forLoad = false; // a load block (record_memory.h)
    };
    static constexpr std::size_t kFirstBlock = 4;
    static constexpr std::size_t kLargestSmallBlock = std::max<std::size_t>(kFirstBlock, (64 * 1024) / sizeof(Slot));
    // Large blocks once the blocks hold this much.
    static constexpr std::size_t kLargeBlocksFrom = std::size_t{4} << 20;
    // A load expected to make this much more than the blocks kept hold takes a block for it.
    static constexpr std::size_t kLoadBlockFrom = std::size_t{128} << 10;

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
    // Moves on to the next block kept from before a clear, or adds one: one for the records a load
    // expects, twice the size of the last, or a large one once the blocks hold a few megabytes.
    void nextBlock()
    {
        if (!blocks_.empty() && block_ + 1 < blocks_.size()) {
            ++block_;
        } else {
            blocks_.reserve(blocks_.size() + 1);
            Block block;
            if (expected_ > 0) {
                block.forLoad = true;
                block.places = static_cast<Slot*>(AllocateLoadBlock(expected_ * sizeof(Slot), block.bytes));
                block.size = block.bytes / sizeof(Slot);
                expected_ = 0;
            } else if (heldBytes_ >= kLargeBlocksFrom && sizeof(Slot) <= kLargeRecordBlock) {
                block.bytes = kLargeRecordBlock;
                block.size = kLargeRecordBlock / sizeof(Slot);
            } else {
                block.size = blocks_.empty() ? kFirstBlock : std::min(kLargestSmallBlock, 2 * blocks_.back().size);
                block.size = std::max(block.size, kFirstBlock);
                block.bytes = block.size * sizeof(Slot);
            }
            if (!block.forLoad) {
                block.places = static_cast<Slot*>(AllocateRecordBlock(block.bytes));
            }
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
    std::size_t expected_ = 0; // records the next block added takes room for (expect)
};

} // namespace platform::tables
