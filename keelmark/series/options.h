#pragma once

// The series options: 106 series-wide settings, one program-wide variable each (there is one open
// series per running program), stored in the series file under their "ser" keys. They are listed
// once, below, in the order of the series file; the variables, the key look-up and the defaults all
// come from this list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/tables/field.h"

namespace km::series {

// The version text of the program, which every saved series records ("serversion").
inline constexpr std::string_view kProgramVersion = "2.25.10";

// How an option is filled in after a series is opened or created when it is then empty (text) or 0
// (integer).
enum class OptionDefault {
    None,     // nothing is filled in
    Value,    // the value in `arg`
    Remember, // the settings value "Remember"/`arg`, or `fallback` when the setting is absent
    Version,  // the program's version
    Special,  // worked out by FillOptionDefaults (see there)
};

// One line per option, in file order: X(key, TYPE, WIDTH, MULTILINE, DEFAULT, arg, fallback).
// TYPE is LONG (signed 32-bit, written in decimal) or STRING (a text of WIDTH characters);
// MULTILINE marks the texts whose line breaks the series file encodes as "|".
#define KM_SERIES_OPTIONS(X)                                                                                           \
    X(sersmtptext, STRING, 1000, true, None, "", "")                                                                   \
    X(sermynotes, STRING, 1000, true, None, "", "")                                                                    \
    X(serallowfixedflights, LONG, 0, false, None, "", "")                                                              \
    X(sersocial, LONG, 0, false, None, "", "")                                                                         \
    X(serversion, STRING, 20, false, Version, "", "")                                                                  \
    X(serblogurl, STRING, 500, false, None, "", "")                                                                    \
    X(serisaflink, STRING, 500, false, Special, "https://www.sailing.org/bio.asp?ID=*", "")                            \
    X(serisafpub, LONG, 0, false, Special, "", "")                                                                     \
    X(serflagslink, STRING, 500, false, Value, "https://www.keelmark.net/flags/small/*.jpg", "")                       \
    X(serflagspub, LONG, 0, false, None, "", "")                                                                       \
    X(serflagstext, LONG, 0, false, None, "", "")                                                                      \
    X(serhidediscards, LONG, 0, false, None, "", "")                                                                   \
    X(sernodiscardformat, LONG, 0, false, None, "", "")                                                                \
    X(serhidefields, LONG, 0, false, None, "", "")                                                                     \
    X(serftpfile, STRING, 500, false, None, "", "")                                                                    \
    X(sersep, LONG, 0, false, None, "", "")                                                                            \
    X(seremailauth, STRING, 80, false, None, "", "")                                                                   \
    X(serseprow, LONG, 0, false, None, "", "")                                                                         \
    X(serpubpbreak, LONG, 0, false, None, "", "")                                                                      \
    X(serpubfirstn, LONG, 0, false, None, "", "")                                                                      \
    X(serdatespec, STRING, 20, false, Special, "", "d-m-y")                                                            \
    X(serapp, STRING, 500, false, None, "", "")                                                                        \
    X(seremail, STRING, 1000, false, None, "", "")                                                                     \
    X(serpubincludecodes, LONG, 0, false, None, "", "")                                                                \
    X(serpubincludecontents, LONG, 0, false, None, "", "")                                                             \
    X(serincludelaps, LONG, 0, false, None, "", "")                                                                    \
    X(serincludestarttimes, LONG, 0, false, None, "", "")                                                              \
    X(serincludefinishtimes, LONG, 0, false, None, "", "")                                                             \
    X(serincludecorrected, LONG, 0, false, None, "", "")                                                               \
    X(serincludedncs, LONG, 0, false, None, "", "")                                                                    \
    X(serincludespeed, LONG, 0, false, None, "", "")                                                                   \
    X(serincludeewin, LONG, 0, false, None, "", "")                                                                    \
    X(serincluderwin, LONG, 0, false, None, "", "")                                                                    \
    X(serpubwhere, STRING, 40, false, None, "", "")                                                                    \
    X(serpubgroupvalues, STRING, 500, false, None, "", "")                                                             \
    X(serpubincludedrace, STRING, 100, false, None, "", "")                                                            \
    X(serpubincludedrace2, STRING, 100, false, None, "", "")                                                           \
    X(serpubincluderaces, LONG, 0, false, Value, "2", "")                                                              \
    X(serpubincluderaces2, LONG, 0, false, Special, "", "")                                                            \
    X(serpubincludenotes, LONG, 0, false, None, "", "")                                                                \
    X(serpubincludeseries, LONG, 0, false, None, "", "")                                                               \
    X(serpubincludeprizes, LONG, 0, false, None, "", "")                                                               \
    X(serpubincludedates, LONG, 0, false, None, "", "")                                                                \
    X(serpubincludetimes, LONG, 0, false, None, "", "")                                                                \
    X(serpubstartcols, LONG, 0, false, None, "", "")                                                                   \
    X(serhidepropbar, LONG, 0, false, None, "", "")                                                                    \
    X(serpropbarwidth, LONG, 0, false, Special, "120", "")                                                             \
    X(serpropbartree, LONG, 0, false, None, "", "")                                                                    \
    X(serstylename, STRING, 500, false, None, "", "")                                                                  \
    X(serscriptnames, STRING, 500, false, None, "", "")                                                                \
    X(serdoscripts, LONG, 0, false, None, "", "")                                                                      \
    X(serhideexcluded, LONG, 0, false, None, "", "")                                                                   \
    X(serhideunsailed, LONG, 0, false, None, "", "")                                                                   \
    X(sereventwebsite, STRING, 500, false, None, "", "")                                                               \
    X(servenuewebsite, STRING, 500, false, None, "", "")                                                               \
    X(sereventburgee, STRING, 500, false, None, "", "")                                                                \
    X(servenueburgee, STRING, 500, false, None, "", "")                                                                \
    X(sereventemail, STRING, 500, false, None, "", "")                                                                 \
    X(sereventeid, STRING, 100, false, Special, "kms", "")                                                             \
    X(servenueemail, STRING, 500, false, None, "", "")                                                                 \
    X(serpoponofftitle, STRING, 1000, false, Remember, "SerPopOnOffTitle", "Sign On/Off Declaration")                  \
    X(serpoponoffcolumns, STRING, 1000, false, Remember, "SerPopOnOffColumns", " Race, Sign On, Sign Off")             \
    X(serpoponoffpath, STRING, 500, false, None, "", "")                                                               \
    X(serpoponoffnotes, STRING, 1000, false, None, "", "")                                                             \
    X(serentrytitle, STRING, 1000, false, Remember, "SerEntryTitle", "Competitor List")                                \
    X(serentrypacked, STRING, 500, false, None, "", "")                                                                \
    X(serentrycolumns, STRING, 1000, false, Remember, "SerEntryColumns", "Extra Col 1,Extra Col 2")                    \
    X(serentrypath, STRING, 500, false, None, "", "")                                                                  \
    X(serentrynotes, STRING, 1000, false, None, "", "")                                                                \
    X(serdecalttitle, STRING, 500, false, Remember, "SerDecAltTitle", "Declaration of Alternative Penalties")          \
    X(serdecaltcolumns, STRING, 1000, false, Remember, "SerDecAltColumns",                                             \
      "Date, Race, Class/SailNo, Description of Incident, Alternative Penalty (e.g. 720),Initials")                    \
    X(serdecaltrows, LONG, 0, false, Remember, "SerDecAltRows", "25")                                                  \
    X(serdecaltpath, STRING, 500, false, None, "", "")                                                                 \
    X(serdecaltnotes, STRING, 1000, false, None, "", "")                                                               \
    X(sernoticetitle, STRING, 1000, false, Remember, "SerNoticeTitle", "Competitor Notice")                            \
    X(sernoticepath, STRING, 1000, false, None, "", "")                                                                \
    X(sernoticenotes, STRING, 1000, false, None, "", "")                                                               \
    X(seronofftitle, STRING, 1000, false, Remember, "SerOnOffTitle", "Sign On/Off Declaration")                        \
    X(seronoffcolumns, STRING, 1000, false, Remember, "SerOnOffColumns",                                               \
      "Date, Race, Class/SailNo, Sign On, Sign Off")                                                                   \
    X(seronoffrows, LONG, 0, false, Remember, "SerOnOffRows", "25")                                                    \
    X(seronoffpath, STRING, 1000, false, None, "", "")                                                                 \
    X(seronoffnotes, STRING, 1000, false, None, "", "")                                                                \
    X(serdecrettitle, STRING, 1000, false, Remember, "SerDecRetTitle", "Declaration of Retirements")                   \
    X(serdecretcolumns, STRING, 1000, false, Remember, "SerDecRetColumns",                                             \
      "Date, Race, Class/SailNo, Ret Code, Initials")                                                                  \
    X(serdecretrows, LONG, 0, false, Remember, "SerDecRetRows", "25")                                                  \
    X(serdecretpath, STRING, 1000, false, None, "", "")                                                                \
    X(serdecretnotes, STRING, 1000, false, None, "", "")                                                               \
    X(serpubincluderacetables, LONG, 0, false, None, "", "")                                                           \
    X(serevent, STRING, 500, false, None, "", "")                                                                      \
    X(servenue, STRING, 500, false, None, "", "")                                                                      \
    X(sertitle, STRING, 1000, false, None, "", "")                                                                     \
    X(sernotes, STRING, 1000, true, None, "", "")                                                                      \
    X(serpubflightnotes, STRING, 1000, true, None, "", "")                                                             \
    X(serpubflighttitle, STRING, 1000, false, None, "", "")                                                            \
    X(serpubflightpath, STRING, 500, false, None, "", "")                                                              \
    X(serpubflightrace, LONG, 0, false, Special, "1", "")                                                              \
    X(serscoringhandle, LONG, 0, false, None, "", "")                                                                  \
    X(sersortcol, LONG, 0, false, None, "", "")                                                                        \
    X(sersortcol2, LONG, 0, false, None, "", "")                                                                       \
    X(sersortdir, LONG, 0, false, None, "", "")                                                                        \
    X(sersortdir2, LONG, 0, false, None, "", "")                                                                       \
    X(serlistface, STRING, 500, false, Remember, "SerListFace", "Arial")                                               \
    X(serlistsize, LONG, 0, false, Remember, "SerListSize", "10")                                                      \
    X(serlistcolour, LONG, 0, false, None, "", "")                                                                     \
    X(sersavehtmlpath, STRING, 500, false, None, "", "")                                                               \
    X(serelapsedview, LONG, 0, false, None, "", "")

// The options as variables: `SER.serevent`, `SER.serpubincluderaces`.
struct SeriesOptions {
    KM_SERIES_OPTIONS(TABLE_DECLARE_FIELD)
};
extern SeriesOptions SER;

inline constexpr std::size_t kSeriesOptionCount = 106;

// One option of the list.
struct OptionDef {
    std::string_view key; // "serevent"
    platform::tables::FieldType type = platform::tables::FieldType::Long;
    std::size_t width = 0; // texts only
    bool multiLine = false;
    OptionDefault fill = OptionDefault::None;
    std::string_view arg;      // Value: the value; Remember: the settings key
    std::string_view fallback; // Remember: the value when the setting is absent
    void* (*address)(SeriesOptions&) = nullptr;

