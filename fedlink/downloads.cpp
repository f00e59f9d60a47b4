#include "fedlink/downloads.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "fedlink/question.h"
#include "platform/files/file_io.h"
#include "platform/files/run_files.h"
#include "platform/ui/application.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dialogs.h"

namespace fedlink {
namespace {

using platform::net::TransferStep;
using platform::ui::CursorShape;

// A download that no data reach for this long fails by itself; the user is asked much earlier.
constexpr long kStallTimeoutMs = 60000;
// No reply of the feed comes near this; a longer one is refused rather than held.
constexpr std::uint64_t kLongestReply = 20 * 1024 * 1024;
// The question comes when the count of steps waited exceeds this; Yes puts the count back to the
// second number, so that the next question comes eleven steps later.
constexpr int kStepsBeforeAsking = 20;
constexpr int kStepsAfterYes = 10;

platform::process::WaitLength waitStep{std::chrono::milliseconds(1000)};
std::function<void(const std::string&)> statusDisplay;

// What the waiting routine and the download thread share. Both hold it, so it lives until the later
// of the two is done with it: the thread runs on for a moment after the waiter has given up.
struct Download {
    std::string address;
    std::string file;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;  // the thread has done all it will do
    bool abandoned = false; // nobody waits any more: stop, and leave no file
    std::string status;     // the latest progress text
    std::string failure;    // what the user is told of a download that could not be kept
};

// The download threads still running, so that the program's end can wait for them.
struct Threads {
    std::mutex mutex;
    std::condition_variable none;
    int running = 0;
};
Threads& RunningThreads()
{
    static Threads threads;
    return threads;
}

std::string CannotCreate(const std::string& file, const platform::files::FileError& error)
{
    return "Cannot create the file (" + error.reason() + ")\nFile = " + file;
}

void DownloadThread(const std::shared_ptr<Download>& d)
{
    platform::net::TransferWatch watch;
    watch.step = [&d](TransferStep step) {
        const std::string text = ProgressText(step);
        if (!text.empty()) {
            const std::lock_guard lock(d->mutex);
            d->status = text;
        }
    };
    watch.wanted = [&d] {
        const std::lock_guard lock(d->mutex);
        return !d->abandoned;
    };
    // The reply is written beside the file under another name and takes the file's name only when
    // complete, and only while that name is free: nothing found there is ever followed or replaced.
    platform::files::OutputFile out;
    platform::net::NetResult result;
    std::string failure;
    if (const platform::files::FileError error = out.createNew(d->file); error.failed()) {
        failure = CannotCreate(d->file, error);
    } else {
        result = platform::net::HttpGetInto(d->address, out, kStallTimeoutMs, watch, kLongestReply);
        if (result.tooLarge) {
            failure = "The reply from ISAF is larger than 20 MB and was not kept";
        }
    }
    const std::lock_guard lock(d->mutex);
    // Renamed under the lock that the waiter takes to give up: a reply it stopped waiting for never
    // appears after it has looked, where a later download of the same file would take it as its own.
    if (result.ok && !d->abandoned) {
        if (const platform::files::FileError error = out.commit(); error.failed()) {
            failure = CannotCreate(d->file, error);
        }
    } else {
        out.abandon();
    }
    d->failure = failure;
    d->finished = true;
    d->ended.notify_all();
}

void StartThread(std::shared_ptr<Download> d)
{
    {
        const std::lock_guard lock(RunningThreads().mutex);
        ++RunningThreads().running;
    }
    std::thread([d = std::move(d)] {
        DownloadThread(d);
        Threads& threads = RunningThreads();
        const std::lock_guard lock(threads.mutex);
        --threads.running;
        threads.none.notify_all();
    }).detach();
}

// Waits one step for the thread; true when it has finished. Otherwise `status` is its latest text.
bool WaitOneStep(Download& d, std::string& status)
{
    std::unique_lock lock(d.mutex);
    if (d.ended.wait_for(lock, waitStep.get(), [&d] { return d.finished; })) {
        return true;
    }
    status = d.status;
    return false;
}

bool KeepWaiting()
{
    return AskYesNo("The transfer of data from ISAF is taking longer than expected\r\n"
                    "Would you like to continue waiting",
                    "Transfer from ISAF");
}

} // namespace

int Urldownload_And_Delete_From_Cache(const std::string& address, const std::string& file)
{
    // Only the reply this run downloaded goes; anything else under the name stays, and the
    // download then says that it could not keep its reply.
    (void)platform::files::RemoveMadeFile(file);
    platform::ui::SetProgramCursor(CursorShape::Background);
    auto download = std::make_shared<Download>();
    download->address = address;
    download->file = file;
    StartThread(download);
    int steps = 0;
    std::string status;
    while (!WaitOneStep(*download, status)) {
        if (statusDisplay) {
            statusDisplay(status);
            platform::ui::DrawPendingChanges();
        }
        if (++steps > kStepsBeforeAsking) {
            platform::ui::SetProgramCursor(CursorShape::Arrow);
            if (!KeepWaiting()) {
                break;
            }
            steps = kStepsAfterYes;
        }
        platform::ui::SetProgramCursor(CursorShape::Background);
    }
    std::string failure;
    {
        const std::lock_guard lock(download->mutex);
        download->abandoned = true;
        if (download->finished) {
            failure = download->failure;
        }
    }
    platform::ui::SetProgramCursor(CursorShape::Arrow);
    if (!failure.empty()) {
        platform::ui::MessageBox(failure, "Keelmark ISAF Error");
    }
    return 0;
}

std::unique_ptr<platform::xml::XmlReader> NewReplyReader()
{
    auto reader = std::make_unique<platform::xml::XmlReader>();
    reader->setPulse(platform::ui::DrawPendingChanges);
    return reader;
}

void TellUnreadableReply(const std::function<void(const std::string&)>& status)
{
    constexpr const char* kUnreadable = "The reply from ISAF could not be read";
    status(kUnreadable);
    platform::ui::MessageBox(kUnreadable, "Keelmark ISAF Error");
}

std::string ProgressText(TransferStep step)
{
    switch (step) {
    case TransferStep::Resolving:
        return "Finding ISAF Resource ...";
    case TransferStep::Connecting:
        return "Connecting to ISAF ...";
    case TransferStep::RequestSent:
        return "Request for details sent to ISAF";
    case TransferStep::ReplyStarted:
        return "Starting download from ISAF";
    case TransferStep::TypeKnown:
        return "Mime Type Available";
    case TransferStep::Receiving:
        return "Downloading data from ISAF....";
    case TransferStep::Received:
        return "Data download complete";
    case TransferStep::Redirected:
        break;
    }
    return {};
}

void SetDownloadStatusDisplay(std::function<void(const std::string&)> show)
{
    statusDisplay = std::move(show);
}

void WaitForDownloadThreads()
{
    Threads& threads = RunningThreads();
    std::unique_lock lock(threads.mutex);
    threads.none.wait(lock, [&threads] { return threads.running == 0; });
}

platform::process::WaitLength& DownloadWaitStep()
{
    return waitStep;
}

} // namespace fedlink
