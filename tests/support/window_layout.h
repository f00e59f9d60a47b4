#pragma once

// The layout check of the window tests: a window loads from its layout showing, word for word, the
// caption, controls, texts and tips that the program's users see.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "platform/ui/window.h"

namespace km::test {

// One thing a window shows. With no control it is the window's caption (`text`); otherwise the
// control has the kind, text and tip given. ControlKind::Unknown, or nullptr for a text or tip,
// leaves that one unchecked.
struct Shown {
    const char* window;
    const char* control;
    platform::ui::ControlKind kind;
    const char* text;
    const char* tip = nullptr;
};

// Whether the check also asks that each window can be enlarged.
enum class Sizing { Resizable, Unchecked };

// Opens the window of each row from its layout (rows of one window in a row share it), checks the
// row, and closes the window again.
inline void ExpectLayout(std::span<const Shown> shown, Sizing sizing = Sizing::Resizable)
{
    std::unique_ptr<platform::ui::Window> w;
    std::string open;
    for (const Shown& t : shown) {
        if (w == nullptr || open != t.window) {
            if (w != nullptr) {
                w->endNow();
            }
            open = t.window;
            w = std::make_unique<platform::ui::Window>(open);
            ASSERT_TRUE(w->loaded()) << open;
            if (sizing == Sizing::Resizable) {
                EXPECT_TRUE(w->resizable()) << open;
            }
        }
        if (t.control == nullptr) {
            EXPECT_EQ(w->caption(), t.text) << open;
            continue;
        }
        if (t.kind != platform::ui::ControlKind::Unknown) {
            EXPECT_EQ(w->kind(t.control), t.kind) << open << ": " << t.control;
        }
        if (t.text != nullptr) {
            EXPECT_EQ(w->text(t.control), t.text) << open << ": " << t.control;
        }
        if (t.tip != nullptr) {
            EXPECT_EQ(w->tip(t.control), t.tip) << open << ": " << t.control;
        }
    }
    if (w != nullptr) {
        w->endNow();
    }
}

} // namespace km::test
