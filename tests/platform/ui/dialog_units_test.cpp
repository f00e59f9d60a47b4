// Dialog units down: an eighth of the font's character height, so that a height given in dialog
// units grows with the font as the widths across do.
#include "platform/ui/dialog_units.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::ui::DialogUnitsDownToPixels;

struct FontCase {
    const char* face;
    int points;
};

class DialogUnitsDown : public ::testing::TestWithParam<FontCase> {};

TEST_P(DialogUnitsDown, AreAnEighthOfTheFontsHeight)
{
    const QFont font(QString::fromLatin1(GetParam().face), GetParam().points);
    const int height = QFontMetrics(font).height();
    ASSERT_GT(height, 0);
    EXPECT_EQ(DialogUnitsDownToPixels(font, 8), height);
    EXPECT_EQ(DialogUnitsDownToPixels(font, 0), 0);
    for (const int units : {1, 12, 14, 45, 121, 232}) {
        EXPECT_EQ(DialogUnitsDownToPixels(font, units), std::lround(units * height / 8.0))
            << units << " units of a font " << height << " pixels high";
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, DialogUnitsDown,
                         ::testing::Values(FontCase{"Arial", 8}, FontCase{"Arial", 10}, FontCase{"Arial", 14},
                                           FontCase{"DejaVu Sans", 9}, FontCase{"DejaVu Serif", 20}));

TEST(DialogUnitsDownOfFonts, AreTallerInALargerFont)
{
    const QFont small(QStringLiteral("Arial"), 8);
    const QFont large(QStringLiteral("Arial"), 16);
    EXPECT_LT(DialogUnitsDownToPixels(small, 121), DialogUnitsDownToPixels(large, 121));
}

} // namespace
