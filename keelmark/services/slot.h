#pragma once

// A function that a higher layer lends to a lower one (the race list of the open series, the series'
// option values), connected once, in the program's wiring. Calling a slot that nobody connected is a
// fault of the wiring, not of the user: it is reported to the unconnected-slot handler (the tests
// make it fail the test; the program writes a developer trace) and the call gives the fallback, an
// empty value.

#include <functional>
#include <string_view>
#include <utility>

namespace km::services {

void ReportUnconnectedSlot(std::string_view name);
void SetUnconnectedSlotHandler(std::function<void(std::string_view name)> handler);

template <typename Signature>
class Slot;

template <typename R, typename... Args>
class Slot<R(Args...)> {
public:
    explicit Slot(const char* name) : name_(name) {}

    void connect(std::function<R(Args...)> function) { function_ = std::move(function); }
    bool connected() const { return static_cast<bool>(function_); }

    R operator()(Args... args) const
    {
        if (!function_) {
            ReportUnconnectedSlot(name_);
            return R{};
        }
        return function_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    std::function<R(Args...)> function_;
};

} // namespace km::services
