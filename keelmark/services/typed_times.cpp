/*
 * Checks a typed time with the reader for its kind and, when that fails, builds a message from the
 * field's wording and sample time.
 */
#include "keelmark/services/typed_times.h"

#include "keelmark/services/date_time.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::services {
namespace {

struct TimeText {
    const char* what;    // names the field
    const char* example; // a time of that kind as it is typed
};

TimeText TextOf(TimeKind kind)
{
    switch (kind) {
    case TimeKind::Start:
        return {"The start time cannot be read:", "14:05:00"};
    case TimeKind::Finish:
        return {"The finish time cannot be read:", "15:30:30"};
    case TimeKind::Elapsed:
        // Leaves the switch for the return below, which also gives the function a result for a
        // value outside the enumeration.
        break;
    }
    return {"The elapsed time cannot be read:", "1:25:30"};
}

} // namespace

bool IsTypedTimeReadable(TimeKind kind, std::string_view text, std::string_view dateOrder)
{
    if (kind == TimeKind::Elapsed) {
        return IsReadableElapsed(text);
    }
    return dateOrder.empty() ? IsReadableMoment(text) : IsReadableMoment(text, dateOrder);
}

std::string UnreadableTimeMessage(TimeKind kind, std::string_view text, std::string_view dateOrder)
{
    if (IsTypedTimeReadable(kind, text, dateOrder)) {
        return {};
    }
    const TimeText t = TextOf(kind);
    // The typed text and the sample stay outside the translated phrases. Untranslated, "abc" as a
    // finish gives: The finish time cannot be read: "abc". Type it as hours:minutes:seconds, for
    // example 15:30:30.
    return Translate(t.what) + " \"" + Clip(text) + "\". " +
           Translate("Type it as hours:minutes:seconds, for example") + " " + t.example + ".";
}

} // namespace km::services
