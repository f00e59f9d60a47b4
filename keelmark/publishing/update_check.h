#pragma once

// Asking the product's version page whether a newer Keelmark can be downloaded.

#include <atomic>
#include <string>
#include <string_view>

#include "keelmark/publishing/product_site.h"

namespace km::publishing {

// How long each step of the check may wait for the web site.
inline constexpr long kUpdateTimeoutMs = 6000;

// What the version page said.
struct VersionCheck {
    bool answered = false; // the page was read and named a version (failures have been shown)
    std::string newest;    // the newest version when it is newer than the running one, else blank
};

// Reads `page` (waiting at most `timeoutMs` for each step) and compares its version with
// `running`. Every failure is shown in the message window.
VersionCheck CheckVersionPage(std::string_view page, std::string_view running, long timeoutMs);

// The newest version when it is newer than the running program, else blank (also after a failure,
// which it shows).
std::string CheckLatestVersion();

// The check made while the program starts, on a thread of its own: it shows nothing (a failure, a
// page that names no version or a version not newer all give blank) and ends soon after `stop` is
// set.
std::string QuietLatestVersion(std::string_view page, std::string_view running, long timeoutMs,
                               const std::atomic<bool>& stop);

// The version that the version page's text names: the text after "latest=" up to the line feed,
// trailing blanks removed; blank when it names none.
std::string LatestVersionIn(std::string_view answer);

// True when `newest` is a later version than `running`: the major, minor and patch numbers
// compared in turn as whole numbers.
bool IsNewerVersion(std::string_view newest, std::string_view running);

} // namespace km::publishing
