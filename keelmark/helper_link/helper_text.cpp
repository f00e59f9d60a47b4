// The series text of the helper link: one record a line, four quoted fields separated by commas and
// a CR after it. The fields are escaped (platform/link/link_messages.h) so that a quote or a line
// break inside a value reaches the helper as it stands.

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/helper_link/helper_state.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/link/link_messages.h"

namespace km::helper_link {
namespace {

namespace sv = km::services;

void AppendField(std::string& line, const std::string& field, bool last)
{
    line += '"';
    line += platform::link::EscapeLinkField(sv::Clip(field));
    line += last ? "\"" : "\",";
}

} // namespace

void HelperTextStart()
{
    km::scoring::HelperOutText().clear();
    State().cut = false;
}

bool HelperTextRecord(const km::series_file::SeriesRecord& record)
{
    auto& state = State();
    if (state.oneRace && sv::TextToReal(record.RACHANDLE) != state.resultRace) {
        return false; // the results of one race asked for: the other races' results are left out
    }
    std::string line;
    AppendField(line, record.PROPERTY, false);
    AppendField(line, record.VALUE, false);
    AppendField(line, record.COMHANDLE, false);
    AppendField(line, record.RACHANDLE, true);
    line += '\r';
    std::string& out = km::scoring::HelperOutText();
    // The text stays shorter than the limit by at least one character, as the link's answer has
    // always been. A text that does not fit is never sent (helper_link.cpp).
    if (out.size() + line.size() >= state.outgoingLimit) {
        sv::MyMessage(sv::Translate("Buffer overflow at Addline - SaveToFile"));
        state.cut = true;
        return true;
    }
    out += line;
    return false;
}

} // namespace km::helper_link
