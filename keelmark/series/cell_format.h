#pragma once

// The texts shown or published for one competitor: a field column's cell, a race column's cell,
// a race column's heading and a one-line label of a competitor, with the small formatters they
// share.
//
// Each cell comes in one of three modes (a one-character text, compared in lower case): "k" the sort
// key (numbers as fixed-width texts that sort in numeric order), "h" HTML for published pages, and
// any other text the plain text of the grid and the text exports.
//
// Callers make the records current first: the competitor in COMQ.rec, the result in RESQ.rec, the
// race in RACQ.rec, the scoring system whose points settings and code formats apply in SCRQ.rec.
// Formatting never changes the records it shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"

namespace km::series {

// The global options that these texts follow ("FormatPos", "DiscardFormat", "DiscardStrike") and
// the global code display formats (CODEFORMATQ) are those of keelmark/editing/global_options.h.

// ---- Cells ------------------------------------------------------------------------------------

// The cell of a competitor-field column ("Rank", "HelmName") for COMQ.rec; at most 1000 characters.
std::string CompetitorFieldText(std::string_view mode, std::string_view field);
// The same cell of a competitor entry that the caller holds, read in place.
std::string CompetitorFieldText(std::string_view mode, std::string_view field, const ComRecord& com);

// A competitor field named by a code, found once: its text as GetCompField gives it.
struct FieldOfCode {
    FieldOfCode() = default;
    explicit FieldOfCode(std::string_view named) : code(named), field(FindCompField(named)) {}
    // An unknown code shows GetCompField's message and gives an empty text, as that does.
    std::string text(const ComRecord& com) const
    {
        return field != nullptr ? CompFieldText(com, *field) : GetCompField(com, code);
    }

    std::string code;
    const ComField* field = nullptr;
};

// The cell of one field column in one mode, with the field's code worked out once: which field of
// the record it shows, which of the cells made otherwise it is (rank, points, marks, the nation's
// flag, sailor links), and the column's HTML format. A caller making the column's cell for many
// competitors (a page, the grid) makes one and asks it for each competitor's entry, read in place.
// Made while COLQ holds the column as it will be shown; the series' options (flags, sailor links)
// are read at each cell.
class CompetitorFieldCell {
public:
    CompetitorFieldCell(std::string_view mode, std::string_view field);
    // CompetitorFieldText(mode, field, com) of the mode and field it was made for.
    std::string text(const ComRecord& com) const;

private:
    enum class Shown : std::uint8_t { Field, Rank, Nett, Penalties, CarriedFwd, Total, Exclude, Alias, MedicalFlag };

    std::string htmlText(const ComRecord& com) const;
    std::string published(std::string text, const ComRecord& com) const;

    bool sort_ = false;
    bool html_ = false;
    Shown shown_ = Shown::Field;
    // In HTML, what the code names of the cells made as links or images, tested in this order at
    // each cell since the first two follow the series' options.
    bool nation_ = false;     // the nation's flag, with flags published
    bool personId_ = false;   // a sailor's bio link, with sailor links published
    bool website_ = false;    // a person's website
    bool personName_ = false; // a person's name, linked to their website or bio
    bool team_ = false;
    bool sponsor_ = false;
    FieldOfCode field_;       // the field the code names
    FieldOfCode roleWebsite_; // a person's name: that person's website and Id fields
    FieldOfCode roleId_;
    std::string format_; // the column's HTML format; empty: none
};

// The cell of the result in RESQ.rec by the view "serelapsedview"; at most 100 characters. Makes
// the result's race and competitor the current records of RACQ and COMQ.
std::string ResultCellText(std::string_view mode);
// The same cell of a competitor entry, result and race that the caller holds, read in place and
// written into `cell` (which it replaces), so that a caller showing a whole series reuses one text
// and pays only for its cells. The start views (8 start times, 10 start names) find the competitor's
// start among `starts`, the race's starts that the caller has read once, in the flight of `result`
// (the competitor's result entry in the race, or a blank one when it has none).
void WriteResultCell(std::string& cell, std::string_view mode, const ComRecord& com, const ResRecord& result,
                     const RacRecord& race, RaceStarts& starts);
// Whether the result cells of the view (serelapsedview) show no more of a result than its kind,
// code, points, race position and discard mark (points and positions): the columns of the results
// hold those, so that a caller showing a whole series need not read the result records.
bool ViewShowsScores(std::int32_t view);
// Those texts of `result`, as its record holds them.
ResultColumns::Shown ScoresOfResult(const ResRecord& result);
// WriteResultCell in such a view of a result given by those texts alone (from the record or from
// the columns: the same texts give the same cell).
void WriteScoresCell(std::string& cell, std::string_view mode, const ResultColumns::Shown& scores);
// The texts of WriteScoresCell in one mode for the points and positions view `view` (the series'
// serelapsedview), each made once: a grid or a page shows the same few numbers (places, their
// points) and codes thousands of times. A cell's text follows from the texts it is made of and the
// settings, which must stand while one is in use (the scoring system's points settings, the code
// formats, the options): a result that is not a code from its points or position and discard mark,
// a code from its code, points, position and discard mark.
class ScoresCells {
public:
    ScoresCells(std::string_view mode, std::int32_t view) : mode_(mode), byPoints_(view == 3 || view == 12) {}

    const std::string& text(const ResultColumns::Shown& scores);

private:
    std::string mode_;
    bool byPoints_;
    std::vector<std::optional<std::string>> numbers_;
    std::unordered_map<std::string, std::string> codes_;
    std::string key_;
    std::string scratch_;
};
// The heading of the race in RACQ.rec.
std::string RaceLabel();
// A one-line label of the competitor in COMQ.rec; "Ambiguous" when nothing identifies it.
std::string CompetitorLabel();

// ---- Formatters -------------------------------------------------------------------------------

// A rank with its ordinal suffix ("1st", "12th") when FormatPos is on and the text is a number.
std::string AddOrdinal(std::string_view rank);
// The same text appended to `out`.
void AppendOrdinal(std::string& out, std::string_view rank);
// Points with the current scoring system's decimals (and without trailing zeros when it says so).
std::string FormatPoints(std::string_view points);
// The same text appended to `out`.
void AppendPoints(std::string& out, std::string_view points);
// The whole number below 10,000 whose own digits `text` is ("0", "12"; not "012", "-1" or "7 "):
// the points and places a series shows most, whose texts are made once and kept.
bool ShortWholeOf(std::string_view text, std::size_t& value);
// "rgb(r,g,b)" of a Windows colour value (red in the lowest byte).
std::string CssRgb(std::int32_t colour);
// A code cell made from its format: "c" the code, "C" it in capitals, "p" the points, "r" the rank.
std::string ApplyCodeFormat(std::string_view format, std::string_view rank, std::string_view points,
                            std::string_view code);
// The format of a code (its own, the global one, the default) applied; without any format the
// points, a blank and the code.
std::string FormatCodeForDisplay(std::string_view rank, std::string_view points, std::string_view code);
// A discarded cell through the discard format ("(d)" turns 12.0 into (12.0)); in HTML escaped, and
// with DiscardStrike between <del> and </del>.
std::string ApplyDiscardFormat(std::string_view mode, std::string_view format, std::string_view cell, bool strike);

} // namespace km::series
