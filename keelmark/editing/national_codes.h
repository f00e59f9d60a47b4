#pragma once

// The three-letter codes of the national sailing authorities, offered in the nationality drop list
// of the Edit competitor window beside the nationalities the series uses.

#include "keelmark/services/uq.h"

namespace km::editing {

// Merges the 147 codes into a list of texts (STR) kept in ascending byte order, which already holds
// the nationalities in use: each text once, case kept ("gbr" stays beside "GBR").
void FillNationCodes(km::services::UQ& list);
// Adds the list's row buffer (its STR) at its place in key order unless a row has that key already.
// Always answers 0, "go on".
int AddNationCode(km::services::UQ& list);

} // namespace km::editing
