#pragma once

#include <cstdint>

namespace platform::ui {

// The program keeps colours as Windows colour numbers (0x00BBGGRR, red in the low byte), as the
// options and series files store them; the colour dialog and the image controls take 0xRRGGBB.
// Converting is exchanging the red and blue bytes; anything above the three colour bytes is dropped.
constexpr int ToRgb(std::int32_t colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The exchange of red and blue undoes itself.
constexpr std::int32_t FromRgb(int rgb)
{
    return ToRgb(rgb);
}

} // namespace platform::ui
