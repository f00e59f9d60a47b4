#pragma once

// How KMHelper's conversation reaches the main program: a request answered by a reply of the same
// number, and whether the main program has said it is closing. On the window's thread a request is
// made on the link itself; a calculation thread makes it through the window's thread, which owns
// the link (calculation_thread.h).

#include <string>

#include "helperlink/helper_link.h"

namespace kmhelper {

class MainRequests {
public:
    virtual ~MainRequests() = default;
    // A request and its reply: true with the reply. A reply that does not come in time is told to
    // the user through `show`; a main program that is closing, or has gone, ends the request without
    // a word. False in both cases.
    virtual bool ask(helperlink::Msg number, const std::string& text, std::string& reply,
                     const helperlink::ShowMessage& show) = 0;
    // The main program has said it is closing, or has gone, or the run was called off: nothing more
    // goes to it from this run.
    virtual bool closing() const = 0;
};

// Requests made on the link from the thread that owns it.
class LinkRequests : public MainRequests {
public:
    explicit LinkRequests(helperlink::HelperLink& link) : link_(link) {}
    bool ask(helperlink::Msg number, const std::string& text, std::string& reply,
             const helperlink::ShowMessage& show) override
    {
        return link_.ask(number, text, reply, show);
    }
    bool closing() const override { return link_.mainClosing(); }

private:
    helperlink::HelperLink& link_;
};

} // namespace kmhelper
