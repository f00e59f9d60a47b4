/*
 * Turns competitor keys into column numbers and reads and writes row cells through them. The key
 * at index i has column i + 2, which leaves 0 free to mean absent. Adding a key does not touch the
 * rows, so a row may be shorter than the key list, and both value and setValue allow for that.
 */
#include "kmclist/competitor_model.h"

#include <algorithm>

namespace kmclist {

int CompetitorModel::columnOf(const std::string& key) const
{
    const auto at = std::find(keys.begin(), keys.end(), key);
    return at == keys.end() ? 0 : static_cast<int>(at - keys.begin()) + 2;
}

const std::string& CompetitorModel::value(const CompetitorRow& row, int column) const
{
    static const std::string empty;
    // A column below 2 gets the index just past the last cell, so it fails the range test and
    // yields the static empty string.
    const std::size_t index = column >= 2 ? static_cast<std::size_t>(column - 2) : row.cells.size();
    return index < row.cells.size() ? row.cells[index] : empty;
}

void CompetitorModel::setValue(CompetitorRow& row, int column, const std::string& text)
{
    if (column < 2) {
        return;
    }
    const auto index = static_cast<std::size_t>(column - 2);
    if (row.cells.size() <= index) {
        row.cells.resize(index + 1);
    }
    row.cells[index] = text;
}

int CompetitorModel::addKey(const std::string& key)
{
    if (const int column = columnOf(key)) {
        return column;
    }
    keys.push_back(key);
    // The size already counts the new key: the first one gives 1 + 1 = 2, as columnOf would.
    return static_cast<int>(keys.size()) + 1;
}

// The pointers hold only until columns is resized or replaced.
std::vector<ListColumn*> CompetitorModel::listColumns()
{
    std::vector<ListColumn*> list;
    for (std::size_t i = 0; i < columns.size() && i < kListColumns; ++i) {
        list.push_back(&columns[i]);
    }
    return list;
}

std::vector<const ListColumn*> CompetitorModel::listColumns() const
{
    std::vector<const ListColumn*> list;
    for (std::size_t i = 0; i < columns.size() && i < kListColumns; ++i) {
        list.push_back(&columns[i]);
    }
    return list;
}

KeyColumns FindKeyColumns(const CompetitorModel& model)
{
    KeyColumns k;
    k.helmname = model.columnOf("helmname");
    k.sailno = model.columnOf("sailno");
    k.altsailno = model.columnOf("altsailno");
    k.exclude = model.columnOf("exclude");
    k.flight = model.columnOf("flight");
    k.sailno3 = model.columnOf("sailno3");
    k.sailno4 = model.columnOf("sailno4");
    k.helmnamerev = model.columnOf("helmnamerev");
    return k;
}

} // namespace kmclist
