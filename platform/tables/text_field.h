#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::tables {

// A fixed-width text field of a table record. The program's texts are blank-padded to their width;
// here they are held without padding: assigning cuts the text at the width (a byte count, the texts
// are Windows-1252) and drops the trailing spaces, so two fields compare equal exactly when their
// clipped texts do. Reads as a `const std::string&` or a `std::string_view`.
class TextField {
public:
    const std::string& str() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    std::size_t size() const { return value_.size(); }
    bool empty() const { return value_.empty(); }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }

    // Assigns `text` cut at `width` bytes, without trailing spaces.
    void assign(std::string_view text, std::size_t width);

    friend bool operator==(const TextField& a, const TextField& b) { return a.value_ == b.value_; }
    friend bool operator==(const TextField& a, std::string_view b);
    friend std::strong_ordering operator<=>(const TextField& a, const TextField& b)
    {
        return a.value_.compare(b.value_) <=> 0;
    }
    friend std::strong_ordering operator<=>(const TextField& a, std::string_view b);

    friend std::string operator+(const TextField& a, std::string_view b);
    friend std::string operator+(std::string_view a, const TextField& b);
    friend std::string operator+(const TextField& a, const TextField& b);

protected:
    TextField() = default;
    ~TextField() = default;
    TextField(const TextField&) = default;
    TextField(TextField&&) noexcept = default;
    TextField& operator=(const TextField&) = default;
    TextField& operator=(TextField&&) noexcept = default;

private:
    std::string value_;
};

// A text field of `Width` bytes: `COMQ.rec.SAILNO = "GBR 1234"`.
template <std::size_t Width> class Text : public TextField {
public:
    static constexpr std::size_t width = Width;

    Text() = default;
    Text(std::string_view text) { assign(text, Width); }
    Text(const std::string& text) { assign(text, Width); }
    Text(const char* text) { assign(text != nullptr ? std::string_view(text) : std::string_view(), Width); }
    template <std::size_t Other> Text(const Text<Other>& text) { assign(text.str(), Width); }
    Text(const Text&) = default;
    Text(Text&&) noexcept = default;
    ~Text() = default;
    Text& operator=(const Text&) = default;
    Text& operator=(Text&&) noexcept = default;
    // A text of another width is cut like any other text.
    template <std::size_t Other> Text& operator=(const Text<Other>& text)
    {
        assign(text.str(), Width);
        return *this;
    }
    Text& operator=(std::string_view text)
    {
        assign(text, Width);
        return *this;
    }
    Text& operator=(const std::string& text)
    {
        assign(text, Width);
        return *this;
    }
    Text& operator=(const char* text)
    {
        assign(text != nullptr ? std::string_view(text) : std::string_view(), Width);
        return *this;
    }
};

} // namespace platform::tables
