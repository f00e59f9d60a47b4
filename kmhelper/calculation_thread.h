#pragma once

// The thread of an own-calculation run. Working out a race's ratings and writing them into the
// series, one record message each, waiting for every acknowledgement, takes a large fleet many
// seconds; the run goes on a thread of its own so that the window stays answering. The window's
// thread keeps the link: every message arrives there, and it hands the thread the reply it waits
// for; a request of the thread is sent from there. The window shows what the thread publishes (the
// event title, the fleet and race being worked on, its messages); the thread never touches a widget.
//
// The two threads share only what this object holds, under its lock: the reply awaited and whether
// it has come (the acknowledgement of a record message among them), whether the main program is
// closing or the run was called off, and what the window is to show. A run's other state (the
// conversation and its tables) belongs to the thread while it runs and to the window's thread once
// it has ended and been waited for.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "helperlink/helper_link.h"
#include "kmhelper/conversation.h"
#include "kmhelper/main_requests.h"
#include "platform/ui/window.h"

namespace kmhelper {

class CalculationThread : public MainRequests {
public:
    // `link` and `window` belong to the window's thread and outlive this object; `shown` sets the
    // window's title, fleet and race (from the window's thread). The window is posted `messageEvent`
    // when the thread has a message for the user and `endEvent` when a run has ended.
    CalculationThread(helperlink::HelperLink& link, platform::ui::Window& window, HelperDisplay shown, int messageEvent,
                      int endEvent);
    ~CalculationThread() override; // calls off a run still going and waits for its thread
    CalculationThread(const CalculationThread&) = delete;
    CalculationThread& operator=(const CalculationThread&) = delete;

    // ---- From the window's thread
    // Runs `run` on the thread.
    void start(std::function<void()> run);
    // From start() until the window has been posted `endEvent`.
    bool running() const;
    // Waits for the thread of a run that has ended (after `endEvent`).
    void finish();
    // Calls the run off: a request that waits for its reply ends at once, as when the main program
    // closes, and nothing more is sent for it; waits for the thread.
    void cancel();
    // Hands the thread the message when it is the reply it waits for (true).
    bool deliver(helperlink::LinkMessage& message);
    // The main program has said it is closing, or has gone: the thread's request ends.
    void mainClosing();
    // The messages the thread has for the user, oldest first (text, caption).
    std::vector<std::pair<std::string, std::string>> takeMessages();

    // ---- From the thread
    // What the conversation on the thread shows: published for the window's thread; the trace
    // lines go to `trace` from the thread.
    HelperDisplay display(std::function<void(const std::string&)> trace) const;
    bool ask(helperlink::Msg number, const std::string& text, std::string& reply,
             const helperlink::ShowMessage& show) override;
    bool closing() const override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

// Whether a run of this process is on its thread (started, and its end not yet posted to the
// window): for the tests of the window, which take the window's input while it runs.
bool CalculationUnderWay();

} // namespace kmhelper
