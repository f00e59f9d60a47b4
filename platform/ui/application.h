#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// Creates the process's single GUI application object, runs `body` on the GUI thread and returns
// its result. Every program (Keelmark and its helpers) starts through here. Windows are procedures
// with loops of their own, so closing the last window does not end the program: `body` returning
// does.
int RunApplication(int argc, char** argv, const std::function<int()>& body);

// A plain top-level window with a title, shown until the user closes it; returns 0 when it closes.
int ShowPlaceholderWindow(const std::string& title, const std::string& text);

// Draws what has changed in the windows (a status line's new text) without taking any of the user's
// input: for a procedure that holds the user-interface thread while it waits for other work.
void DrawPendingChanges();

// Runs `task` on the user-interface thread, from its event loop (a window waiting for input runs
// it); callable from any thread. Without the application object the task is dropped.
void RunOnWindowThread(std::function<void()> task);

// The icon every window of the program shows (a resource ":/images/..." or a file).
void SetProgramIcon(const std::string& path);

// Whether this program can show windows: it has made its application. A program that shows none (a
// command-line tool) makes none; a window it opens stays closed instead of ending the process, as
// one without a layout does, but without a report: the caller tells the user what it could not show.
bool CanShowWindows();

// Whether windows appear on a display that the user sees: not under the offscreen or minimal
// platform of the tests and of a machine without a display.
bool OnScreen();

// The folder the running program was started from (its executable's folder).
std::string ProgramFolderOfExecutable();

} // namespace platform::ui
