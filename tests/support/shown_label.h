#pragma once

// A label of an open window as Qt shows it, for tests of texts that must be shown as they stand:
// a series text that looks like markup (an event title "<b>x</b><img src=...>") is neither drawn
// bold nor made to load a picture.

#include <QApplication>
#include <QLabel>

#include <string>

namespace km::test {

// An event title that Qt would take for markup: bold, and a picture from the local disk.
inline constexpr char kMarkupTitle[] = "<b>x</b><img src=/usr/share/icons/x.png>";

// The label `name` of the visible window `window`; nullptr when there is none.
inline const QLabel* ShownLabel(const std::string& window, const std::string& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == QString::fromStdString(window)) {
            if (const auto* label = top->findChild<QLabel*>(QString::fromStdString(name))) {
                return label;
            }
        }
    }
    return nullptr;
}

// Whether the label shows `text` as it stands, each character drawn, no markup read from it.
inline bool ShowsAsPlainText(const QLabel& label, const std::string& text)
{
    return label.text() == QString::fromStdString(text) && label.textFormat() == Qt::PlainText;
}

} // namespace km::test
