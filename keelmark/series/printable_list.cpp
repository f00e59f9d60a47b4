/*
 * Completes a series in a fixed order: the interface record, the series options, the flags of the
 * scoring codes and last the fleet settings. The option defaults draw their outside values through
 * callbacks, for which ShortDateOrder supplies the date order. The code flags are filled through
 * SCRCODEQ's current record, which is left on the last code.
 */
#include "keelmark/series/printable_list.h"

#include <array>
#include <utility>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/pictures/pictures.h"

namespace km::series {

namespace {

namespace sv = km::services;

bool IsOneOf(std::string_view code, std::initializer_list<std::string_view> codes)
{
    for (const auto c : codes) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

// The flags of every scoring code that the code itself leaves blank.
void CodeFlagDefaults()
{
    auto& codes = SCRCODEQ;
    for (long i = 1; i <= codes.records(); ++i) {
        codes.get(i);
        auto& c = codes.rec;
        // The penalty test searches inside this text, so "ZFP2" counts as "zfp"; the started and
        // finished tests compare the whole trimmed code, so "DNS2" does not count as "dns".
        const std::string lower = sv::Lower(sv::LeftJustify(c.CODE));
        const std::string clipped = sv::Lower(sv::Trimmed(c.CODE));
        if (sv::IsBlank(c.CAMETOSTARTAREA)) {
            c.CAMETOSTARTAREA = "Yes";
        }
        if (sv::IsBlank(c.DISCARDABLE)) {
            c.DISCARDABLE = "Yes";
        }
        if (sv::IsBlank(c.PENALTY)) {
            const bool penalty = lower.find("rdg") != std::string::npos || lower.find("scp") != std::string::npos ||
                                 lower.find("zfp") != std::string::npos || sv::SameText(c.METHOD, "fixed penalty");
            c.PENALTY = penalty ? "Yes" : "No";
        }
        if (sv::IsBlank(c.STARTED)) {
            c.STARTED = IsOneOf(clipped, {"dnc", "dns", "ocs", "bfd", "ufd"}) ? "No" : "Yes";
        }
        if (sv::IsBlank(c.FINISHED)) {
            // The list differs from the one for STARTED by "dnf" alone: such a boat started but
            // did not finish.
            c.FINISHED = IsOneOf(clipped, {"dnc", "dns", "ocs", "bfd", "dnf", "ufd"}) ? "No" : "Yes";
        }
        codes.put();
    }
}

} // namespace

std::string ShortDateOrder()
{
    const std::int32_t today = platform::pictures::Today();
    const std::string shortDate = platform::pictures::FormatDate(today, "@D17");
    const std::array<std::pair<const char*, const char*>, 6> orders{{
        {"@D6", "d/m/y"},
        {"@D2", "m/d/y"},
        {"@D10", "y/m/d"},
        {"@D6-", "d-m-y"},
        {"@D2-", "m-d-y"},
        {"@D10-", "y-m-d"},
    }};
    // The order of the table decides ties: on 5 May the day-first and month-first texts can come
    // out alike, and "d/m/y" wins.
    for (const auto& [picture, order] : orders) {
        if (platform::pictures::FormatDate(today, picture) == shortDate) {
            return order;
        }
    }
    return "d-m-y";
}

void SetListDocumentDefaults()
{
    // Added only to an empty table, so switches that already exist are kept.
    if (UIQ.records() == 0) {
        UIQ.clearRecord();
        UIQ.rec.LITE = 1;
        UIQ.add();
    }
    OptionDefaultSources sources;
    sources.remember = [](std::string_view key, std::string_view fallback) {
        return sv::GetSetting("Remember", std::string(key), std::string(fallback));
    };
    sources.dateSpec = [] { return ShortDateOrder(); };
    sources.uniqueId = [] { return MakeUniqueId(); };
    FillSeriesOptionDefaults(sources);
    CodeFlagDefaults();
    InheritFleetSettings();
}

} // namespace km::series
