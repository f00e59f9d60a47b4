#pragma once

// The test main window WinGrid (menus, status bar, an immediate entry, a tree list and a grid) and a
// procedure that records every event it gets as text.

#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace km::test {

// The tests' windows live in their own resource folder, as a helper program's do.
inline const bool kUiTestFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

// "NewSelection VQ 3 c2 MouseLeft": kind, control, number, column, key and "ctrl" when they are set.
inline std::string DescribeEvent(const platform::ui::Event& ev)
{
    static const char* const kinds[] = {"None",     "OpenWindow", "Refresh",      "Accepted", "NewSelection",
                                        "Rejected", "AlertKey",   "TabChanged",   "Sized",    "CloseWindow",
                                        "Timer",    "Posted",     "ColumnResized"};
    static const char* const keys[] = {
        "None",   "F1",       "F2",   "F3",    "F4",        "F5",         "F6",         "F7",     "F8",   "F9",
        "F10",    "F11",      "F12",  "Enter", "Escape",    "Tab",        "Delete",     "Insert", "Up",   "Down",
        "PageUp", "PageDown", "Home", "End",   "MouseLeft", "MouseLeft2", "MouseRight", "Left",   "Right"};
    std::string text = kinds[static_cast<int>(ev.kind)];
    if (!ev.control.empty()) {
        text += " " + ev.control;
    }
    if (ev.number != 0) {
        text += " " + std::to_string(ev.number);
    }
    if (ev.column != 0) {
        text += " c" + std::to_string(ev.column);
    }
    if (ev.key != platform::ui::Key::None) {
        text += std::string(" ") + keys[static_cast<int>(ev.key)];
    }
    if (ev.ctrl) {
        text += " ctrl";
    }
    return text;
}

// Runs WinGrid: `init` fills it at the open step; FileExit closes it. Every event but the first is
// recorded, in order.
inline std::vector<std::string> RunMainWindow(const std::function<void(platform::ui::Window&)>& init)
{
    std::vector<std::string> events;
    platform::ui::Window w("WinGrid");
    while (const auto ev = w.accept()) {
        if (ev.kind == platform::ui::EventKind::OpenWindow) {
            init(w);
            continue;
        }
        events.push_back(DescribeEvent(ev));
        if (ev.kind == platform::ui::EventKind::Accepted && ev.control == "FileExit") {
            w.close(platform::ui::kCompleted);
        }
    }
    return events;
}

// The open top-level widget of a window key.
inline QWidget* TopLevel(const std::string& key)
{
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->objectName() == QString::fromStdString(key) && candidate->isWindow()) {
            return candidate;
        }
    }
    return nullptr;
}

inline bool Holds(const std::vector<std::string>& events, const std::string& event)
{
    for (const auto& e : events) {
        if (e == event) {
            return true;
        }
    }
    return false;
}

} // namespace km::test
