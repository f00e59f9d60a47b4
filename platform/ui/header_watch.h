#pragma once

// Inside the window runtime: the column widths a user sets on a heading row (dragging or
// double-clicking a section's edge) as opposed to the widths the program sets.

#include <QObject>

#include <functional>

class QHeaderView;

namespace platform::ui {

class HeaderWatch : public QObject {
public:
    // `resized` gets the logical column and its new width in pixels after each change the user made.
    HeaderWatch(QHeaderView* header, std::function<void(int column, int pixels)> resized);

    // Resizes a column as the user's drag would (scripted input): the change is reported.
    static void ResizeAsUser(QHeaderView* header, int column, int pixels);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool userAtWork_ = false;
};

} // namespace platform::ui
