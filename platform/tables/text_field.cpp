#include "platform/tables/text_field.h"

namespace platform::tables {

void TextField::assign(std::string_view text, std::size_t width)
{
    if (text.size() > width) {
        text = text.substr(0, width);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    value_.assign(text);
}

namespace {
std::string_view Clipped(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}
} // namespace

bool operator==(const TextField& a, std::string_view b)
{
    return std::string_view(a.value_) == Clipped(b);
}

std::strong_ordering operator<=>(const TextField& a, std::string_view b)
{
    return std::string_view(a.value_).compare(Clipped(b)) <=> 0;
}

std::string operator+(const TextField& a, std::string_view b)
{
    std::string out(a.value_);
    out.append(b);
    return out;
}

std::string operator+(std::string_view a, const TextField& b)
{
    std::string out(a);
    out.append(b.value_);
    return out;
}

std::string operator+(const TextField& a, const TextField& b)
{
    return a.value_ + b.value_;
}

} // namespace platform::tables
