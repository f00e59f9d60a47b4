// The fetch of the federation's details for the ids selected in the Sailor ISAFID page's grid: the
// selection checked, the ids asked for in batches of rows, each reply read into the persons, then
// the grid's federation columns and colours brought up to date and the fetch traced.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fedlink/downloads.h"
#include "fedlink/person_matching.h"
#include "fedlink/person_queries.h"
#include "fedlink/text_util.h"
#include "platform/files/run_files.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"

namespace fedlink {
namespace {

// A query carries the ids of at most this many rows; batches end at rows 99, 199, 299 ...
constexpr int kRowsPerQuery = 100;
// Shorter ids are no federation ids and are never asked for.
constexpr std::size_t kShortestId = 6;

struct RowRange {
    int first = 0;
    int last = 0;
};

// The rows to fetch, or nothing when the selection does not allow a fetch (the user is told why).
std::optional<RowRange> SelectedRows(const FedlinkState& state, const SailorGrid& grid, bool wholeColumn)
{
    SailorGrid::Selection sel = grid.selection();
    if (wholeColumn && sel.firstColumn == 0) {
        sel.firstColumn = sel.lastColumn = kIdColumn;
        sel.firstRow = 1;
        sel.lastRow = state.people.COUNT();
    }
    const bool nothingSelected = sel.firstColumn == 0 && sel.lastColumn == 0 && sel.firstRow == 0 && sel.lastRow == 0;
    if (nothingSelected) {
        if (sel.currentColumn != kIdColumn) {
            platform::ui::MessageBox("Please select the ISAF ID's to search", "Keelmark ISAF search");
            return std::nullopt;
        }
        sel.firstColumn = sel.lastColumn = kIdColumn;
        sel.firstRow = sel.lastRow = sel.currentRow;
    }
    if (sel.firstColumn != kIdColumn || sel.lastColumn != kIdColumn) {
        platform::ui::MessageBox("Please just select from the ISAFID column", "Keelmark ISAF search");
        return std::nullopt;
    }
    if (sel.lastRow == 0) {
        return std::nullopt;
    }
    return RowRange{sel.firstRow, sel.lastRow};
}

// The batches of rows that one query each covers: the first starts at the first row, each ends at
// the next row before a multiple of a hundred, or at the last row.
std::vector<RowRange> QueryBatches(RowRange rows)
{
    std::vector<RowRange> batches;
    for (int first = rows.first; first <= rows.last;) {
        const int last = std::min((first / kRowsPerQuery + 1) * kRowsPerQuery - 1, rows.last);
        batches.push_back({first, last});
        first = last + 1;
    }
    return batches;
}

// The batch's ids that can be federation ids, each encoded for the address, joined by commas.
std::string IdList(const SailorGrid& grid, RowRange batch)
{
    std::string list;
    for (int row = batch.first; row <= batch.last; ++row) {
        const std::string id = grid.cellText(row, kIdColumn);
        if (id.size() >= kShortestId) {
            list += (list.empty() ? "" : ",") + platform::net::UrlEncode(id);
        }
    }
    return list;
}

// Reads each person of the open reply into the first person who holds that id; false, with
// nobody changed, when the reply could not be read (the user was told).
bool StoreReplyPersons(FedlinkState& state)
{
    PersonSearch& p = state.search;
    std::vector<std::pair<std::int32_t, PersonSearch>> found;
    while (!p.replyEnded) {
        ClearPersonTexts(p);
        EXTRPERS(state);
        if (p.ISAFID.empty()) {
            continue;
        }
        state.status("Processing ID " + p.ISAFID);
        if (const std::int32_t i = state.people.FINDISAF(p.ISAFID); i > 0) {
            found.emplace_back(i, p);
        }
    }
    if (p.replyUnreadable) {
        return false;
    }
    for (const auto& [i, federation] : found) {
        CompRecord& person = state.people.at(i);
        person.FIRSTNAM = federation.FIRSTNAM;
        person.LASTNAME = federation.LASTNAME;
        person.GENDERI = federation.GENDER;
        person.DOB = federation.DOB;
    }
    return true;
}

// Asks for one batch's ids and reads the reply; false when the reply could not be opened or read.
bool FetchBatch(FedlinkState& state, const std::string& ids)
{
    const std::string file = PersonReplyFile(state);
    DropPersonReply(state);
    state.status("Fetching data from ISAF...");
    Urldownload_And_Delete_From_Cache(state.feedAddress + "query?type=Person&IFPersonID=" + ids, file);
    state.status("Data fetched from ISAF ");
    std::string error;
    if (!OpenPersonReply(state, file, error)) {
        platform::ui::MessageBox("Error opening file " + file, "Keelmark ISAF Error");
        state.status("Error fetching data from ISAF ");
        return false;
    }
    return StoreReplyPersons(state);
}

std::string TraceLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields) {
        std::string quoted = "\"";
        for (const char c : field) {
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        line += (line.empty() ? "" : ",") + quoted + "\"";
    }
    return line + "\r\n";
}

// Brings one selected row up to date and returns its trace line (blank when it has none).
std::string UpdateRow(FedlinkState& state, SailorGrid& grid, int row)
{
    const std::string id = grid.cellText(row, kIdColumn);
    const std::string nat = grid.cellText(row, kNatColumn);
    const std::string sailNo = grid.cellText(row, kSailNoColumn);
    if (id.size() < kShortestId) {
        if (!id.empty()) {
            grid.paintIdCell(row, kRedPaint);
        }
        return TraceLine({nat, sailNo, id, "", "", "", "Too short"});
    }
    const std::int32_t i = state.people.FINDISAF(id);
    if (i <= 0) {
        return {};
    }
    const CompRecord& person = state.people.at(i);
    const int personRow = person.ROW;
    grid.setCellText(personRow, kGivenNameColumn, person.FIRSTNAM);
    grid.setCellText(personRow, kFamilyNameColumn, person.LASTNAME);
    grid.setCellText(personRow, kFederationGenderColumn, Trimmed(person.GENDERI));
    grid.colourRow(personRow);
    return TraceLine({nat, sailNo, id, grid.cellText(row, kNameColumn), grid.cellText(row, kGivenNameColumn),
                      grid.cellText(row, kFamilyNameColumn), std::to_string(person.COLOUR)});
}

// The trace replaces the one an earlier fetch of this run wrote; a name taken by anything else is
// left as it stands and reported.
void WriteTrace(const std::string& file, const std::string& trace)
{
    (void)platform::files::RemoveMadeFile(file);
    if (const platform::files::FileError error = platform::files::WriteNewFile(file, trace); error.failed()) {
        platform::ui::MessageBox("Cannot create the file (" + error.reason() + ")\nFile = " + file,
                                 "Keelmark ISAF Error");
    }
}

} // namespace

int FRMISAFID_FETCHBYID(FedlinkState& state, SailorGrid& grid, bool wholeColumn)
{
    const std::optional<RowRange> rows = SelectedRows(state, grid, wholeColumn);
    if (!rows) {
        return 0;
    }
    for (const RowRange batch : QueryBatches(*rows)) {
        const std::string ids = IdList(grid, batch);
        if (!ids.empty() && !FetchBatch(state, ids)) {
            return 0;
        }
    }
    std::string trace;
    for (int row = rows->first; row <= rows->last; ++row) {
        trace += UpdateRow(state, grid, row);
    }
    WriteTrace(state.tempFolder + "/TempISAF.csv", trace);
    grid.redraw();
    return 1;
}

} // namespace fedlink
