#pragma once

// Competitor selections. Starts, prizes, publishing and several dialogs choose competitors with a
// packed selection: one text of 18 parts separated by "^" (no escaping, so a value cannot hold "^"):
//   parts 1-4    line 1: first field key, first value, second field key, second value
//   parts 5-8    line 2, the same
//   parts 9-12   line 3, the same
//   parts 13-18  the operators of the six terms in the same order (=, <>, >, <, >=, <=; blank is =)
// A competitor is selected when it satisfies one line; a line holds when both its terms do. A blank
// text, or one without any field key, selects everyone. Example:
//   fleet^Gold^class^Laser^sailno^100^^^^^^^=^=^>^=^=^=
// selects fleet Gold and class Laser, and everyone whose sail number is above 100.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "keelmark/series/tables.h"
#include "platform/tables/table.h"

namespace km::series {

// ---- The condition list -------------------------------------------------------------------------

// One line of a selection: a first term that is never blank and an optional second term.
struct ComExprRecord {
    platform::tables::Text<100> F1; // field key of the first term
    platform::tables::Text<10> C1;  // its operator
    platform::tables::Text<100> V1; // its value
    platform::tables::Text<100> F2; // field key of the second term; blank: no second term
    platform::tables::Text<10> C2;
    platform::tables::Text<100> V2;
};

// The parsed form of a selection; every user that tests many competitors against one selection
// keeps one. It also remembers the messages it has shown, so that it shows each only once.
class ComExprList : public platform::tables::Table<ComExprRecord> {
public:
    std::set<std::string> reported;
};

// The longest packed text and display text.
inline constexpr std::size_t kComExprWidth = 500;

// ---- Operations ---------------------------------------------------------------------------------

// Empties the list and fills it with one row per line that has a field key.
void ParseComExpr(ComExprList& list, std::string_view packed);
// 1 when the competitor in COMQ's current record satisfies a line of the list (or the list is
// empty), else 0.
std::int32_t EvalComExpr(ComExprList& list);
// The same for a competitor entry read in place, tested as if its FLIGHT were `flight`.
std::int32_t EvalComExpr(ComExprList& list, const ComRecord& com, std::string_view flight);
// ParseComExpr and EvalComExpr in one call, with a list of its own.
std::int32_t ComExprMatches(std::string_view packed);
// The selection for people: "(Fleet=Gold AND Class=Laser) OR SailNo>100", headings of the grid's
// columns in place of field keys; "All competitors" when it selects everyone.
std::string ComExprText(std::string_view packed);
// The same text of a parsed selection.
std::string ComExprListText(const ComExprList& list);

// ---- Messages of many tests ---------------------------------------------------------------------
//
// An illegal operator ("=>" is not one of the six) shows "Illegal condition =>" and the term holds.
// An operation tells the user once, not once per competitor tested: a condition list reports each
// message once, and within a message operation (a rescore, a load; message_service.h) each illegal
// operator and each unknown field key is reported once in all.

} // namespace km::series
