#pragma once

// A function that a higher layer lends to a lower one (the race list of the open series, the series'
// option values), connected once, in the program's wiring (keelmark/wiring), and nowhere else.
// Calling a slot that nobody connected is a fault of the wiring, not of the user: it is reported to
// the unconnected-slot handler (the tests make it fail the test; the program writes a developer
// trace) and the call gives the fallback, an empty value.
//
// Each slot is a global of the module that calls it, declared in that module's header:
//
//     extern Slot<std::string(std::string_view name)> SeriesOptionReader;        // the header
//     Slot<std::string(std::string_view name)> SeriesOptionReader("series option reader");
//
// A test that lends its own function uses ConnectedForTest, which puts the wiring's back.

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace km::services {

void ReportUnconnectedSlot(std::string_view name);
void SetUnconnectedSlotHandler(std::function<void(std::string_view name)> handler);

template <typename Signature> class Slot;

template <typename Signature> class ConnectedForTest;

template <typename R, typename... Args> class Slot<R(Args...)> {
public:
    explicit Slot(const char* name) : name_(name) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    void connect(std::function<R(Args...)> function) { function_ = std::move(function); }
    bool connected() const { return static_cast<bool>(function_); }
    const char* name() const { return name_; }

    R operator()(Args... args) const
    {
        if (!function_) {
            ReportUnconnectedSlot(name_);
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return function_(std::forward<Args>(args)...);
    }

private:
    friend class ConnectedForTest<R(Args...)>;

    const char* name_;
    std::function<R(Args...)> function_;
};

// For a test: the slot lends `function` for the life of this object; then the slot has what it had
// before again (the wiring's function, or nothing).
template <typename Signature> class ConnectedForTest {
public:
    ConnectedForTest(Slot<Signature>& slot, std::type_identity_t<std::function<Signature>> function)
        : slot_(slot), saved_(std::move(slot.function_))
    {
        slot_.function_ = std::move(function);
    }
    ~ConnectedForTest() { slot_.function_ = std::move(saved_); }
    ConnectedForTest(const ConnectedForTest&) = delete;
    ConnectedForTest& operator=(const ConnectedForTest&) = delete;

private:
    Slot<Signature>& slot_;
    std::function<Signature> saved_;
};

} // namespace km::services
