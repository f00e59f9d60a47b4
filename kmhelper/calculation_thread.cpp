#include "kmhelper/calculation_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/ui/application.h"

namespace kmhelper {
namespace {

std::atomic<int> runsUnderWay{0};

} // namespace

struct CalculationThread::Shared {
    // The window's thread alone; link and window are cleared when the object goes, so that a task
    // still queued for the window's thread then does nothing.
    helperlink::HelperLink* link = nullptr;
    platform::ui::Window* window = nullptr;
    HelperDisplay shown;
    int messageEvent = 0;
    int endEvent = 0;
    bool underWay = false;

    // Both threads, under the lock.
    mutable std::mutex lock;
    std::condition_variable changed;
    std::optional<helperlink::Msg> awaited; // the number of the reply the thread waits for
    std::optional<std::string> reply;       // that reply, once it has come
    bool closing = false;                   // the main program is closing or has gone
    bool cancelled = false;                 // the run was called off
    std::optional<std::string> title;       // published, not shown yet
    std::optional<std::string> fleet;
    std::optional<int> race;
    bool showQueued = false; // a task to show them is queued for the window's thread
    std::deque<std::pair<std::string, std::string>> messages;

    void setUnderWay(bool on)
    {
        if (on != underWay) {
            underWay = on;
            runsUnderWay += on ? 1 : -1;
        }
    }

    // The window's thread: shows what the thread has published since the last time.
    void show()
    {
        std::optional<std::string> newTitle;
        std::optional<std::string> newFleet;
        std::optional<int> newRace;
        {
            const std::lock_guard held(lock);
            newTitle.swap(title);
            newFleet.swap(fleet);
            newRace.swap(race);
            showQueued = false;
        }
        if (window == nullptr) {
            return;
        }
        if (newTitle) {
            shown.title(*newTitle);
        }
        if (newFleet) {
            shown.fleet(*newFleet);
        }
        if (newRace) {
            shown.race(*newRace);
        }
    }

    // The thread: records a change and, unless one is queued already, queues a task that shows it.
    template <class Change> static void publish(const std::shared_ptr<Shared>& shared, Change change)
    {
        bool queue = false;
        {
            const std::lock_guard held(shared->lock);
            change(*shared);
            queue = !shared->showQueued;
            shared->showQueued = true;
        }
        if (queue) {
            platform::ui::RunOnWindowThread([shared] { shared->show(); });
        }
    }
};

CalculationThread::CalculationThread(helperlink::HelperLink& link, platform::ui::Window& window, HelperDisplay shown,
                                     int messageEvent, int endEvent)
    : shared_(std::make_shared<Shared>())
{
    shared_->link = &link;
    shared_->window = &window;
    shared_->shown = std::move(shown);
    shared_->messageEvent = messageEvent;
    shared_->endEvent = endEvent;
}

CalculationThread::~CalculationThread()
{
    cancel();
    shared_->link = nullptr;
    shared_->window = nullptr;
}

void CalculationThread::start(std::function<void()> run)
{
    finish();
    {
        const std::lock_guard held(shared_->lock);
        shared_->cancelled = false;
    }
    shared_->setUnderWay(true);
    thread_ = std::thread([shared = shared_, run = std::move(run)] {
        run();
        platform::ui::RunOnWindowThread([shared] {
            if (!shared->underWay) {
                return; // called off: nobody waits for its end
            }
            shared->setUnderWay(false);
            if (shared->window != nullptr) {
                shared->window->post(shared->endEvent);
            }
        });
    });
}

bool CalculationThread::running() const
{
    return shared_->underWay;
}

void CalculationThread::finish()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CalculationThread::cancel()
{
    {
        const std::lock_guard held(shared_->lock);
        shared_->cancelled = true;
    }
    shared_->changed.notify_all();
    finish();
    shared_->setUnderWay(false);
}

bool CalculationThread::deliver(helperlink::LinkMessage& message)
{
    {
        const std::lock_guard held(shared_->lock);
        if (!shared_->awaited || *shared_->awaited != message.number || shared_->cancelled) {
            return false;
        }
        shared_->awaited.reset();
        shared_->reply = std::move(message.text);
    }
    shared_->changed.notify_all();
    return true;
}

void CalculationThread::mainClosing()
{
    {
        const std::lock_guard held(shared_->lock);
        shared_->closing = true;
    }
    shared_->changed.notify_all();
}

std::vector<std::pair<std::string, std::string>> CalculationThread::takeMessages()
{
    const std::lock_guard held(shared_->lock);
    std::vector<std::pair<std::string, std::string>> taken(shared_->messages.begin(), shared_->messages.end());
    shared_->messages.clear();
    return taken;
}

HelperDisplay CalculationThread::display(std::function<void(const std::string&)> trace) const
{
    HelperDisplay d;
    const std::shared_ptr<Shared> shared = shared_;
    d.title = [shared](const std::string& title) { Shared::publish(shared, [&](Shared& s) { s.title = title; }); };
    d.fleet = [shared](const std::string& fleet) { Shared::publish(shared, [&](Shared& s) { s.fleet = fleet; }); };
    d.race = [shared](int race) { Shared::publish(shared, [&](Shared& s) { s.race = race; }); };
    d.message = [shared](const std::string& text, const std::string& caption) {
        {
            const std::lock_guard held(shared->lock);
            shared->messages.emplace_back(text, caption);
        }
        platform::ui::RunOnWindowThread([shared] {
            if (shared->window != nullptr) {
                shared->window->post(shared->messageEvent);
            }
        });
    };
    d.trace = std::move(trace);
    return d;
}

bool CalculationThread::ask(helperlink::Msg number, const std::string& text, std::string& reply,
                            const helperlink::ShowMessage& show)
{
    const std::shared_ptr<Shared> shared = shared_;
    {
        const std::lock_guard held(shared->lock);
        if (shared->closing || shared->cancelled) {
            return false;
        }
        shared->awaited = number;
        shared->reply.reset();
    }
    // The link is the window's thread's: the request is sent from there, after every request before it.
    platform::ui::RunOnWindowThread([shared, number, text] {
        {
            const std::lock_guard held(shared->lock);
            if (shared->cancelled || shared->link == nullptr) {
                return;
            }
        }
        if (!shared->link->send(number, text)) {
            const std::lock_guard held(shared->lock);
            shared->closing = true; // the link has gone
            shared->changed.notify_all();
        }
    });
    std::unique_lock held(shared->lock);
    const bool settled = shared->changed.wait_for(held, std::chrono::milliseconds(helperlink::ReplyWaitMs()), [&] {
        return shared->reply || shared->closing || shared->cancelled;
    });
    shared->awaited.reset();
    // A closing that came with the reply counts as having come before it: nothing worked out from
    // the reply could reach the main program.
    if (shared->closing || shared->cancelled) {
        return false;
    }
    if (!settled) {
        held.unlock();
        helperlink::ShowTimedOut(number, show);
        return false;
    }
    reply = std::move(*shared->reply);
    shared->reply.reset();
    return true;
}

bool CalculationThread::closing() const
{
    const std::lock_guard held(shared_->lock);
    return shared_->closing || shared_->cancelled;
}

bool CalculationUnderWay()
{
    return runsUnderWay > 0;
}

} // namespace kmhelper
