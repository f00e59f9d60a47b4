#pragma once

// Waiting for something that happens in the series window's loop (a helper program's messages are
// answered there): steps of the script that look again, one turn of the loop apart.

#include <QElapsedTimer>

#include <functional>
#include <memory>

#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace km::view::test {

struct LookAgain {
    platform::ui::Script* s;
    std::shared_ptr<QElapsedTimer> clock;
    std::function<bool(platform::ui::Window&)> done;
    std::function<void(platform::ui::Window&)> then;
    void operator()(platform::ui::Window& w) const
    {
        if (!done(w) && clock->elapsed() < 60000) {
            // The loop runs a short while, asleep until something comes (a helper's message), so
            // that looking again costs the process next to nothing while the other side works; an
            // event of the window ends the pause, so that the window handles it at once.
            w.pause(10);
            s->window("WinSeries").run(*this);
            return;
        }
        then(w);
    }
};

// Queues steps of the series window that look until `done` holds (or a minute has passed); `then`
// runs at that step, and checks `done` again to tell the two apart.
inline void WhenInLoop(platform::ui::Script& s, std::function<bool(platform::ui::Window&)> done,
                       std::function<void(platform::ui::Window&)> then)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    s.window("WinSeries").run(LookAgain{&s, clock, std::move(done), std::move(then)});
}

} // namespace km::view::test
