#pragma once

// The checks for a newer version of Keelmark: the Help menu's, and the one made at start-up when
// the global option CheckUpdates is on.

#include <atomic>
#include <functional>
#include <string>

#include "keelmark/view/series_window.h"

namespace km::view {

// Posted to the series window when the start-up check has its answer.
inline constexpr int kUpdateCheckAnsweredEvent = 2003;

// Asks the version page; offers the download page when a newer version is out, else says that
// this one is the latest.
int CheckNewVersionCommand(SeriesWindow& sw);

// Starts the start-up check when CheckUpdates is on. The version page is read on a thread of its
// own, so the window opens and takes input at once; the answer comes back as the posted event
// kUpdateCheckAnsweredEvent. A check that fails or runs slow says nothing.
void StartUpdateCheck(SeriesWindow& sw);
// The start-up check's answer: a newer version is offered as the Help menu offers it.
int OnUpdateCheckAnswered(SeriesWindow& sw);
// Calls off a start-up check still waiting and waits for its thread (about a second at most).
void EndUpdateCheck(SeriesWindow& sw);
// True while a start-up check has not handed its answer to the window thread.
bool UpdateCheckUnderWay(const SeriesWindow& sw);

// What the start-up check runs on its thread: the newer version, or blank. A test lends its own
// while the object lives.
using LatestVersionReader = std::function<std::string(const std::atomic<bool>& stop)>;
class LatestVersionReaderForTest {
public:
    explicit LatestVersionReaderForTest(LatestVersionReader reader);
    ~LatestVersionReaderForTest();
    LatestVersionReaderForTest(const LatestVersionReaderForTest&) = delete;
    LatestVersionReaderForTest& operator=(const LatestVersionReaderForTest&) = delete;

private:
    LatestVersionReader previous_;
};

} // namespace km::view
