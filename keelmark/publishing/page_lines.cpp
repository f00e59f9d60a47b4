/*
 * Copies, moves and edits a page held as one block of bytes plus a list of line ends. Each change
 * must keep the two in step: the last entry of ends_ equals size_, and bytes between size_ and
 * room_ hold nothing of use. Growing replaces the block, so a view of a line taken earlier does
 * not outlive it.
 */
#include "keelmark/publishing/page_lines.h"

#include <algorithm>
#include <utility>

namespace km::publishing {

// The copy gets just the room its text needs; an empty page allocates no text, and its first add()
// grows it.
PageLines::PageLines(const PageLines& other) : size_(other.size_), room_(other.size_), ends_(other.ends_)
{
    if (size_ != 0) {
        text_ = std::make_unique_for_overwrite<char[]>(size_);
        std::memcpy(text_.get(), other.text_.get(), size_);
    }
}

// Size and room go to 0 with the text, so the emptied page can be filled again: the next add()
// finds no room and allocates.
PageLines::PageLines(PageLines&& other) noexcept
    : text_(std::move(other.text_)), size_(std::exchange(other.size_, 0)), room_(std::exchange(other.room_, 0)),
      ends_(std::move(other.ends_))
{
    other.ends_.clear();
}

PageLines& PageLines::operator=(const PageLines& other)
{
    // The copy is made in full before anything here is replaced, so a failed allocation leaves
    // this page as it was.
    if (this != &other) {
        *this = PageLines(other);
    }
    return *this;
}

PageLines& PageLines::operator=(PageLines&& other) noexcept
{
    if (this != &other) {
        text_ = std::move(other.text_);
        size_ = std::exchange(other.size_, 0);
        room_ = std::exchange(other.room_, 0);
        ends_ = std::move(other.ends_);
        other.ends_.clear();
    }
    return *this;
}

void PageLines::insert(std::size_t at, const PageLines& block)
{
    if (at >= ends_.size()) {
        for (const std::string_view line : block) {
            add(line);
        }
        return;
    }
    const std::size_t offset = at == 0 ? 0 : ends_[at - 1];
    const std::size_t size = block.size_;
    if (size_ + size > room_) {
        grow(size_ + size);
    }
    std::memmove(text_.get() + offset + size, text_.get() + offset, size_ - offset);
    if (size != 0) {
        std::memcpy(text_.get() + offset, block.text_.get(), size);
    }
    size_ += size;
    for (std::size_t i = at; i < ends_.size(); ++i) {
        ends_[i] += size;
    }
    std::vector<std::size_t> inserted;
    inserted.reserve(block.ends_.size());
    for (const std::size_t end : block.ends_) {
        inserted.push_back(offset + end);
    }
    ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
}

void PageLines::remove(std::size_t i)
{
    if (i >= ends_.size()) {
        return;
    }
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    const std::size_t size = ends_[i] - start;
    std::memmove(text_.get() + start, text_.get() + start + size, size_ - start - size);
    size_ -= size;
    ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t k = i; k < ends_.size(); ++k) {
        ends_[k] -= size;
    }
}

void PageLines::reserve(std::size_t lines)
{
    // The average is rounded up: 10 lines in 250 bytes count as 26 each, so 100 more ask for 2600.
    // An empty page has no average and reserves only line ends.
    const std::size_t bytes = ends_.empty() ? 0 : lines * (size_ / ends_.size() + 1);
    if (ends_.capacity() < ends_.size() + lines) {
        ends_.reserve(std::max(ends_.size() + lines, 2 * ends_.capacity()));
    }
    if (room_ < size_ + bytes) {
        grow(size_ + bytes);
    }
}

void PageLines::grow(std::size_t bytes)
{
    constexpr std::size_t kFirstRoom = 4096;
    // From 4096 bytes, a need of 4100 gives 8192 and a need of 10000 gives 10000.
    const std::size_t room = std::max({bytes, 2 * room_, kFirstRoom});
    std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(room);
    if (size_ != 0) {
        std::memcpy(text.get(), text_.get(), size_);
    }
    text_ = std::move(text);
    room_ = room;
}

} // namespace km::publishing
