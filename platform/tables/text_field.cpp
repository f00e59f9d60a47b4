/*
 * Writes the texts of table fields, compares them and joins them. assign cuts and trims a text,
 * then the tag bit already in the field decides whether its bytes go into the record or, through
 * storeOutOfLine, into a heap block. The storage must therefore carry its tag before the first
 * assign. Copying a wide field's text also goes through storeOutOfLine, while a move hands over
 * the block itself.
 */
#include "platform/tables/text_field.h"

#include <new>

namespace platform::tables {

namespace {
std::string_view Clipped(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}
} // namespace

void TextField::assign(std::string_view text, std::size_t width)
{
    // Cutting comes before trimming, so spaces exposed by the cut go too: "AB  CD" at width 4
    // becomes "AB".
    if (text.size() > width) {
        text = text.substr(0, width);
    }
    text = Clipped(text);
    if (outOfLine()) {
        storeOutOfLine(text);
        return;
    }
    // The text may be this field's own: move the bytes before the length changes.
    unsigned char* at = bytes();
    if (!text.empty()) { // an empty text may have no bytes at all
        std::memmove(at + 1, text.data(), text.size());
    }
    at[1 + text.size()] = 0;
    // Doubling keeps the tag bit clear: a length of 8 is stored as 16.
    at[0] = static_cast<unsigned char>(text.size() << 1);
}

void TextField::storeOutOfLine(std::string_view text)
{
    Block* block = blockOf();
    if (text.empty()) {
        if (block != nullptr) {
            block->size = 0;
            block->chars()[0] = 0;
        }
        return;
    }
    if (block == nullptr || block->room < text.size()) {
        // The text may lie in the old block: copy it before freeing that.
        auto* grown = ::new (::operator new(sizeof(Block) + text.size() + 1)) Block{};
        // The room leaves out the terminating zero, for which the allocation adds one byte.
        grown->room = static_cast<std::uint32_t>(text.size());
        std::memcpy(grown->chars(), text.data(), text.size());
        ::operator delete(block);
        block = grown;
        setBlock(block);
    } else {
        std::memmove(block->chars(), text.data(), text.size());
    }
    block->size = static_cast<std::uint32_t>(text.size());
    block->chars()[text.size()] = 0;
}

void TextField::copyOutOfLine(const TextField& other)
{
    storeOutOfLine(other.view());
}

void TextField::takeOutOfLine(TextField& other) noexcept
{
    // Freeing first requires that other is a different field, which the move assignment checks.
    freeOutOfLine();
    std::memcpy(bytes(), other.bytes(), sizeof(std::uintptr_t));
    other.setBlock(nullptr);
}

void TextField::freeOutOfLine() noexcept
{
    ::operator delete(blockOf());
    setBlock(nullptr);
}

bool operator==(const TextField& a, std::string_view b)
{
    // Only b needs trimming; a was trimmed when assigned.
    return a.view() == Clipped(b);
}

std::strong_ordering operator<=>(const TextField& a, std::string_view b)
{
    return a.view().compare(Clipped(b)) <=> 0;
}

std::string operator+(const TextField& a, std::string_view b)
{
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a.view());
    out.append(b);
    return out;
}

std::string operator+(std::string_view a, const TextField& b)
{
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b.view());
    return out;
}

std::string operator+(const TextField& a, const TextField& b)
{
    // Passing b as a view selects the string_view overload; b itself would call this operator
    // again.
    return a + b.view();
}

} // namespace platform::tables
