#pragma once

// The table model of the program: a table is an ordered list of records of one layout plus one
// current record, `rec`, that belongs to the table and is shared by all code. `COMQ.rec.SAILNO` is the
// sail number in the competitor table's current record.
//
//   records()            number of entries
//   get(n)               copies entry n (1-based) into rec; n outside 1..records() is not found
//                        and leaves rec unchanged
//   get(key)             copies the first entry whose key fields equal those of rec into rec;
//                        none is not found and rec is unchanged
//   find(key, record)    position of the first entry whose key fields equal those of record;
//                        0 when none
//   put()                writes rec back over the entry last read (not found when there is none)
//   add()                appends rec as the new last entry
//   add(key)             inserts rec before the first entry whose key is greater
//   addAt(n)             inserts rec as entry n (n past the end appends)
//   addToFill(from)      appends a copy of `from` and gives the new entry to be filled in place
//   remove()             deletes the entry last read (not found when there is none)
//   free()               removes every entry; rec is kept
//   clearRecord()        blank texts, zero numbers in rec
//   clear()              free() and clearRecord(): the table as it was at start-up
//   sort(key)            reorders the entries by up to 16 key fields, each ascending or descending;
//                        texts compare byte by byte (case-sensitive) after clipping, numbers by value;
//                        entries with equal keys keep their order
//   pointer()            position of the entry last read or added; 0 when none
//   at(n)                entry n read-only, without touching rec
//   change(n, f)         calls f(entry) on entry n in place, as get(n), changing rec and put()
//                        would, but without copying the record in and out; rec and pointer() are
//                        left as they were; n outside 1..records() is not found and f is not called
//   inOrderOf(key)       true when the entries are known to be in order of key
//   expect(n)            about n entries are about to be added (a load): room for them and for the
//                        list of entries is taken once and faulted in at once
//   fitMemory()          gives back the room that a load took beyond its entries (after a load)
//   generation()         changes whenever the entries change (put, add, remove, free, sort, copy),
//                        so that a caller can keep what it worked out from them until then
//   placesGeneration()   changes whenever entries are added, removed or moved (not on put or
//                        change), so that a caller can keep positions of entries until then
//
// A key is a list of fields of the record: `Asc<&ComRecord::HANDLE>`, or
// `Key<ResRecord>{Asc<&ResRecord::COMHANDLE>, Asc<&ResRecord::RACHANDLE>}`; `Desc<...>` sorts that
// field downwards. The table knows the key its entries are in order of (the order it was built with,
// or the last sort, as long as no operation broke it) and then finds entries and insertion points by
// binary search; otherwise it looks through the entries in order. Either way the result is the same.
//
// "None" is said one way only: a position is 1..records() and 0 when there is none, and get, put,
// change and remove answer a `Found`, which is true or false and never a number, so that neither
// can be taken for the other.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/tables/field.h"
#include "platform/tables/record_blocks.h"

