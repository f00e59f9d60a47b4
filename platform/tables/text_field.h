#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::tables {

// Texts of up to this many bytes are held in the record itself; wider ones out of line.
inline constexpr std::size_t kInlineTextWidth = 10;

// A fixed-width text field of a table record. The program's texts are blank-padded to their width;
// here they are held without padding: assigning cuts the text at the width (a byte count, the texts
// are Windows-1252) and drops the trailing spaces, so two fields compare equal exactly when their
// clipped texts do. Reads as a `std::string_view` (valid until the field changes) or, copied, as a
// `std::string`.
//
// A record holds many text fields, most of them short or empty, and a table tens of thousands of
// records: the storage is kept small and flat rather than a std::string each (32 bytes, a heap
// block for longer texts, a constructor to run for every record built or copied).
//   - A narrow text (width up to kInlineTextWidth) lies in the record: one byte holding twice its
//     length, its bytes and a terminating zero. Copying it copies those bytes; nothing is allocated.
//   - A wider text is one word: empty, or the address of a heap block holding the text (the block
//     is kept and reused while the text changes within its room), with its lowest bit set.
// The lowest bit of the first byte tells the two apart, so the reading side below needs no width.
class TextField {
public:
    std::string_view view() const
    {
        if (outOfLine()) {
            const Block* block = blockOf();
            return block == nullptr ? std::string_view() : std::string_view(block->chars(), block->size);
        }
        return std::string_view(reinterpret_cast<const char*>(bytes() + 1), bytes()[0] >> 1);
    }
    std::string str() const { return std::string(view()); }
    const char* c_str() const
    {
        if (outOfLine()) {
            const Block* block = blockOf();
            return block == nullptr ? "" : block->chars();
        }
        return reinterpret_cast<const char*>(bytes() + 1);
    }
    std::size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }
    operator std::string() const { return str(); }
    operator std::string_view() const { return view(); }

    // Empties the field; it needs no width.
    void clear() { assign({}, 0); }

    friend bool operator==(const TextField& a, const TextField& b) { return a.view() == b.view(); }
    friend bool operator==(const TextField& a, std::string_view b);
    friend std::strong_ordering operator<=>(const TextField& a, const TextField& b)
    {
        return a.view().compare(b.view()) <=> 0;
    }
    friend std::strong_ordering operator<=>(const TextField& a, std::string_view b);

    friend std::string operator+(const TextField& a, std::string_view b);
    friend std::string operator+(std::string_view a, const TextField& b);
    friend std::string operator+(const TextField& a, const TextField& b);

protected:
    // Assigns `text` cut at `width` bytes, without trailing spaces. Only the field's own width is
    // given: a Text<Width> passes its Width, a FieldRef the width of the layout that the field's
    // record was declared with.
    void assign(std::string_view text, std::size_t width);
    friend struct FieldRef;

    // The heap block of a wide text: its length and room, then its bytes and a terminating zero.
    struct Block {
        std::uint32_t size = 0;
        std::uint32_t room = 0;
        char* chars() { return reinterpret_cast<char*>(this + 1); }
        const char* chars() const { return reinterpret_cast<const char*>(this + 1); }
    };
    static constexpr unsigned char kOutOfLine = 1;

    TextField() = default;
    ~TextField() = default;
    TextField(const TextField&) = default;
    TextField(TextField&&) noexcept = default;
    TextField& operator=(const TextField&) = default;
    TextField& operator=(TextField&&) noexcept = default;

    // The field's storage, which the derived Text<Width> lays out at the field's own address.
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(this); }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this); }
    bool outOfLine() const { return (bytes()[0] & kOutOfLine) != 0; }
    Block* blockOf() const
    {
        std::uintptr_t word = 0;
        std::memcpy(&word, bytes(), sizeof word);
        return reinterpret_cast<Block*>(word & ~std::uintptr_t{kOutOfLine});
    }
    void setBlock(Block* block)
    {
        const std::uintptr_t word = reinterpret_cast<std::uintptr_t>(block) | kOutOfLine;
        std::memcpy(bytes(), &word, sizeof word);
    }
    // Out of line: copies `text` into the block, made or grown as needed.
    void storeOutOfLine(std::string_view text);
    // Out of line: the copy of another wide field's text, or its block taken over.
    void copyOutOfLine(const TextField& other);
    void takeOutOfLine(TextField& other) noexcept;
    void freeOutOfLine() noexcept;
    // Out of line: whether the field holds a text, not only its empty tag or an emptied block.
    bool holdsText() const
    {
        const Block* block = blockOf();
        return block != nullptr && block->size != 0;
    }

    static_assert(std::endian::native == std::endian::little, "the tag is the lowest byte of the word");
};

