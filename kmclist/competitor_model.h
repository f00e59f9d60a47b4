#pragma once

// The competitor list's view of one series file: every competitor as a row of texts under the
// competitor keys the file holds, the series' own texts, and the columns the main program publishes.
// One model is replaced as a whole by each reading (series_reader.h).

#include <map>
#include <string>
#include <vector>

namespace kmclist {

// The list shows at most this many of the series' columns (the column dialog has a box for each).
inline constexpr std::size_t kListColumns = 30;

// One column record of the series: what the main program shows and publishes under a rank.
struct ListColumn {
    int rank = 0;
    std::string SPEC; // the field code; a competitor field's lower-case form is its key
    std::string NAME; // the user's heading: empty for the default, "BLANK" for none
    int WIDTH = 0;
    bool publish = false; // the publish flag ("Y"), changed by the column dialog
};

struct CompetitorRow {
    long long handle = 0;
    std::vector<std::string> cells; // one per key of the key list, in its order
};

struct CompetitorModel {
    std::vector<std::string> keys; // competitor keys in order of first appearance, lower case
    std::vector<CompetitorRow> rows;

    // The series' texts.
    std::string event, venue, title, styleName, venueBurgee, eventBurgee;
    std::string listFace; // the font of the series' list, which a style may name
    // The file's last-write time (DDMMYYYYhhmmss, empty when missing) and its time and date texts.
    std::string stamp, timeText, dateText;

    std::vector<ListColumn> columns; // the kept column records, in ascending rank
    std::size_t droppedColumns = 0;  // kept columns beyond the first kListColumns, not listed
    bool signOut = false;            // the two signature columns' publish flags
    bool signIn = false;

    // The column number of a key: its place in the key list plus 2; 0 when the list lacks it.
    int columnOf(const std::string& key) const;
    // The value of a row under a column number; empty for column 0 or a key the row lacks.
    const std::string& value(const CompetitorRow& row, int column) const;
    void setValue(CompetitorRow& row, int column, const std::string& text);
    // Appends a key when the list lacks it; its column number.
    int addKey(const std::string& key);
    // The columns the list shows: the first kListColumns of the kept ones.
    std::vector<ListColumn*> listColumns();
    std::vector<const ListColumn*> listColumns() const;
};

// The key columns, worked out again before each list (0 when absent).
struct KeyColumns {
    int helmname = 0, sailno = 0, altsailno = 0, exclude = 0, flight = 0, sailno3 = 0, sailno4 = 0, helmnamerev = 0;
};
KeyColumns FindKeyColumns(const CompetitorModel& model);

} // namespace kmclist