namespace platform::tables {

// Whether a get, put, change or remove found its entry. It reads as a truth value only (`if`, `!`,
// `&&`) and compares with no number, so it cannot be mistaken for a position.
class Found {
public:
    constexpr explicit Found(bool found) noexcept : found_(found) {}
    constexpr explicit operator bool() const noexcept { return found_; }

private:
    bool found_;
};

// A number never given out before in this process: the generation of a table's entries.
unsigned long long NextGeneration();
// Reports a position outside 1..records on standard error and aborts: reached only from a checked
// build (KM_CHECKED), where reading past the entries must stop the program at the faulty call.
[[noreturn]] void PositionOutOfRange(long n, long records);

// One field of a key and its direction.
template <class R> struct KeyPart {
    int (*compare)(const R&, const R&) = nullptr;
    bool descending = false;

    friend bool operator==(const KeyPart&, const KeyPart&) = default;
};

template <auto Member> inline constexpr KeyPart<MemberClass<Member>> Asc{&CompareMember<Member>, false};
template <auto Member> inline constexpr KeyPart<MemberClass<Member>> Desc{&CompareMember<Member>, true};

// Up to 16 key fields; further fields are ignored.
template <class R> class Key {
public:
    static constexpr int kMaxParts = 16;

    Key() = default;
    Key(KeyPart<R> part) { add(part); }
    Key(std::initializer_list<KeyPart<R>> parts)
    {
        for (const auto& p : parts) {
            add(p);
        }
    }

    void add(KeyPart<R> part)
    {
        if (count_ < kMaxParts && part.compare != nullptr) {
            parts_[static_cast<std::size_t>(count_++)] = part;
        }
    }
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const KeyPart<R>& part(int i) const { return parts_[static_cast<std::size_t>(i)]; }

    // Compares the first `n` key fields (all by default) of two records, directions applied.
    int compare(const R& a, const R& b, int n = kMaxParts) const
    {
        const int last = std::min(n, count_);
        for (int i = 0; i < last; ++i) {
            const auto& p = parts_[static_cast<std::size_t>(i)];
            int c = p.compare(a, b);
            if (c != 0) {
                return p.descending ? -c : c;
            }
        }
        return 0;
    }
    // True when the fields (not the directions) of `other` are the first fields of this key.
    bool startsWithFieldsOf(const Key& other) const
    {
        if (other.count_ > count_) {
            return false;
        }
        for (int i = 0; i < other.count_; ++i) {
            if (part(i).compare != other.part(i).compare) {
                return false;
            }
        }
        return true;
    }
    // True when `other` is the start of this key, directions included.
    bool startsWith(const Key& other) const
    {
        if (other.count_ > count_) {
            return false;
        }
        for (int i = 0; i < other.count_; ++i) {
            if (!(part(i) == other.part(i))) {
                return false;
            }
        }
        return true;
    }

private:
    std::array<KeyPart<R>, kMaxParts> parts_{};
    int count_ = 0;
};

template <class R> class Table {
public:
    // The current record.
    R rec{};

    // `order` is the key the entries are kept in at rest (none for a table in entry order).
    explicit Table(Key<R> order = {}) : restOrder_(order), order_(order) {}
    Table(const Table& other) { *this = other; }
    Table& operator=(const Table& other)
    {
        if (this != &other) {
            rec = other.rec;
            dropEntries();
            entries_.reserve(other.entries_.size());
            for (const R* e : other.entries_) {
                entries_.push_back(records_.make(*e));
            }
            restOrder_ = other.restOrder_;
            order_ = other.order_;
            pointer_ = other.pointer_;
            placesGeneration_ = generation_ = NextGeneration();
        }
        return *this;
    }
    // A move leaves both tables with a new generation: the entries of each have changed.
    Table(Table&& other) noexcept
        : rec(std::move(other.rec)), entries_(std::move(other.entries_)), records_(std::move(other.records_)),
          restOrder_(other.restOrder_), order_(other.order_), pointer_(other.pointer_)
    {
        other.entries_.clear();
        other.forgetEntries();
    }
    Table& operator=(Table&& other) noexcept
    {
        if (this != &other) {
            rec = std::move(other.rec);
            dropEntries();
            entries_ = std::move(other.entries_);
            records_ = std::move(other.records_);
            other.entries_.clear();
            restOrder_ = other.restOrder_;
            order_ = other.order_;
            pointer_ = other.pointer_;
            placesGeneration_ = generation_ = NextGeneration();
            other.forgetEntries();
        }
        return *this;
    }
    ~Table() { dropEntries(); }

    long records() const { return static_cast<long>(entries_.size()); }
    // Position of the entry last read, put or added; 0 when there is none.
    long pointer() const { return pointer_; }
    // A number that changes whenever the entries change.
    unsigned long long generation() const { return generation_; }
    // A number that changes whenever entries are added, removed or moved, but not when one is
    // changed where it lies (put, change): while it stays, every position holds the same record.
    unsigned long long placesGeneration() const { return placesGeneration_; }

    // Entry n (1..records()) without touching the current record.
    const R& at(long n) const
    {
#ifdef KM_CHECKED
        if (n < 1 || n > records()) {
            PositionOutOfRange(n, records());
        }
#else
        assert(n >= 1 && n <= records());
#endif
        return *entries_[static_cast<std::size_t>(n - 1)];
    }

    Found get(long n)
    {
        if (n < 1 || n > records()) {
            return Found(false);
        }
        rec = *entries_[static_cast<std::size_t>(n - 1)];
        pointer_ = n;
        return Found(true);
    }

    Found get(const Key<R>& key)
    {
        return get(find(key, rec));
    }

    // True when the entries are known to be in order of `key` (the order they were built or last
    // sorted in starts with it, directions included). False says nothing: they may be in order anyway.
    bool inOrderOf(const Key<R>& key) const
    {
        return !order_.empty() && order_.startsWith(key);
    }

    // Position of the first entry whose key fields equal those of `record`; 0 when none.
    long find(const Key<R>& key, const R& record) const
    {
        if (key.empty()) {
            return entries_.empty() ? 0 : 1;
        }
        if (!order_.empty() && order_.startsWithFieldsOf(key)) {
            const int n = key.size();
            auto it = std::lower_bound(entries_.begin(), entries_.end(), record,
                                       [&](const R* e, const R& r) { return order_.compare(*e, r, n) < 0; });
            if (it != entries_.end() && key.compare(**it, record) == 0) {
                return static_cast<long>(it - entries_.begin()) + 1;
            }
            return 0;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (key.compare(*entries_[i], record) == 0) {
                return static_cast<long>(i) + 1;
            }
        }
        return 0;
    }

    Found put()
    {
        if (pointer_ < 1 || pointer_ > records()) {
            return Found(false);
        }
        *entries_[static_cast<std::size_t>(pointer_ - 1)] = rec;
        generation_ = NextGeneration();
        keepOrderAround(pointer_ - 1);
        return Found(true);
    }

    // Changes entry n in place: `change(entry)` is called once with the entry, then the entries get a
    // new generation and the known order is checked, as put() does. Neither rec nor the position of
    // the entry last read moves, so a later put() still writes rec over that entry.
    template <class F> Found change(long n, F&& change)
    {
        if (n < 1 || n > records()) {
            return Found(false);
        }
        change(*entries_[static_cast<std::size_t>(n - 1)]);
        generation_ = NextGeneration();
        keepOrderAround(n - 1);
        return Found(true);
    }

    void add()
    {
        insertAt(entries_.size());
    }

    // Appends a copy of `from` as the new last entry, as add() would rec, and gives that entry to be
    // filled in place: a reader that builds thousands of entries field by field so writes each field
    // once, where it stays, instead of into rec and then copying rec. Until the caller has filled it
    // nothing else may read the entry, and its key fields must stay as `from` has them (the known
    // order was checked with those). rec is left as it was.
    R& addToFill(const R& from)
    {
        insertCopyAt(entries_.size(), from);
        return *entries_.back();
    }

    void add(const Key<R>& key)
    {
        std::size_t at = entries_.size();
        if (!order_.empty() && order_.startsWith(key)) {
            auto it = std::upper_bound(entries_.begin(), entries_.end(), rec,
                                       [&](const R& r, const R* e) { return order_.compare(r, *e, key.size()) < 0; });
            at = static_cast<std::size_t>(it - entries_.begin());
        } else {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (key.compare(*entries_[i], rec) > 0) {
                    at = i;
                    break;
                }
            }
        }
        insertAt(at);
    }

