#pragma once

// The helper link's messages as they travel on a local socket between the main program and a helper
// program. A helper's connection opens with the line "helper" (so that the main program's socket,
// which also takes requests to come to the front, can tell the two apart); after that each message
// is its number and the length of its text, each four bytes little-endian, then the text's bytes
// (Windows-1252, no terminating zero). Both directions use the same form.
//
// The series text of the link (one record a line: four quoted fields, CR after each) escapes its
// fields with one rule, shared by both ends: the characters '"', CR, LF and '%' inside a field are
// written as '%' and two upper-case hex digits ("%22", "%0D", "%0A", "%25"), so that a quote or a
// line break inside a value can neither end its field nor its line, and reaches the other side as
// it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

inline constexpr std::string_view kHelperGreeting = "helper\n";
// The environment variable in which the main program hands a helper it starts the token that lets
// it attach (Msg::Attach): a command line can be read by every user of the machine, an environment
// only by the user.
inline constexpr char kHelperTokenVariable[] = "KEELMARK_HELPER_TOKEN";

// The longest text the main program sends a helper. A series text of a large fleet is several
// megabytes (a race of 2,000 boats about one and a half, all results of 40 such races some fifty),
// so the link takes the whole of it; the limit only keeps a wrong length from making a program hold
// more than this.
inline constexpr std::size_t kLongestSeriesText = 64 * 1024 * 1024;

struct LinkMessage {
    Msg number{};
    std::string text;
};

// The bytes of one message.
std::string EncodeLinkMessage(Msg number, std::string_view text);

// Cuts the messages out of a connection's bytes as they arrive. A message whose text is longer than
// the limit is never held: its bytes are skipped as they come, and it is reported once, by number
// and size, without its text.
class LinkMessageReader {
public:
    explicit LinkMessageReader(std::size_t limit) : limit_(limit) {}

    enum class Next { Nothing, Message, TooLarge };
    void append(std::string_view bytes);
    // The next whole message; TooLarge gives the refused message's number and size (text empty).
    Next next(LinkMessage& message, std::uint32_t& size);

private:
    std::size_t limit_;
    std::string pending_;
    std::uint64_t skipping_ = 0; // bytes of a refused message still to come
};

// The escape of the series text's fields (above), and its reverse; an escape that is not two hex
// digits is kept as it stands.
std::string EscapeLinkField(std::string_view text);
std::string UnescapeLinkField(std::string_view text);

} // namespace platform::link
