/*
 * Sets the program-wide cursor shape and reads back what is shown over the windows. The shape is
 * shared by the tests here, so each one ends by setting Arrow again.
 */
#include "platform/ui/cursor.h"

#include <gtest/gtest.h>

using platform::ui::CursorShape;
using platform::ui::SetProgramCursor;
using platform::ui::ShownCursor;

namespace {

class ShapeCases : public ::testing::TestWithParam<CursorShape> {};

// Runs once per shape listed below; both the shown and the requested shape must agree.
TEST_P(ShapeCases, IsShownOverTheWindows)
{
    SetProgramCursor(GetParam());
    EXPECT_EQ(ShownCursor(), GetParam());
    EXPECT_EQ(platform::ui::ProgramCursor(), GetParam());
    SetProgramCursor(CursorShape::Arrow);
}

INSTANTIATE_TEST_SUITE_P(ProgramCursor, ShapeCases,
                         ::testing::Values(CursorShape::Wait, CursorShape::Background, CursorShape::SizeNS,
                                           CursorShape::SizeNESW, CursorShape::SizeWE, CursorShape::SizeNWSE));

TEST(ProgramCursor, ChangingTheShapeNeverStacksOverrides)
{
    SetProgramCursor(CursorShape::Wait);
    SetProgramCursor(CursorShape::SizeNS);
    SetProgramCursor(CursorShape::SizeWE);
    EXPECT_EQ(ShownCursor(), CursorShape::SizeWE);
    // One Arrow gives the windows their own pointers back, whatever came before.
    SetProgramCursor(CursorShape::Arrow);
    EXPECT_EQ(ShownCursor(), CursorShape::Arrow);
    // A repeated Arrow, with no shape left to take back, must change nothing.
    SetProgramCursor(CursorShape::Arrow);
    EXPECT_EQ(ShownCursor(), CursorShape::Arrow);
}

} // namespace