    // The option's variable in SER.
    platform::tables::FieldRef ref() const;
};

// ---- The list -----------------------------------------------------------------------------------

// All options in file order.
std::span<const OptionDef> SeriesOptionDefs();
// The option of a key; the key is matched after lower-casing with trailing blanks ignored. Null when
// no option has that key.
const OptionDef* FindSeriesOption(std::string_view key);

// ---- Reading and writing by key -----------------------------------------------------------------

// An option's value as text: a text as stored, an integer in decimal.
std::string GetSeriesOption(const OptionDef& option);
// Stores a text (cut at the option's width) or an integer (read by the whole-number rule of
// TextToWhole, comp_fields.h).
void SetSeriesOption(const OptionDef& option, std::string_view value);

// ---- Life cycle ---------------------------------------------------------------------------------

// Every option as at program start: texts empty, integers 0, "serversion" the program's version.
// Closing a series does this, so that the next series inherits nothing of the last one.
void ClearSeriesOptions();

// Where FillSeriesOptionDefaults takes the values that are not fixed.
struct OptionDefaultSources {
    // The settings value "Remember"/key, or `fallback` when absent. Unset: the fallback.
    std::function<std::string(std::string_view key, std::string_view fallback)> remember;
    // The date order of the system's short-date format ("d/m/y", ...). Unset: "d-m-y".
    std::function<std::string()> dateSpec;
    // A unique number for a new event ID. Unset: no event ID is made.
    std::function<std::string()> uniqueId;
};

// After a series is opened or created: every option that is then empty (text) or 0 (integer) gets
// its default. Beyond the fixed and remembered values: "serisaflink" gets its address pattern and
// then sets "serisafpub" to 1; "serpubincluderaces2" takes "serpubincluderaces"; "serpropbarwidth"
// gets 120 and is raised to 30 when smaller; "serpubflightrace" gets 1 also when negative;
// "sereventeid" gets "kms" and the unique number, which marks the series as changed.
void FillSeriesOptionDefaults(const OptionDefaultSources& sources = {});

// What the result cells of the series window show, 1 to 13; any other "serelapsedview" gives 1.
std::int32_t ElapsedViewMode();

} // namespace km::series
