#pragma once

// The scoring systems of the series (SCRQ) and the result codes of every system (SCRCODEQ).
//
// SCRQ holds top-level systems (PARENT 0), one of which scores the series (the series option
// serscoringhandle), and fleet systems (PARENT = a top-level HANDLE) that hold what changes when a
// group of competitors (competitor field FIELD = VALUE) is scored separately. Both tables are series
// data, emptied when a series is created or loaded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/services/uq.h"
#include "platform/tables/table.h"

namespace km::series {

// ---- The scoring-system record -----------------------------------------------------------------
//
// One line per field, in record order: X(LABEL, TYPE, WIDTH, FILE_ORDER, FILE_KEY, MULTILINE).
// FILE_ORDER is the place of the field's record among the 73 "scr" records that the series file
// writes for one system (0: HANDLE, which travels in the record's handle column). FILE_KEY is that
// record's key: "scr" and the lower-cased label, except RATINGMODE ("scrratingvalue") and the three
// keys written with capitals. MULTILINE marks the one text stored with its line breaks encoded.
// The record, its field descriptions, the key look-up and the file order all come from this list.
#define KM_SCRQ_FIELDS(X)                                                                                              \
    X(HANDLE, LONG, 0, 0, "", false)                                                                                   \
    X(PARENT, LONG, 0, 18, "scrparent", false)                                                                         \
    X(NAME, STRING, 100, 17, "scrname", false)                                                                         \
    X(FIELD, STRING, 100, 19, "scrfield", false)                                                                       \
    X(FIELD2, STRING, 100, 20, "scrfield2", false)                                                                     \
    X(SFIELD, STRING, 100, 21, "scrsfield", false)                                                                     \
    X(SFIELD2, STRING, 100, 22, "scrsfield2", false)                                                                   \
    X(HOTKEY, LONG, 0, 16, "scrhotkey", false)                                                                         \
    X(NOTES, STRING, 1000, 24, "scrnotes", true)                                                                       \
    X(HIGHPOINTFORMULA, STRING, 100, 26, "scrhighpointformula", false)                                                 \
    X(LOWPOINTFORMULA, STRING, 100, 27, "scrlowpointformula", false)                                                   \
    X(CUSTOMHIGHPOINTS, STRING, 100, 28, "scrcustomhighpoints", false)                                                 \
    X(WINDINDEXEDA, STRING, 100, 29, "scrwindindexeda", false)                                                         \
    X(WINDINDEXEDB, STRING, 100, 30, "scrwindindexedb", false)                                                         \
    X(QUALPROFILE, STRING, 1000, 33, "scrqualprofile", false)                                                          \
    X(DISCARDLIST, STRING, 1000, 54, "scrdiscardlist", false)                                                          \
    X(RATSYSA, STRING, 100, 31, "scrratsysa", false)                                                                   \
    X(RATSYSB, STRING, 100, 32, "scrratsysb", false)                                                                   \
    X(CUSTOMPOINTS, STRING, 500, 25, "scrcustompoints", false)                                                         \
    X(EXPR, STRING, 500, 34, "screxpr", false)                                                                         \
    X(EXPR2, STRING, 500, 35, "screxpr2", false)                                                                       \
    X(EXPR3, STRING, 500, 36, "screxpr3", false)                                                                       \
    X(RATINGSYSTEM, STRING, 100, 49, "scrratingsystem", false)                                                         \
    X(RACETIES, STRING, 100, 44, "scrraceties", false)                                                                 \
    X(POINTSACCUMULATION, STRING, 100, 47, "scrpointsaccumulation", false)                                             \
    X(POINTSPLACES, STRING, 100, 45, "scrpointsplaces", false)                                                         \
    X(SUPPRESSZERO, STRING, 5, 46, "scrsuppresszero", false)                                                           \
    X(POINTSSYSTEM, STRING, 100, 48, "scrpointssystem", false)                                                         \
    X(RATINGMODE, STRING, 10, 50, "scrratingvalue", false)                                                             \
    X(WINDSTRENGTHS, STRING, 100, 51, "scrwindstrengths", false)                                                       \
    X(UPDATERATINGS, STRING, 10, 52, "scrupdateratings", false)                                                        \
    X(EXCELLINK, LONG, 0, 71, "scrExcelLink", false)                                                                   \
    X(EXCELLASTRACE, LONG, 0, 72, "scrExcelLastRace", false)                                                           \
    X(CUSTOMTEMPLATE, STRING, 120, 73, "scrCustomTemplate", false)                                                     \
    X(BACKCALCPERCENT, LONG, 0, 53, "scrbackcalcpercent", false)                                                       \
    X(INCLUDEDISCARDS, STRING, 10, 39, "scrincludediscards", false)                                                    \
    X(TIE0, STRING, 10, 37, "scrtie0", false)                                                                          \
    X(TIE1, STRING, 10, 38, "scrtie1", false)                                                                          \
    X(TIE2, STRING, 10, 40, "scrtie2", false)                                                                          \
    X(TIE2BACK, STRING, 10, 41, "scrtie2back", false)                                                                  \
    X(TIE2STARTS, STRING, 10, 42, "scrtie2starts", false)                                                              \
    X(TIEFINALS, STRING, 10, 43, "scrtiefinals", false)                                                                \
    X(FLIGHTS, STRING, 10, 55, "scrflights", false)                                                                    \
    X(FINALS, STRING, 10, 56, "scrfinals", false)                                                                      \
    X(FINALSFIRST, STRING, 10, 60, "scrfinalsfirst", false)                                                            \
    X(FINALSSTICKYQ, STRING, 10, 59, "scrfinalsstickyq", false)                                                        \
    X(FINALSDISCARDP, STRING, 100, 57, "scrfinalsdiscardp", false)                                                     \
    X(FINALSDISCARDMIN, STRING, 100, 58, "scrfinalsdiscardmin", false)                                                 \
    X(LOWWEIGHT, STRING, 10, 61, "scrlowweight", false)                                                                \
    X(MEDAL, STRING, 10, 62, "scrmedal", false)                                                                        \
    X(MEDALMAX, STRING, 10, 70, "scrmedalmax", false)                                                                  \
    X(MEDALRACE, STRING, 10, 63, "scrmedalrace", false)                                                                \
    X(MEDALYESNOTDISCARDABLE, STRING, 10, 64, "scrmedalyesnotdiscardable", false)                                      \
    X(MEDALYESMULTIPLY, STRING, 10, 65, "scrmedalyesmultiply", false)                                                  \
    X(MEDALYESTIE, STRING, 10, 66, "scrmedalyestie", false)                                                            \
    X(MEDALNONOTDISCARDABLE, STRING, 10, 67, "scrmedalnonotdiscardable", false)                                        \
    X(MEDALNOMULTIPLY, STRING, 10, 68, "scrmedalnomultiply", false)                                                    \
    X(MEDALNOTIE, STRING, 10, 69, "scrmedalnotie", false)                                                              \
    X(VALUE, STRING, 100, 23, "scrvalue", false)                                                                       \
    X(FOLLOWCODES, LONG, 0, 3, "scrfollowcodes", false)                                                                \
    X(FOLLOWRATINGSYSTEM, LONG, 0, 4, "scrfollowratingsystem", false)                                                  \
    X(FOLLOWRATINGMODE, LONG, 0, 5, "scrfollowratingmode", false)                                                      \
    X(FOLLOWPOINTSSYSTEM, LONG, 0, 6, "scrfollowpointssystem", false)                                                  \
    X(FOLLOWCOEFFICIENTS, LONG, 0, 7, "scrfollowcoefficients", false)                                                  \
    X(FOLLOWCUSTOMEXPRS, LONG, 0, 8, "scrfollowcustomexprs", false)                                                    \
    X(FOLLOWSERIESTIES, LONG, 0, 9, "scrfollowseriesties", false)                                                      \
    X(FOLLOWOVERALLPOINTS, LONG, 0, 10, "scrfollowoverallpoints", false)                                               \
    X(FOLLOWDISCARDS, LONG, 0, 11, "scrfollowdiscards", false)                                                         \
    X(FOLLOWRACETIES, LONG, 0, 12, "scrfollowraceties", false)                                                         \
    X(FOLLOWFLIGHTS, LONG, 0, 13, "scrfollowflights", false)                                                           \
    X(FOLLOWPOINTSPLACES, LONG, 0, 14, "scrfollowpointsplaces", false)                                                 \
    X(FOLLOWQUALIFICATION, LONG, 0, 15, "scrfollowqualification", false)                                               \
    X(FOLLOWCHAMP, LONG, 0, 1, "scrfollowchamp", false)                                                                \
    X(FOLLOWMEDAL, LONG, 0, 2, "scrfollowmedal", false)

struct ScrRecord {
    KM_SCRQ_FIELDS(TABLE_DECLARE_FIELD)
};

// ---- The code record ---------------------------------------------------------------------------
//
// X(LABEL, TYPE, WIDTH, PART): PART is the field's place among the 17 "|"-separated parts of the
// series file's "scrcode" value (parts 8 to 11 hold the word "spare"; 0: not stored).
#define KM_SCRCODEQ_FIELDS(X)                                                                                          \
    X(CODE, STRING, 10, 1)                                                                                             \
    X(METHOD, STRING, 40, 2)                                                                                           \
    X(VALUE, STRING, 10, 3)                                                                                            \
    X(DISCARDABLE, STRING, 10, 4)                                                                                      \
    X(CAMETOSTARTAREA, STRING, 10, 5)                                                                                  \
    X(STARTED, STRING, 10, 12)                                                                                         \
    X(FINISHED, STRING, 10, 13)                                                                                        \
    X(PENALTY, STRING, 10, 14)                                                                                         \
    X(FORMAT, STRING, 10, 16)                                                                                          \
    X(DESC, STRING, 100, 17)                                                                                           \
    X(RACES, STRING, 20, 6)                                                                                            \
    X(OPTIONS, STRING, 10, 7)                                                                                          \
    X(HANDLE, LONG, 0, 15)                                                                                             \
    X(KEYCODE, STRING, 10, 0)

struct ScrCodeRecord {
    KM_SCRCODEQ_FIELDS(TABLE_DECLARE_FIELD)
};

using ScrFieldDesc = platform::tables::FieldDesc<ScrRecord>;
using ScrCodeFieldDesc = platform::tables::FieldDesc<ScrCodeRecord>;

inline constexpr std::size_t kScrFieldCount = 74;
inline constexpr std::size_t kScrFileFieldCount = 73;
inline constexpr std::size_t kScrCodeFieldCount = 14;
inline constexpr std::size_t kScrCodeValueParts = 17;

// Every field of the scoring-system record, in record order (index 0 is HANDLE).
struct ScrFieldInfo {
    ScrFieldDesc desc;
    int fileOrder = 0;        // 1..73, 0 for HANDLE
    std::string_view fileKey; // as the series file writes it; empty for HANDLE
    bool multiLine = false;
};
const std::array<ScrFieldInfo, kScrFieldCount>& ScrFields();

// Record index (0-based) of the field with this label (any case); -1 when there is none.
constexpr int ScrFieldIndex(std::string_view label);
// The field that a series-file key ("scrname", "scrratingvalue", "scrExcelLink" ...) sets, compared
// without regard to case; nullptr for a key that names no field.
const ScrFieldInfo* FindScrFileKey(std::string_view key);
// The 73 stored fields in the order the series file writes them.
const std::array<const ScrFieldInfo*, kScrFileFieldCount>& ScrFileOrder();
// A field's value as the series file holds it: numbers in decimal, texts as they stand.
std::string ScrFieldText(const ScrRecord& record, const ScrFieldInfo& field);

// Every field of the code record, in record order, with its place in the "scrcode" value.
struct ScrCodeFieldInfo {
    ScrCodeFieldDesc desc;
    int valuePart = 0;
};
const std::array<ScrCodeFieldInfo, kScrCodeFieldCount>& ScrCodeFields();
// The series file's "scrcode" value of a code: 17 parts joined by "|", texts without trailing
// blanks and encoded (seriesrecords/joined_parts.h: a "|" typed in a description cannot split the
// value), "spare" in parts 8 to 11, the owning system's handle in decimal, the description cut as
// FitScrCodeTexts cuts it. KEYCODE is not stored.
std::string ScrCodeValue(const ScrCodeRecord& code);
// Cuts the code's texts as its value is written, so that the value fits its record: the description
// at a whole character, as far as needed; the other texts give way, the longest first, only when the
// description cannot make room. Every store of a code's texts takes them so: the series then holds
// what its saved file gives back.
void FitScrCodeTexts(ScrCodeRecord& code);
// Fills a cleared code record from a "scrcode" value, its texts decoded and cut as FitScrCodeTexts
// cuts them: an OPTIONS of exactly "spare" reads blank, parts 8 to 11 are ignored, the handle is read
// by the series' text-to-number rule (TextToWhole: the whole part of the number the text begins with,
// 0 without digits), KEYCODE is CODE lower-cased.
ScrCodeRecord ReadScrCodeValue(std::string_view value);

// ---- The tables --------------------------------------------------------------------------------

// A list of systems with the layout of SCRQ, in HANDLE order.
class ScrList : public platform::tables::Table<ScrRecord> {
public:
    ScrList();
};
// A list of codes with the layout of SCRCODEQ, in (HANDLE, KEYCODE) order.
class ScrCodeList : public platform::tables::Table<ScrCodeRecord> {
public:
    ScrCodeList();
};

// The key orders of the two layouts.
const platform::tables::Key<ScrRecord>& ScrHandleKey();
const platform::tables::Key<ScrCodeRecord>& ScrCodeKey();

// The scoring systems; the current record is the current scoring system.
extern ScrList SCRQ;
// The result codes of every system.
extern ScrCodeList SCRCODEQ;

// Empties both tables and their current records (a new or loaded series, a test's clean start).
void ClearScoringTables();

// ---- Finding and selecting systems ------------------------------------------------------------
//
// Operations that only search or count leave the current system (its record buffer, unsaved changes
// included) as they found it.

// Makes the system with this handle current; not found when no system has it (the current record is
// then unchanged).
platform::tables::Found SelectScoringSystem(std::int32_t handle);
// HANDLE of the current system.
std::int32_t CurrentScoringSystemHandle();
// Makes the series' remembered top system (serscoringhandle) current; when that names no top-level
// system, the first top-level system in table order becomes current and remembered. Without any
// top-level system serscoringhandle is 0 and nothing is current.
void SelectTopScoringSystem();
// Makes current the first fleet system of that parent whose FIELD and VALUE are SameText as the
// given texts; when none is, the current system stays current. Returns 1 when one was found.
int SelectFleetScoringSystem(std::int32_t parent, std::string_view field, std::string_view value);
// The number of top-level systems.
int CountTopScoringSystems();
// One row per fleet system of the parent: STR FIELD, STR2 VALUE, INT HANDLE; in STR2 order.
void ListFleetScoringSystems(services::UQ& list, std::int32_t parent);
// One row per top-level system: STR NAME, INT HANDLE; in STR order.
void ListTopScoringSystems(services::UQ& list);

// ---- Deleting and copying systems and codes ---------------------------------------------------

// Deletes the system with this handle and its codes, then its fleet systems and their codes. Does
// not set the series-changed flag; callers do.
void DeleteScoringSystem(std::int32_t handle);
// Number of codes of a system in SCRCODEQ.
int CountCodes(std::int32_t handle);
// Deletes every code of a system from a code table or list.
void DeleteSystemCodes(std::int32_t handle, ScrCodeList& codes);
// The system's codes in SCRCODEQ become a copy of the list's rows (whatever their HANDLE).
void AddCodesToSystem(const ScrCodeList& list, std::int32_t handle);
// Empties the list and copies every code of the system into it.
void GetSystemCodes(std::int32_t handle, ScrCodeList& list);
// Empties the target and copies every row of the source, KEYCODE recomputed, in key order.
void CopyCodeList(const ScrCodeList& source, ScrCodeList& target);
// Empties the target and copies every row of the source in HANDLE order.
void CopyScoringSystemList(const ScrList& source, ScrList& target);

// ---- Helpers shared by the scoring modules -----------------------------------------------------

// KEYCODE of a code: lower case, cut at 10.
std::string CodeKey(std::string_view code);
// Adds the code list's current record at its key place with KEYCODE set from CODE.
void AddCodeInKeyOrder(ScrCodeList& list);

// ---- Field index look-up at compile time ------------------------------------------------------

namespace detail {
constexpr char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr bool SameLabel(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) {
            return false;
        }
    }
    return true;
}
#define KM_SCRQ_LABEL(label, ...) #label,
inline constexpr std::array<std::string_view, kScrFieldCount> kScrLabels{KM_SCRQ_FIELDS(KM_SCRQ_LABEL)};
#undef KM_SCRQ_LABEL
} // namespace detail

constexpr int ScrFieldIndex(std::string_view label)
{
    for (std::size_t i = 0; i < detail::kScrLabels.size(); ++i) {
        if (detail::SameLabel(detail::kScrLabels[i], label)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace km::series
