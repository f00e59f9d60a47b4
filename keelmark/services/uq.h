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

// The general list that windows fill for their pick and drop-down lists; each caller keeps its own.
// Like every table it has a current record, `rec`, which add() appends.
struct UQ {
    std::vector<UQRecord> rows;
    UQRecord rec;

    void clear()
    {
        rows.clear();
        rec = UQRecord{};
    }
    void free() { rows.clear(); }
    void add() { rows.push_back(rec); }
    std::size_t records() const { return rows.size(); }
    // 1-based; copies row i into the current record. False when there is no such row.
    bool get(std::size_t i)
    {
        if (i < 1 || i > rows.size()) {
            return false;
        }
        rec = rows[i - 1];
        return true;
    }
};

}  // namespace km::services
