#pragma once

// The numbers of the helper link's messages and of a helper's start steps, on their own, for code
// that names a message but does not talk on the link (platform/link/link_messages.h frames them).

#include <cstdint>

namespace platform::link {

// The link's messages, each by the number it carries on the wire. Every message a helper sends is
// answered with one of the same number (Attach and Closing apart); a number outside this list is
// answered with an empty text. A message keeps its number whatever it carries, so a number that
// came from the other side is held in this type as it came.
enum class Msg : std::int32_t {
    Attach = 1,               // helper to main: the helper announces itself; never answered
    Hello = 2,                // answered "Hello from Keelmark"
    SeriesOptions = 3,        // the series text of the series options
    ScoringSystems = 4,       // ... of the scoring systems and their codes
    UserInterfaceRecords = 5, // ... of the user-interface records
    Prizes = 6,               // ... of the prizes
    Competitors = 7,          // ... of the competitors
    Races = 8,                // ... of the races and starts
    Results = 9,              // ... of the results: only of the race whose handle the text gives
    Columns = 10,             // ... of the columns
    ExtraRecords = 11,        // ... of the extra records
    TemplateName = 17,        // the template name of the first queued handicap request
    NothingQueued = 18,       // main to helper: scoring queued nothing for the helper
    Closing = 19,             // either way: the sender is closing; never answered
    Rescore = 21,             // the whole series is scored again
    QueuedCompetitors = 22,   // the handles of the competitors queued for the helper
    EntryRecord = 27,         // one record applied as race, result or competitor data
    SeriesLevelRecord = 28,   // one record applied as series-level data
    AddCompetitor = 30,       // a blank competitor is added; answered with its handle
    SaveSeries = 31,          // the series is saved to its file; answered with the changed flag
};

// The number a message carries, for a log line or a message shown.
constexpr std::int32_t NumberOf(Msg message)
{
    return static_cast<std::int32_t>(message);
}

// The start step on a handicap helper's command line: what the helper is started to do.
enum class HelperStartStep : std::int32_t {
    None = 0,                 // nothing: the helper waits
    CustomTemplate = 16,      // a scoring system linked to a custom workbook template
    ProgressiveHandicap = 20, // progressive handicaps of the rating mode given beside the step
};

// The number a start step is written as on the command line.
constexpr std::int32_t NumberOf(HelperStartStep step)
{
    return static_cast<std::int32_t>(step);
}

} // namespace platform::link
