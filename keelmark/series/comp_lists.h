#pragma once

// Competitor field lists and values: the fields the series has columns for, a guess of the field a
// free text means, the distinct values of one field, and whether a competitor's field differs from
// a value.

#include <string>
#include <string_view>

#include "keelmark/services/uq.h"

namespace km::series {

// Empties the list and adds one entry per field column of COLQ: STR the code (or, with headings, the
// column's heading, the code standing in for a "BLANK" heading), STR2 the code with headings (else
// blank), INT the column's RANK, INT2 its visibility (1 on screen and published, 2 on screen only,
// 3 published only, 4 neither). The list is in order of INT2, then INT, then STR. COLQ's current
// record ends on its last entry.
void FillCompFieldList(km::services::UQ& list, bool withHeadings);
// The code of the field column a heading such as a CSV file's means: the first in COLQ whose heading
// text (NAME) or code (SPEC) is `text`, compared by letters and digits only, without regard to case
// ("Sail No." is SailNo); else the column of the field that entry lists head with that word ("Sail",
// "Nation", ...; a role such as "Helm" or "Owner" is that person's name, and "Email" and the other
// details of a person are the helm's); else the first whose heading text or code lies inside `text`
// or holds it (ContainsText). Empty when none does or the text has no letter or digit.
std::string FindColumnByHeading(std::string_view text);
// Empties the list and fills STR with the distinct non-blank values of the field named by `key` over
// all competitors, in ascending byte order. A blank key leaves the list empty and reads no
// competitor; otherwise COMQ's current record ends on the last competitor. An unknown key is told
// once and leaves the list empty.
void CollectCompFieldValues(km::services::UQ& list, std::string_view key);
// 1 when the current competitor's field named by `key` differs from `value` (SameText), else 0; 0
// for a blank key.
int CompFieldDiffers(std::string_view key, std::string_view value);

// Adds `value` to a value list kept in ascending byte order of STR, unless the list holds it already
// (as the distinct-value lists are built).
void AddDistinctValue(km::services::UQ& list, std::string value);

} // namespace km::series
