#pragma once

// The lines of a page being published, kept as one text in which each line ends with a line feed,
// and the offset where each line ends. A results page has hundreds of thousands of lines: held as
// separate strings each would be an allocation of its own, to be made, walked and freed again.

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace km::publishing {

class PageLines {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const PageLines* lines, std::size_t i) : lines_(lines), i_(i) {}
        std::string_view operator*() const { return (*lines_)[i_]; }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++i_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

    private:
        const PageLines* lines_ = nullptr;
        std::size_t i_ = 0;
    };

    PageLines() = default;
    PageLines(const PageLines& other);
    PageLines(PageLines&& other) noexcept;
    PageLines& operator=(const PageLines& other);
    PageLines& operator=(PageLines&& other) noexcept;
    ~PageLines() = default;

    std::size_t records() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Line i (from 0), without its line feed.
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_.get() + start, ends_[i] - start - 1);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[ends_.size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, ends_.size()}; }
    // Every line, each followed by a line feed.
    std::string_view text() const { return std::string_view(text_.get(), size_); }

    void add(std::string_view line)
    {
        const std::size_t end = size_ + line.size() + 1;
        if (end > room_) {
            grow(end);
        }
        char* at = text_.get() + size_;
        if (!line.empty()) {
            std::memcpy(at, line.data(), line.size());
        }
        at[line.size()] = '\n';
        size_ = end;
        ends_.push_back(end);
    }
    // Puts the lines of `block` before line `at` (from 0; at records() or beyond they are appended).
    void insert(std::size_t at, const PageLines& block);
    // Takes line i (from 0) out; nothing when there is no such line.
    void remove(std::size_t i);
    void clear()
    {
        size_ = 0;
        ends_.clear();
    }
    // Room for `lines` more lines as long as the lines so far are on average, never less than doubling,
    // so that many small reservations cost no more than growing would.
    void reserve(std::size_t lines);

private:
    // Makes the text's room at least `bytes`, and at least twice what it was.
    void grow(std::size_t bytes);

    // The lines' bytes are the first size_ of the room_ bytes of text_, which is neither cleared nor
    // walked as it is made: adding a line copies its bytes in with one check of the room and none of a
    // string's, and the page's memory is first touched where its lines are written.
    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
    std::size_t room_ = 0;
    std::vector<std::size_t> ends_; // offset just past each line's line feed
};

} // namespace km::publishing
