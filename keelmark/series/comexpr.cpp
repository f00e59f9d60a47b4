/*
 * Turns a packed competitor selection into rows of one or two terms, tests a competitor against
 * those rows and words them for display. ParseComExpr fills the list first; the EvalComExpr forms
 * and ComExprListText then read the rows it left. A test passes at the first row whose terms both
 * hold, and a term with a key compares that field as a number or as a text. The list also carries
 * the set of messages already shown, which testing adds to and parsing empties.
 */
#include "keelmark/series/comexpr.h"

#include <array>
#include <utility>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/eval/eval.h"

namespace km::series {

namespace {

using km::services::IsBlank;
using km::services::SameText;

// The width of V1 and V2 in a row, so a longer field text is compared by no more than a stored
// value can hold.
constexpr std::size_t kFieldValueWidth = 100;

// Within a message operation each text is shown once in all; outside one, once per condition list.
void Report(ComExprList* list, const std::string& text)
{
    // Inside an operation the list's own set is neither read nor filled, so the same list can
    // still show that text once after the operation.
    if (km::services::InMessageOperation()) {
        km::services::ShowMessageOncePerOperation(text);
    } else if (list == nullptr || list->reported.insert(text).second) {
        km::services::MyMessage(text);
    }
}

enum class Op { Eq, Ne, Gt, Lt, Ge, Le, Illegal };

// Expects blank operators to have become "=" already, as ParseComExpr does; a blank one passed
// here would come out as Illegal.
Op OperatorOf(std::string_view text)
{
    static const std::array<std::pair<const char*, Op>, 6> kOperators{
        {{"=", Op::Eq}, {"<>", Op::Ne}, {">", Op::Gt}, {"<", Op::Lt}, {">=", Op::Ge}, {"<=", Op::Le}}};
    for (const auto& [name, op] : kOperators) {
        if (SameText(text, name)) {
            return op;
        }
    }
    return Op::Illegal;
}

// One term: the current competitor's field `key` compared with `value`.
// The competitor a selection is tested on: an entry read in place, and the flight it is tested in
// when that is not its own (a race's starts select the competitor in the flight it sails there).
struct TestedCompetitor {
    const ComRecord& com;
    const std::string_view* flight = nullptr;
};

// The competitor's field as the term reads it: the flight it is tested in for FLIGHT, cut and
// clipped as the field would hold it.
std::string TestedField(const TestedCompetitor& tested, const ComField& field)
{
    // FindCompField returns pointers into one lasting index, so the address alone tells whether a
    // term reads FLIGHT, whatever letter case its key was typed in.
    static const ComField* const flightField = FindCompField("flight");
    if (tested.flight != nullptr && &field == flightField) {
        return decltype(ComRecord::FLIGHT)(*tested.flight).str();
    }
    return CompFieldText(tested.com, field);
}

// A term without a key holds, which lets a row with a single term pass on that term alone. A key
// that names no field is reported and then compared as an empty text: xyz = Red fails, while xyz
// <> Red holds.
bool TermHolds(ComExprList& list, const TestedCompetitor& tested, std::string_view key, std::string_view op,
               std::string_view value)
{
    if (IsBlank(key)) {
        return true;
    }
    std::string x;
    if (const ComField* field = FindCompField(key); field != nullptr) {
        x = TestedField(tested, *field);
        if (x.size() > kFieldValueWidth) {
            x.resize(kFieldValueWidth);
        }
    } else {
        // The field access's own message, under this operation's once-only rule.
        Report(&list, "Cannot find field " + std::string(key));
    }

    const Op c = OperatorOf(op);
    if (c == Op::Illegal) {
        Report(&list, km::services::Translate("Illegal condition") + " " + std::string(op));
        return true;
    }
    double xn = 0;
    double vn = 0;
    // Both sides must read as numbers for a numeric comparison: 100 > 9 holds that way, whereas
    // character by character 100 would sort before 9. If either side does not, both are compared
    // as texts.
    if (platform::eval::ReadsAsNumber(x, &xn) && platform::eval::ReadsAsNumber(value, &vn)) {
        switch (c) {
        case Op::Eq:
            return platform::eval::NearlyEqual(xn, vn);
        case Op::Ne:
            return !platform::eval::NearlyEqual(xn, vn);
        case Op::Gt:
            return xn > vn;
        case Op::Lt:
            return xn < vn;
        case Op::Ge:
            return xn >= vn;
        // Only Le is left here, because Illegal has returned above.
        default:
            return xn <= vn;
        }
    }
    switch (c) {
    case Op::Eq:
        return SameText(x, value);
    case Op::Ne:
        return !SameText(x, value);
    case Op::Gt:
        return platform::eval::CompareTexts(x, value) > 0;
    case Op::Lt:
        return platform::eval::CompareTexts(x, value) < 0;
    case Op::Ge:
        return platform::eval::CompareTexts(x, value) >= 0;
    default:
        return platform::eval::CompareTexts(x, value) <= 0;
    }
}

// The heading of the competitor-field column of a key, or the key when it has none.
std::string Heading(const std::string& key)
{
    // Walks the entries in place instead of calling GetColumn, which would change COLQ's current
    // record under a caller that is using it.
    const auto& cols = km::series::COLQ;
    for (long i = 1; i <= cols.records(); ++i) {
        const auto& col = cols.at(i);
        if (col.WHAT == km::series::kColField && SameText(col.SPEC.str(), key)) {
            if (!IsBlank(col.NAME.str()) && !SameText(col.NAME.str(), "BLANK")) {
                return col.NAME.str();
            }
            break;
        }
    }
    return key;
}

std::string TermText(const std::string& field, const std::string& op, const std::string& value)
{
    if (IsBlank(field)) {
        return {};
    }
    return km::services::Clip(Heading(field)) + km::services::Clip(op) + km::services::Clip(value);
}

} // namespace

void ParseComExpr(ComExprList& list, std::string_view packed)
{
    list.free();
    list.clearRecord();
    list.reported.clear();
    if (IsBlank(packed)) {
        return;
    }
    auto part = [&](long n) { return km::services::FieldAt("^", packed, n); };
    for (long k = 1; k <= 3; ++k) {
        ComExprRecord& r = list.rec;
        r = ComExprRecord{};
        r.F1 = part(4 * k - 3);
        r.C1 = part(12 + 2 * k - 1);
        r.V1 = part(4 * k - 2);
        r.F2 = part(4 * k - 1);
        r.C2 = part(12 + 2 * k);
        r.V2 = part(4 * k);
        // Defaults are set before the terms are moved below, so a second term that becomes the
        // first already has its operator.
        if (IsBlank(r.C1.str())) {
            r.C1 = "=";
        }
        if (IsBlank(r.C2.str())) {
            r.C2 = "=";
        }
        // Keeps the rule that a row's first term has a key: a line of ^^class^Laser is stored as
        // class = Laser with no second term. If both keys are blank, F1 stays blank and the line
        // is not added.
        if (IsBlank(r.F1.str())) {
            r.F1 = r.F2;
            r.C1 = r.C2;
            r.V1 = r.V2;
            r.F2 = "";
            r.C2 = "";
            r.V2 = "";
        }
        if (!IsBlank(r.F1.str())) {
            list.add();
        }
    }
}

namespace {

// An empty list selects everyone. The second term is tested only when the first holds, so an
// illegal operator in it goes unreported until some competitor passes the first. Testing changes
// only the list's message set, so the row reference stays valid.
std::int32_t Evaluate(ComExprList& list, const TestedCompetitor& tested)
{
    if (list.records() == 0) {
        return 1;
    }
    for (long i = 1; i <= list.records(); ++i) {
        const ComExprRecord& row = list.at(i);
        if (TermHolds(list, tested, row.F1.view(), row.C1.view(), row.V1.view()) &&
            TermHolds(list, tested, row.F2.view(), row.C2.view(), row.V2.view())) {
            return 1;
        }
    }
    return 0;
}

} // namespace

std::int32_t EvalComExpr(ComExprList& list)
{
    // With no flight given, FLIGHT is read from the record like the other fields.
    return Evaluate(list, TestedCompetitor{COMQ.rec});
}

std::int32_t EvalComExpr(ComExprList& list, const ComRecord& com, std::string_view flight)
{
    return Evaluate(list, TestedCompetitor{com, &flight});
}

// The list lasts for this one call, so outside a message operation each call parses again and may
// repeat a message. A loop over competitors should keep a parsed list instead.
std::int32_t ComExprMatches(std::string_view packed)
{
    ComExprList list;
    ParseComExpr(list, packed);
    return EvalComExpr(list);
}

std::string ComExprText(std::string_view packed)
{
    ComExprList list;
    ParseComExpr(list, packed);
    return ComExprListText(list);
}

std::string ComExprListText(const ComExprList& list)
{
    std::string text;
    for (long i = 1; i <= list.records(); ++i) {
        const ComExprRecord& row = list.at(i);
        const std::string first = TermText(row.F1.str(), row.C1.str(), row.V1.str());
        const std::string second = TermText(row.F2.str(), row.C2.str(), row.V2.str());
        std::string line;
        // Brackets appear only around two joined terms, so a single term reads plainly between the
        // ORs.
        if (!first.empty() && !second.empty()) {
            line = "(" + first + " AND " + second + ")";
        } else {
            line = first.empty() ? second : first;
        }
        if (IsBlank(line)) {
            continue;
        }
        if (!text.empty()) {
            text += " OR ";
        }
        text += line;
    }
    text = km::services::LeftJustify(text);
    if (IsBlank(text)) {
        return "All competitors";
    }
    // Three rows with both terms at full width would come to 1289 characters, so the text can end
    // in the middle of a term.
    if (text.size() > kComExprWidth) {
        text.resize(kComExprWidth);
    }
    return text;
}

} // namespace km::series