    void addAt(long n)
    {
        if (n < 1) {
            n = 1;
        }
        insertAt(std::min(static_cast<std::size_t>(n - 1), entries_.size()));
    }

    Found remove()
    {
        if (pointer_ < 1 || pointer_ > records()) {
            return Found(false);
        }
        const auto at = entries_.begin() + (pointer_ - 1);
        R* removed = *at;
        entries_.erase(at);
        records_.release(removed);
        placesGeneration_ = generation_ = NextGeneration();
        pointer_ = 0;
        return Found(true);
    }

    void free()
    {
        dropEntries();
        pointer_ = 0;
        order_ = restOrder_;
        placesGeneration_ = generation_ = NextGeneration();
    }
    void clearRecord()
    {
        rec = R{};
    }
    void clear()
    {
        free();
        clearRecord();
    }

    // The list of entries grows by doubling while a load adds them one by one, and would keep up to
    // half again their room; the records' block taken for the load keeps only the pages it filled.
    // The entries themselves do not change.
    void fitMemory()
    {
        // A list that was given about the right room keeps it: copying it would touch it all again.
        if (entries_.capacity() - entries_.size() > entries_.size() / 4) {
            entries_.shrink_to_fit();
        }
        records_.fit();
    }

    // A load knows about how many entries a file holds before it reads them: the list takes its room
    // once rather than growing by doubling (each time copied into memory touched for the first time),
    // and the records one block for them; both are faulted in at once instead of page by page.
    void expect(std::size_t entries)
    {
        const std::size_t before = entries_.capacity();
        entries_.reserve(entries_.size() + entries);
        if (entries_.capacity() != before) {
            FaultInAtOnce(entries_.data() + entries_.size(), (entries_.capacity() - entries_.size()) * sizeof(R*));
        }
        records_.expect(entries);
    }

