#pragma once

// The steps a publishing run hands its page to: the results page writer, the destination window
// and the publish runner. A run calls the program's own; a test may put scripted steps in their
// place for the life of a StepsForTest object.

#include <functional>

namespace km::publishing {

struct PublishSteps {
    std::function<void()> resultsPage;        // leaves the window response (2 = cancelled)
    std::function<void()> destinationWindow;  // leaves the window response (1, 2, 100 or 101)
    std::function<int()> runner;              // 0 when the run may go on
};

// The steps in force.
const PublishSteps& CurrentPublishSteps();

class StepsForTest {
public:
    explicit StepsForTest(PublishSteps steps);
    ~StepsForTest();
    StepsForTest(const StepsForTest&) = delete;
    StepsForTest& operator=(const StepsForTest&) = delete;
};

}  // namespace km::publishing