namespace detail {

// The storage of a narrow text: twice the length, the bytes, a zero; at least a word, so that every
// field can be read as the word of a wide one. It copies as its bytes, so that a record of narrow
// texts and numbers copies as one block.
template <std::size_t Width> class InlineText : public TextField {
protected:
    InlineText() = default;

private:
    unsigned char storage_[std::max(Width + 2, sizeof(std::uintptr_t))]{};
};

// The storage of a wide text: the tagged address of its block, the tag alone while empty. A copy
// copies the text into a block of its own; a move takes the block over.
class OutOfLineText : public TextField {
protected:
    OutOfLineText() = default;
    // Most wide texts of a record are empty: those copy as the empty tag alone, without a call.
    OutOfLineText(const OutOfLineText& other) : TextField()
    {
        if (other.holdsText()) {
            copyOutOfLine(other);
        }
    }
    OutOfLineText(OutOfLineText&& other) noexcept : TextField() { takeOutOfLine(other); }
    ~OutOfLineText()
    {
        if (blockOf() != nullptr) {
            freeOutOfLine();
        }
    }
    OutOfLineText& operator=(const OutOfLineText& other)
    {
        if (this != &other && (other.holdsText() || holdsText())) {
            copyOutOfLine(other);
        }
        return *this;
    }
    OutOfLineText& operator=(OutOfLineText&& other) noexcept
    {
        if (this != &other) {
            takeOutOfLine(other);
        }
        return *this;
    }

private:
    unsigned char storage_[sizeof(std::uintptr_t)]{kOutOfLine};
};

template <std::size_t Width>
using TextStorage = std::conditional_t<(Width <= kInlineTextWidth), InlineText<Width>, OutOfLineText>;

} // namespace detail

// A text field of `Width` bytes: `COMQ.rec.SAILNO = "GBR 1234"`.
template <std::size_t Width> class Text : public detail::TextStorage<Width> {
public:
    static constexpr std::size_t width = Width;

    Text() = default;
    Text(std::string_view text) { this->assign(text, Width); }
    Text(const std::string& text) : Text(std::string_view(text)) {}
    Text(const char* text) : Text(text != nullptr ? std::string_view(text) : std::string_view()) {}
    template <std::size_t Other> Text(const Text<Other>& text) : Text(text.view()) {}
    Text(const Text&) = default;
    Text(Text&&) noexcept = default;
    ~Text() = default;
    Text& operator=(const Text&) = default;
    Text& operator=(Text&&) noexcept = default;
    // A text of another width is cut like any other text.
    template <std::size_t Other> Text& operator=(const Text<Other>& text)
    {
        this->assign(text.view(), Width);
        return *this;
    }
    Text& operator=(std::string_view text)
    {
        this->assign(text, Width);
        return *this;
    }
    Text& operator=(const std::string& text)
    {
        this->assign(text, Width);
        return *this;
    }
    Text& operator=(const char* text)
    {
        this->assign(text != nullptr ? std::string_view(text) : std::string_view(), Width);
        return *this;
    }
};

static_assert(std::is_standard_layout_v<Text<1>> && std::is_standard_layout_v<Text<100>>,
              "a field's storage lies at the field's own address");
static_assert(std::is_trivially_copyable_v<Text<kInlineTextWidth>>);
static_assert(sizeof(Text<kInlineTextWidth>) == kInlineTextWidth + 2);
static_assert(sizeof(Text<kInlineTextWidth + 1>) == sizeof(void*));

} // namespace platform::tables
