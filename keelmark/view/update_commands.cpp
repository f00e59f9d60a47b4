/*
 * Looks for a newer version in two ways that both end in OfferDownload. The menu command reads the
 * version page on the calling thread and reports either outcome. The start-up check reads it on a
 * thread of its own, stores the answer on the window thread and posts an event that leads to
 * OnUpdateCheckAnswered. The window and the thread share one StartUpUpdateCheck, which
 * EndUpdateCheck stops and releases.
 */
#include "keelmark/view/update_commands.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "keelmark/publishing/update_check.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/program_start.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace km::view {

namespace sv = km::services;
using sv::Translate;

// A start-up check under way. Its thread reads the page and hands the answer to the window thread,
// which alone touches `answered`, `newest` and `window`.
struct StartUpUpdateCheck {
    // Atomic because the window thread sets it while the reader looks at it on the check's thread.
    std::atomic<bool> stop{false};
    bool answered = false;
    std::string newest;
    platform::ui::Window* window = nullptr;
    std::thread thread;

    ~StartUpUpdateCheck()
    {
        stop = true;
        if (thread.joinable()) {
            // The last reference may be dropped on the check's own thread, which cannot join
            // itself and so detaches. Elsewhere the thread is joined, since destroying a joinable
            // std::thread ends the program.
            thread.get_id() == std::this_thread::get_id() ? thread.detach() : thread.join();
        }
    }
};

namespace {

LatestVersionReader& Reader()
{
    // Empty unless a test has lent a reader; CurrentReader takes empty to mean the real version
    // page.
    static LatestVersionReader reader;
    return reader;
}

// What the check's thread runs, with everything it needs copied: the thread touches nothing shared
// but the check itself.
LatestVersionReader CurrentReader()
{
    if (Reader()) {
        return Reader();
    }
    return [running = ProgramVersion](const std::atomic<bool>& stop) {
        return km::publishing::QuietLatestVersion(km::publishing::kVersionPage, running,
                                                  km::publishing::kUpdateTimeoutMs, stop);
    };
}

// Asks whether to download the newer version and, on Yes, opens the download page.
void OfferDownload(const std::string& newest)
{
    const std::string question =
        Translate("A new version of Keelmark is available for download.\r\n<13\nYou are running version:") + " " +
        ProgramVersion + Translate("\r\nYou can download version:") + " " + newest +
        Translate("\r\n\r\nDo you want to download it now?");
    if (sv::Confirm(question) != 1) {
        return;
    }
    sv::OnceMessage(
        Translate("Please make sure that you shutdown Keelmark before installing a new version.  You can do "
                  "this once you've been transferred to the Keelmark site."),
        Translate("Install warning..."), "Wininet3");
    platform::shell::OpenWithDesktop(std::string(km::publishing::kDownloadPage));
}

} // namespace

int CheckNewVersionCommand(SeriesWindow&)
{
    const auto check = km::publishing::CheckVersionPage(km::publishing::kVersionPage, ProgramVersion,
                                                        km::publishing::kUpdateTimeoutMs);
    // A failed check has said so already; "the latest version" would then be a guess.
    if (!check.answered) {
        return 0;
    }
    if (check.newest.empty()) {
        sv::MyMessage(Translate("You are running the latest version."));
        return 0;
    }
    OfferDownload(check.newest);
    return 0;
}

void StartUpdateCheck(SeriesWindow& sw)
{
    // A finished check still counts as present, so no second one starts until EndUpdateCheck has
    // cleared the pointer.
    if (sv::Options.CheckUpdates == 0 || sw.window == nullptr || sw.updateCheck != nullptr) {
        return;
    }
    auto check = std::make_shared<StartUpUpdateCheck>();
    check->window = sw.window;
    // The thread holds its own reference to the check, and CurrentReader runs here, before the
    // thread starts, so the reader is copied on the calling thread.
    check->thread = std::thread([check, read = CurrentReader()] {
        std::string newest = read(check->stop);
        platform::ui::RunOnWindowThread([check, newest = std::move(newest)] {
            check->answered = true;
            check->newest = newest;
            if (check->window != nullptr) {
                check->window->post(kUpdateCheckAnsweredEvent);
            }
        });
    });
    sw.updateCheck = std::move(check);
}

int OnUpdateCheckAnswered(SeriesWindow& sw)
{
    // A blank version gives the user nothing to act on, so the start-up check stays silent.
    if (sw.updateCheck == nullptr || !sw.updateCheck->answered || sw.updateCheck->newest.empty()) {
        return 0;
    }
    const std::string newest = sw.updateCheck->newest;
    // Cleared before the question is asked, so a repeated event finds a blank version and does not
    // ask again.
    sw.updateCheck->newest.clear();
    OfferDownload(newest);
    return 0;
}

void EndUpdateCheck(SeriesWindow& sw)
{
    if (sw.updateCheck == nullptr) {
        return;
    }
    // An answer already queued may still run after this function returns. It keeps the check alive
    // through its own reference, finds no window here and posts nothing.
    sw.updateCheck->window = nullptr;
    // Must be set before the join, or the wait would last as long as the page takes to answer.
    sw.updateCheck->stop = true;
    if (sw.updateCheck->thread.joinable()) {
        sw.updateCheck->thread.join();
    }
    sw.updateCheck.reset();
}

bool UpdateCheckUnderWay(const SeriesWindow& sw)
{
    return sw.updateCheck != nullptr && !sw.updateCheck->answered;
}

LatestVersionReaderForTest::LatestVersionReaderForTest(LatestVersionReader reader) : previous_(std::move(Reader()))
{
    // A moved-from std::function has an unspecified value, so the slot is always assigned anew,
    // even when the lent reader is empty.
    Reader() = std::move(reader);
}

LatestVersionReaderForTest::~LatestVersionReaderForTest()
{
    Reader() = std::move(previous_);
}

} // namespace km::view
