#pragma once

// The lines of a page being published, kept as one text in which each line ends with a line feed,
// and the offset where each line ends. A results page has hundreds of thousands of lines: held as
// separate strings each would be an allocation of its own, to be made, walked and freed again.

#include <cstddef>
#include <iterator>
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

    std::size_t records() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Line i (from 0), without its line feed.
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_.data() + start, ends_[i] - start - 1);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[ends_.size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, ends_.size()}; }
    // Every line, each followed by a line feed.
    std::string_view text() const { return std::string_view(text_.data(), text_.size()); }

    void add(std::string_view line)
    {
        text_.insert(text_.end(), line.begin(), line.end());
        text_.push_back('\n');
        ends_.push_back(text_.size());
    }
    // Puts the lines of `block` before line `at` (from 0; at records() or beyond they are appended).
    void insert(std::size_t at, const PageLines& block);
    // Takes line i (from 0) out; nothing when there is no such line.
    void remove(std::size_t i);
    void clear()
    {
        text_.clear();
        ends_.clear();
    }
    // Room for `lines` more lines as long as the lines so far are on average, never less than doubling,
    // so that many small reservations cost no more than growing would.
    void reserve(std::size_t lines);

private:
    std::vector<char> text_;        // grown in place, a line's bytes copied in with no checks of a string's
    std::vector<std::size_t> ends_; // offset just past each line's line feed
};

} // namespace km::publishing
