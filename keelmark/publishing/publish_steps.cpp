#include "keelmark/publishing/publish_steps.h"

#include <optional>
#include <utility>

#include "keelmark/publishing/destination_window.h"
#include "keelmark/publishing/publish_runner.h"
#include "keelmark/publishing/results_page.h"

namespace km::publishing {
namespace {

// A test's scripted steps, in force for every run started while its StepsForTest lives; the one
// piece of publishing state that outlives a run.
std::optional<PublishSteps> replaced;

const PublishSteps& ProgramSteps()
{
    static const PublishSteps steps{ResultsPageWiz, WinPublishWiz, PublishRunner};
    return steps;
}

} // namespace

const PublishSteps& CurrentPublishSteps()
{
    return replaced ? *replaced : ProgramSteps();
}

StepsForTest::StepsForTest(PublishSteps steps)
{
    replaced = std::move(steps);
}

StepsForTest::~StepsForTest()
{
    replaced.reset();
}

} // namespace km::publishing
