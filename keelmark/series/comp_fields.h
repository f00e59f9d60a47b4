#pragma once

// Competitor fields by key: every field of the competitor record except HANDLE and ISHIGHPT is read
// and written by a text key, its label in lower case ("sailno", "nett", "helmname"); 211 keys. Keys
// are matched after lower-casing, with trailing blanks ignored (leading blanks count). The mixed-case
// codes of the field columns ("HelmName") name the same fields, and the series file stores each field
// under "comp" followed by its key.
//
// GetCompField and SetCompField work on the competitor table's current record, COMQ.rec; neither
// fetches nor stores an entry.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "keelmark/series/tables.h"
#include "seriesrecords/whole_numbers.h"

namespace km::series {

// ---- The competitor fields ----------------------------------------------------------------------

// One field of the competitor record with what is derived from its label.
struct ComField {
    int number = 0; // 1..213, record order
    FieldDesc<ComRecord> desc;
    std::string_view key;     // the label in lower case; empty for HANDLE and ISHIGHPT
    std::string_view fileKey; // "comp" + key, "comphigh" for ISHIGHPT; empty for HANDLE
    int fileOrder = 0;        // place among a competitor's records in the series file; 0: not written
    bool multiLine = false;   // line breaks encoded in the series file
};

// All 213 fields in record order (field n is element n - 1).
std::span<const ComField> ComFields();
// The competitor's records in series-file order: the 211 keyed fields, then ISHIGHPT ("comphigh").
std::span<const ComField* const> ComFileFields();
// The field of a key, or null when the key names none (no message).
const ComField* FindCompField(std::string_view key);
// The field number (1..213) of a key; 0 when it names none.
int CompFieldNumber(std::string_view key);

// ---- The current competitor by key -------------------------------------------------------------

// The field named by `key` in COMQ.rec: a text as stored (without trailing blanks), a whole-number
// field in decimal ("0", "-3"). An unknown key shows "Cannot find field " followed by the key as
// passed and gives an empty text.
std::string GetCompField(std::string_view key);
// The same field of a competitor entry that the caller holds (read in place, nothing copied to rec).
std::string GetCompField(const ComRecord& com, std::string_view key);
// Stores `value` into the field named by `key` in COMQ.rec: a text as the series file reads it back
// (seriesrecords/field_text.h: a line break between two words a blank, every other character below
// a space taken out; a multi-line field keeps its line breaks, each as CR LF), cut at the field's
// width; a whole number by TextToWhole. Every text a window, an import or the series file gives a
// competitor field is stored so. An unknown key shows the message and changes nothing.
void SetCompField(std::string_view key, std::string_view value);
// 1 when `key` is one of the 211 keys, else 0; never shows a message.
int IsCompFieldKey(std::string_view key);

// The same for any competitor record and a known field.
std::string CompFieldText(const ComRecord& record, const ComField& field);
void SetCompFieldText(ComRecord& record, const ComField& field, std::string_view value);

// ---- Numbers in texts ---------------------------------------------------------------------------

// The series file's rule for whole numbers in texts (seriesrecords/whole_numbers.h), which the
// series data reads its texts by too.
using seriesrecords::TextToWhole;
using seriesrecords::TextToWhole64;

// ---- The unknown-field message ------------------------------------------------------------------

// An unknown key shows "Cannot find field <key>"; within a message operation (message_service.h)
// only the first one, so that an operation that reads a field of every competitor tells the user
// once, not once per competitor.

} // namespace km::series
