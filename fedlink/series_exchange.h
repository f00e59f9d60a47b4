#pragma once

// The series as Fedlink exchanges it with the main program over the helper link: the competitors
// (the reply to Msg::Competitors) become the persons and boats, the extra values (the reply to
// Msg::ExtraRecords) are kept, and every person's fields and the extra values go back as one-record
// messages that the main program applies at once.
//
// Values travel escaped, so a comma, quote or line break in a name reaches the series whole; and
// nothing that comes from the main program is ever run or shown as markup.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fedlink/boats.h"
#include "fedlink/people.h"
#include "helperlink/helper_link.h"

namespace fedlink {

// The series values that the main program keeps for Fedlink, numbered 1 to 20 (0 unused): 1 the
// event's federation id, 3 the upload code, 4 the title, 5 to 7 the class, gender and division id.
using ExtraValues = std::array<std::string, 21>;
inline constexpr int kEventId = 1;
inline constexpr int kUploadCode = 3;
inline constexpr int kTitle = 4;
inline constexpr int kClassId = 5;
inline constexpr int kGender = 6;
inline constexpr int kDivisionId = 7;

// Reads the competitors' reply into the persons and boats, replacing what they held (a second
// fetch gives one copy of each, not two).
void ReadCompetitors(std::string_view reply, cComp& people, cBoat& boats);
// Reads the extra values' reply: entries 1 to 19.
void ReadExtraValues(std::string_view reply, ExtraValues& extras);

// The notes of a helm or crew as Fedlink keeps them: the person's colour state as the number at
// their start (blanks before it skipped, a blank after it), then the user's own text. Notes that
// start with no colour state are the user's text whole.
struct PersonNotes {
    std::int32_t colour = 0;
    std::string text;
};
PersonNotes ReadPersonNotes(const std::string& notes);
// The notes that go back: a blank and the colour state, then a blank and the user's text if any.
std::string PersonNotesText(std::int32_t colour, const std::string& text);

// The texts of the record messages that send person i back to its competitor.
std::vector<std::string> PersonMessages(const cComp& people, std::int32_t i);
// The texts that replace the main program's extra values 1 to 19 and set 1 to 20.
std::vector<std::string> ExtraValueMessages(const ExtraValues& extras);

// What the exchange shows while it runs.
struct ExchangeDisplay {
    std::function<void(const std::string& text, const std::string& caption)> message;
    std::function<void(const std::string& text)> status;
};

inline constexpr int kSendPersons = 1;
inline constexpr int kSendExtras = 2;

class SeriesExchange {
public:
    SeriesExchange(helperlink::HelperLink& link, ExchangeDisplay display) : link_(link), display_(std::move(display)) {}

    // Fetches the extra values, the races (read and dropped) and the competitors; false when the
    // main program did not answer them all.
    bool fetch(cComp& people, cBoat& boats, ExtraValues& extras);
    // Sends the persons (kSendPersons) and the extra values (kSendExtras); false when a message
    // went unanswered or a person could not be sent.
    bool send(int parts, const cComp& people, const ExtraValues& extras);

private:
    helperlink::HelperLink& link_;
    ExchangeDisplay display_;
};

} // namespace fedlink
