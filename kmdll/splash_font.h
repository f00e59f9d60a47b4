#pragma once

namespace kmdll {

// The splash text is 8 points high on the screen it shows on. As a character height in pixels it is
// negative (the font's cell height is then chosen to fit), and the division rounds toward zero:
// -10 at 96 pixels per inch, -13 at 120.
constexpr int SplashFontHeight(int pixelsPerInch)
{
    return -(pixelsPerInch * 8) / 72;
}

} // namespace kmdll