    void sort(const Key<R>& key)
    {
        // Entries are often in order already (a series is kept and saved in key order): one look
        // along them costs far less than sorting them again, which would leave them as they are.
        const auto before = [&](const R* a, const R* b) { return key.compare(*a, *b) < 0; };
        if (!std::is_sorted(entries_.begin(), entries_.end(), before)) {
            std::stable_sort(entries_.begin(), entries_.end(), before);
        }
        order_ = key;
        pointer_ = 0;
        placesGeneration_ = generation_ = NextGeneration();
    }

private:
    // What a moved-from table holds: no entries, nothing last read.
    void forgetEntries() noexcept
    {
        pointer_ = 0;
        order_ = restOrder_;
        placesGeneration_ = generation_ = NextGeneration();
    }
    void insertAt(std::size_t i)
    {
        insertCopyAt(i, rec);
    }
    void insertCopyAt(std::size_t i, const R& from)
    {
        R* added = records_.make(from);
        try {
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), added);
        } catch (...) {
            records_.release(added);
            throw;
        }
        pointer_ = static_cast<long>(i) + 1;
        placesGeneration_ = generation_ = NextGeneration();
        keepOrderAround(static_cast<long>(i));
    }
    // Destroys every entry; the storage stays for the entries to come.
    void dropEntries() noexcept
    {
        records_.clear(entries_);
        entries_.clear();
    }
    // Forgets the known order when the entry at index i no longer fits between its neighbours.
    void keepOrderAround(long i)
    {
        if (order_.empty()) {
            return;
        }
        const auto k = static_cast<std::size_t>(i);
        if ((k > 0 && order_.compare(*entries_[k - 1], *entries_[k]) > 0) ||
            (k + 1 < entries_.size() && order_.compare(*entries_[k], *entries_[k + 1]) > 0)) {
            order_ = Key<R>{};
        }
    }

    std::vector<R*> entries_; // in entry order, each made by records_
    RecordBlocks<R> records_;
    Key<R> restOrder_;
    Key<R> order_; // the key the entries are known to be in order of; empty when unknown
    long pointer_ = 0;
    unsigned long long generation_ = NextGeneration();
    unsigned long long placesGeneration_ = generation_;
};

} // namespace platform::tables
