// The layout loader reads no designer plugin: whatever the machine has installed (the web engine's
// plugin, which starts its browser engine) would otherwise be loaded into every program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <fstream>
#include <string>

#include "platform/ui/window.h"

namespace {

const bool kFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

TEST(WindowLoader, OpeningAWindowLoadsNoDesignerPlugin)
{
    platform::ui::Window w("WinInner");
    ASSERT_TRUE(w.loaded());
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("/plugins/designer/"), std::string::npos) << line;
    }
}

// Texts of a series or a server are shown as they stand, never as markup: an event title that looks
// like HTML is neither rendered bold nor made to show a local picture.
TEST(WindowLoader, LabelsShowATextThatLooksLikeMarkupAsItStands)
{
    const std::string title = "<b>x</b><img src=/usr/share/icons/hicolor/48x48/apps/any.png>";
    platform::ui::Window w("WinExample");
    ASSERT_TRUE(w.loaded());
    w.setText("NAMEPROMPT", title);
    QLabel* label = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (label == nullptr) {
            label = top->findChild<QLabel*>(QStringLiteral("NAMEPROMPT"));
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), title);
    // Shown as markup, the label would need the room of one bold "x" and a picture; shown as it
    // stands, it needs the room of every character.
    const int whole = label->fontMetrics().horizontalAdvance(QString::fromStdString(title));
    EXPECT_GE(label->sizeHint().width(), whole);
}

} // namespace
