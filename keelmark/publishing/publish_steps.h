#pragma once

// The steps a publishing run hands its page to: the results page writer, the destination window
// and the publish runner, each given the run. A run calls the program's own; a test may put
// scripted steps in their place for the life of a StepsForTest object.

#include <functional>

namespace km::publishing {

struct PublishRun;

struct PublishSteps {
    std::function<int(PublishRun&)> resultsPage;       // its window's response (2 = cancelled)
    std::function<int(PublishRun&)> destinationWindow; // its response (1, 2, 100 or 101)
    std::function<int(PublishRun&)> runner;            // 0 when the run may go on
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

} // namespace km::publishing
