#pragma once

// The support library's two exports, by their C names.
extern "C" {

// Replaces every occurrence of `find` by `replacement` in the NUL-terminated `buffer`, which holds
// `capacity` bytes; the result is cut so that it and its NUL always fit. Returns 1.
__attribute__((visibility("default"))) long ReplaceStr(const char* find, const char* replacement, char* buffer,
                                                       unsigned long capacity);

// n > 0 shows the start-up splash "Keelmark Scoring Software" and returns at once; n <= 0 closes it.
// The splash lives on the GUI thread (the thread of the QApplication): called there, the splash is
// shown and painted before the call returns; called on another thread, the request is queued to
// the GUI thread, and a close that comes before the queued show means the splash never appears.
// Calling it again with n > 0 while the splash shows paints it again, so that slow start-up work
// can keep it painted between its steps. Without a QApplication nothing is shown. Returns 0.
__attribute__((visibility("default"))) long ShowSplash(long n);
}
