#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace km::services {

// One row of the general pick and drop-down list: texts of up to 1000 characters and three numbers.
struct UQRecord {
    std::string STR;
    std::string STR2;
    std::string STR3;
    std::int32_t INT = 0;
    std::int32_t INT2 = 0;
    std::int32_t INT3 = 0;
};

// The shape of the program's in-memory lists: the rows in order and one current record that
// belongs to the list. add() appends the current record; get(i) and remove(i) count from 1.
template <class Record> struct RecordList {
    std::vector<Record> rows;
    Record rec;

    // Empties the list and the current record.
    void clear()
    {
        rows.clear();
        rec = Record{};
    }
    // Empties the list; the current record stays.
    void free() { rows.clear(); }
    std::size_t records() const { return rows.size(); }
    void add() { rows.push_back(rec); }
    // Copies row i into the current record. False when there is no such row.
    bool get(std::size_t i)
    {
        if (i < 1 || i > rows.size()) {
            return false;
        }
        rec = rows[i - 1];
        return true;
    }
    // False when there is no such row.
    bool remove(std::size_t i)
    {
        if (i < 1 || i > rows.size()) {
            return false;
        }
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i - 1));
        return true;
    }
};

// The general list that windows fill for their pick and drop-down lists; each caller keeps its own.
struct UQ : RecordList<UQRecord> {};

} // namespace km::services
