#include "kmclist/sort_order.h"

#include <algorithm>
#include <tuple>

#include "kmclist/text.h"

namespace kmclist {
namespace {

// The last `n` characters of a text left-padded with blanks to at least `n`, then trimmed.
std::string ShortNumber(const std::string& sailNo, std::size_t n)
{
    const std::string padded = sailNo.size() < n ? std::string(n - sailNo.size(), ' ') + sailNo : sailNo;
    return Trimmed(padded.substr(padded.size() - n));
}

// "Sally Jones" -> "JONES SALLY": the first word moved to the end.
std::string ReversedName(const std::string& name)
{
    const auto blank = name.find(' ');
    if (blank == std::string::npos) {
        return Upper(name);
    }
    return Upper(name.substr(blank + 1) + " " + name.substr(0, blank));
}

// The flight colours sort in their groups: gold with yellow first, then silver with blue, bronze
// with red, emerald with green; any other flight by its name or number.
std::string FlightSortKey(const std::string& flight)
{
    const std::string upper = Upper(flight);
    if (upper == "GOLD" || upper == "YELLOW") {
        return "1";
    }
    if (upper == "SILVER" || upper == "BLUE") {
        return "2";
    }
    if (upper == "BRONZE" || upper == "RED") {
        return "3";
    }
    if (upper == "EMERALD" || upper == "GREEN") {
        return "4";
    }
    return NumberSortKey(flight);
}

std::string LastOf(const std::string& text, std::size_t n)
{
    return text.size() > n ? text.substr(text.size() - n) : text;
}

// The leading number of a text: its digits before any point, whether one stands there, and whether
// its value is above 0.
struct LeadingNumber {
    std::string digits; // the whole part, leading zeros dropped
    bool positive = false;
};

LeadingNumber ReadLeadingNumber(const std::string& text)
{
    LeadingNumber number;
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return number;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!number.digits.empty() || text[i] != '0') {
            number.digits += text[i];
        }
    }
    bool fraction = false;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            fraction = fraction || text[i] != '0';
        }
    }
    number.positive = !negative && (!number.digits.empty() || fraction);
    return number;
}

} // namespace

std::string NumberSortKey(const std::string& text)
{
    if (text.empty()) {
        return {};
    }
    const LeadingNumber number = ReadLeadingNumber(text);
    if (!number.positive) {
        return Trimmed(text);
    }
    const auto point = text.find('.');
    if (point != std::string::npos) {
        const std::string whole = LastOf("000000" + text.substr(0, point), 7);
        return whole + (text.substr(point + 1) + "000").substr(0, 3);
    }
    const std::string digits = number.digits.empty() ? "0" : number.digits;
    const std::string rest = digits.size() < text.size() ? text.substr(digits.size()) : std::string();
    return LastOf("000000" + digits, 7) + rest;
}

SortState FillSortKeys(CompetitorModel& model, const std::array<int, 3>& sortColumns)
{
    const KeyColumns k = FindKeyColumns(model);
    for (CompetitorRow& row : model.rows) {
        // Copies: setting a derived key may grow the row's cells.
        const std::string sailNo = model.value(row, k.sailno);
        const std::string helmName = model.value(row, k.helmname);
        model.setValue(row, k.sailno3, ShortNumber(sailNo, 3));
        model.setValue(row, k.sailno4, ShortNumber(sailNo, 4));
        model.setValue(row, k.helmnamerev, ReversedName(helmName));
    }
    SortState state;
    state.sortColumns = sortColumns;
    for (const int column : sortColumns) {
        if (column > 0 && column == k.sailno3) {
            state.shortNumberMode = 3;
        } else if (column > 0 && column == k.sailno4) {
            state.shortNumberMode = 4;
        }
    }
    if (sortColumns[0] <= 0) {
        for (std::size_t i = 0; i < model.rows.size(); ++i) {
            state.listed.push_back(i);
        }
        return state;
    }
    // Each listed row with its three sort texts; sorting by all three at once orders the runs of
    // equal first texts by the second, and those of equal first and second by the third.
    using Keys = std::tuple<std::string, std::string, std::string, std::size_t>;
    std::vector<Keys> keyed;
    for (std::size_t i = 0; i < model.rows.size(); ++i) {
        const CompetitorRow& row = model.rows[i];
        // A series without exclude records lists everyone.
        if (k.exclude != 0 && model.value(row, k.exclude) != "0") {
            continue;
        }
        const std::string& first = model.value(row, sortColumns[0]);
        const auto textOf = [&](int column) {
            return column > 0 ? NumberSortKey(model.value(row, column)) : std::string();
        };
        keyed.emplace_back(sortColumns[0] == k.flight ? FlightSortKey(first) : NumberSortKey(first),
                           textOf(sortColumns[1]), textOf(sortColumns[2]), i);
    }
    // Texts compare by character code (std::string compares its bytes as unsigned characters).
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keys& a, const Keys& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    for (const Keys& keys : keyed) {
        state.listed.push_back(std::get<3>(keys));
    }
    return state;
}

} // namespace kmclist
