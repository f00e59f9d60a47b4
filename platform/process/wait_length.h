#pragma once

// A wait of the program that a test may shorten: how long it lets a slow peer go before it asks the
// user, or how long one step of a wait lasts. The program keeps one WaitLength for each such wait
// and reads it where it waits; a WaitLengthForTest puts another length in its place while the
// object lives, so that a test meets the question in a moment instead of after seconds.

#include <atomic>
#include <chrono>

namespace platform::process {

class WaitLength {
public:
    explicit constexpr WaitLength(std::chrono::milliseconds length) : ms_(length.count()) {}
    WaitLength(const WaitLength&) = delete;
    WaitLength& operator=(const WaitLength&) = delete;

    // Read on whichever thread waits, while a test may change it on another.
    std::chrono::milliseconds get() const { return std::chrono::milliseconds(ms_.load()); }

private:
    friend class WaitLengthForTest;
    std::atomic<std::chrono::milliseconds::rep> ms_;
};

class WaitLengthForTest {
public:
    WaitLengthForTest(WaitLength& wait, std::chrono::milliseconds length)
        : wait_(wait), saved_(wait.ms_.exchange(length.count()))
    {
    }
    ~WaitLengthForTest() { wait_.ms_.store(saved_); }
    WaitLengthForTest(const WaitLengthForTest&) = delete;
    WaitLengthForTest& operator=(const WaitLengthForTest&) = delete;

private:
    WaitLength& wait_;
    std::chrono::milliseconds::rep saved_;
};

} // namespace platform::process
