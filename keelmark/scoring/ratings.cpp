/*
 * Fills the shared table RATLIBQ from a folder of delimited files and copies chosen rows of it
 * into callers' lists. LoadRatings picks the folder, empties the table and hands the files one by
 * one to LoadRatingFile, which passes each line through ReadRatingLine before adding it as a row.
 * FillRatingClassList reads what the last load left, so before a load has added rows its list
 * comes out empty.
 */
#include "keelmark/scoring/ratings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "platform/eval/eval.h"
#include "platform/files/delimited.h"
#include "platform/files/file_system.h"

namespace km::scoring {

using namespace km::series;

platform::tables::Table<RatLibRecord> RATLIBQ;

namespace {

using km::services::AddToLog;
using km::services::Clip;
using km::services::IsBlank;
using km::services::Translate;

// These positions index a line's values and must keep the order of the widths given to the reader
// in LoadRatingFile. RatLibRecord declares CLASS before SCHEME, so its field order is no guide
// here.
enum Column { kScheme, kClass, kRating, kWindRatings };

// A line's four values made clean and checked; false when the line is to be skipped.
bool ReadRatingLine(std::vector<std::string>& values)
{
    for (std::string& v : values) {
        km::services::StripControlChars(v, false);
    }
    const std::string& scheme = values[kScheme];
    if (IsBlank(scheme) || km::services::LeftJustify(scheme).starts_with(";")) {
        return false;
    }
    if (!platform::eval::ReadsAsNumber(values[kRating])) {
        return false;
    }
    // Case is ignored, so "SCR" and "scr" are both stored as "SCHRS", and FillRatingClassList
    // finds such rows when asked for that name.
    if (km::services::SameText(scheme, "scr")) {
        values[kScheme] = "SCHRS";
    }
    return true;
}

// Reads one file into the library; false when loading must stop.
bool LoadRatingFile(const std::string& name)
{
    // The widths come from the record's own fields, so resizing a field in RatLibRecord resizes
    // the reader's column with it.
    platform::files::DelimitedReader reader(
        {decltype(RatLibRecord::SCHEME)::width, decltype(RatLibRecord::CLASS)::width,
         decltype(RatLibRecord::RATING)::width, decltype(RatLibRecord::WINDRATS)::width});
    const platform::files::FileError opened = reader.open(name);
    if (opened.failed()) {
        AddToLog(Translate("Cannot open") + " " + name);
        km::services::PlainMessage(opened.text);
        return false;
    }
    std::vector<std::string> values;
    while (reader.next(values)) {
        if (!ReadRatingLine(values)) {
            continue;
        }
        RATLIBQ.clearRecord();
        RATLIBQ.rec.SCHEME = values[kScheme];
        RATLIBQ.rec.CLASS = values[kClass];
        RATLIBQ.rec.RATING = values[kRating];
        RATLIBQ.rec.WINDRATS = values[kWindRatings];
        RATLIBQ.add();
    }
    const bool notOpen = reader.error().code == platform::files::kFileNotOpen;
    reader.close();
    if (notOpen) {
        km::services::PlainMessage(reader.error().text);
        return false;
    }
    return true; // any other read error ends this file as its end would
}

} // namespace

std::int32_t LoadRatings()
{
    const std::string option = km::services::GetSetting("Options", "MyRatingsPath", "");
    std::string folder;
    if (IsBlank(option)) {
        folder = Clip(km::services::ProgramFolder()) + "/Ratings";
    } else {
        folder = Clip(option);
        if (!km::services::FolderExists(folder)) {
            km::services::PlainMessage(Translate("The rating file folder does not exist -") + " " + folder +
                                       Translate(".  Please check your setting in the Global options Folders tab."));
            return 1;
        }
    }
    AddToLog(Translate("Loading ratings from") + " " + folder);
    // Emptying waits until the folder is settled, since a return above must leave the old library
    // whole. From here on the old rows are gone, even when the folder holds no files.
    RATLIBQ.free();
    const std::vector<std::string> files = platform::files::ListFiles(folder, "*.csv");
    if (files.empty()) {
        AddToLog(Translate("No rating files present"));
        return 0;
    }
    for (const std::string& file : files) {
        // LoadRatingFile has already told the user what failed. Rows added so far stay in the
        // table, and the closing count is not logged.
        if (!LoadRatingFile(file)) {
            return 0;
        }
    }
    AddToLog(Translate("Loaded") + " " + std::to_string(RATLIBQ.records()) + " " + Translate("ratings"));
    return 0;
}

// `list` must not be RATLIBQ itself, because it is emptied before the library is read.
void FillRatingClassList(platform::tables::Table<RatLibRecord>& list, bool all, bool lowerCase,
                         std::string_view ratingSystem)
{
    list.free();
    std::vector<std::string> inUse;
    const bool bySystem = !IsBlank(ratingSystem);
    // The systems in use matter only when neither a name nor `all` decides; if there are none, the
    // list stays empty.
    if (!bySystem && !all) {
        km::services::UQ systems;
        ListRatingSystemsInUse(systems);
        for (const auto& row : systems.rows) {
            inUse.push_back(Clip(row.STR));
        }
        if (inUse.empty()) {
            return;
        }
    }
    for (long i = 1; i <= RATLIBQ.records(); ++i) {
        const RatLibRecord& row = RATLIBQ.at(i);
        bool take = all && !bySystem;
        if (bySystem) {
            take = km::services::SameText(row.SCHEME.str(), ratingSystem);
        } else if (!all) {
            // The search is exact and only the library's side is lower-cased here, so it relies on
            // ListRatingSystemsInUse giving lower-case names.
            const std::string scheme = km::services::Lower(row.SCHEME.str());
            take = std::find(inUse.begin(), inUse.end(), scheme) != inUse.end();
        }
        if (!take) {
            continue;
        }
        list.rec = row;
        if (lowerCase) {
            list.rec.CLASS = km::services::Lower(row.CLASS.str());
        }
        list.add();
    }
}

} // namespace km::scoring
