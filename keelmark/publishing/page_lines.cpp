#include "keelmark/publishing/page_lines.h"

#include <algorithm>

namespace km::publishing {

void PageLines::insert(std::size_t at, const PageLines& block)
{
    if (at >= ends_.size()) {
        for (const std::string_view line : block) {
            add(line);
        }
        return;
    }
    const std::size_t offset = at == 0 ? 0 : ends_[at - 1];
    const std::size_t size = block.text_.size();
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(offset), block.text_.begin(), block.text_.end());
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
    text_.erase(text_.begin() + static_cast<std::ptrdiff_t>(start),
                text_.begin() + static_cast<std::ptrdiff_t>(start + size));
    ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t k = i; k < ends_.size(); ++k) {
        ends_[k] -= size;
    }
}

void PageLines::reserve(std::size_t lines)
{
    const std::size_t bytes = ends_.empty() ? 0 : lines * (text_.size() / ends_.size() + 1);
    if (ends_.capacity() < ends_.size() + lines) {
        ends_.reserve(std::max(ends_.size() + lines, 2 * ends_.capacity()));
    }
    if (text_.capacity() < text_.size() + bytes) {
        text_.reserve(std::max(text_.size() + bytes, 2 * text_.capacity()));
    }
}

} // namespace km::publishing
