#include "keelmark/series/comp_lists.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"

namespace km::series {

namespace {

using km::services::UQRecord;

int VisibilityClass(const ColRecord& column)
{
    const bool publish = km::services::IsYes(column.PUBLISH);
    const bool view = km::services::IsYes(column.VIEW);
    if (publish && view) {
        return 1;
    }
    if (view) {
        return 2;
    }
    return publish ? 3 : 4;
}

bool FieldListBefore(const UQRecord& a, const UQRecord& b)
{
    return std::tie(a.INT2, a.INT, a.STR) < std::tie(b.INT2, b.INT, b.STR);
}

// The code of the first field column of COLQ that `matches`; empty when none does.
template <typename Matches> std::string FirstFieldColumn(const Matches& matches)
{
    for (long i = 1; i <= COLQ.records(); ++i) {
        COLQ.get(i);
        if (COLQ.rec.WHAT == kColField && matches(COLQ.rec)) {
            return COLQ.rec.SPEC.str();
        }
    }
    return {};
}

// A heading as compared with field codes: its letters and digits in lower case, nothing else, so
// that "Sail No.", "sail_no" and "SailNo" are one heading.
std::string HeadingKey(std::string_view text)
{
    std::string key;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || std::isalnum(byte) != 0) {
            key.push_back(km::services::LowerChar(c));
        }
    }
    return key;
}

// The code of the field column whose code is `code` (any case); empty when the series has none.
std::string FieldColumnOfCode(std::string_view code)
{
    return FirstFieldColumn([code](const ColRecord& c) { return HeadingKey(c.SPEC) == code; });
}

// The words entry lists head a field with, by the field's code; each word as a heading key. A role
// alone ("Helm", "Owner") names that person, and a person's detail that does not say whose ("Email",
// "Address") is the helm's: those need no row here.
struct HeadingWords {
    std::string_view code;
    std::string_view words; // separated by blanks
};
constexpr HeadingWords kHeadingWords[] = {
    {"helmname", "helmsman helmswoman sailor"},
    {"crewname", "crewmember"},
    {"sailno", "sail sailnumber sailnum sailnr no"},
    {"bownumber", "bow bowno"},
    {"nat", "nation nationality country"},
    {"boat", "boatname yacht yachtname"},
    {"class", "boatclass boattype"},
    {"club", "yachtclub sailingclub clubname"},
    {"rating", "handicap"},
    {"helmemail", "emailaddress"},
    {"helmphone", "mobile telephone"},
    {"helmsex", "gender"},
    {"helmmemberno", "membershipnumber membershipno"},
};

bool HasWord(std::string_view words, std::string_view key)
{
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t end = std::min(words.find(' ', at), words.size());
        if (words.substr(at, end - at) == key) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

} // namespace

void FillCompFieldList(km::services::UQ& list, bool withHeadings)
{
    list.clear();
    for (long i = 1; i <= COLQ.records(); ++i) {
        COLQ.get(i);
        if (COLQ.rec.WHAT != kColField) {
            continue;
        }
        UQRecord row;
        if (withHeadings) {
            row.STR = ColumnHeading(true);
            row.STR2 = COLQ.rec.SPEC.str();
        } else {
            row.STR = COLQ.rec.SPEC.str();
        }
        row.INT = COLQ.rec.RANK;
        row.INT2 = VisibilityClass(COLQ.rec);
        list.rows.insert(std::upper_bound(list.rows.begin(), list.rows.end(), row, FieldListBefore), row);
    }
}

std::string FindColumnByHeading(std::string_view text)
{
    using km::services::ContainsText;
    using km::services::IsBlank;
    const std::string key = HeadingKey(text);
    if (key.empty()) {
        return {};
    }
    // A column named as the heading is the one meant, wherever it stands, also when the heading is
    // spelt with blanks or stops ("Sail No." is SailNo, "Helm Email" HelmEmail): "SailNo" is not
    // "AltSailNo", "Helm" not "HelmAddress".
    const auto named = [&key](const ColRecord& c) {
        return (!IsBlank(c.NAME) && HeadingKey(c.NAME) == key) || HeadingKey(c.SPEC) == key;
    };
    if (std::string code = FirstFieldColumn(named); !code.empty()) {
        return code;
    }
    // The words entry lists use for a field (Sail, Nation, Helmsman, ...), a role that stands for
    // the person's name (Helm, Crew, Owner), and a person's detail that does not say whose, which is
    // the helm's (Email, Phone, Address).
    for (const HeadingWords& field : kHeadingWords) {
        if (HasWord(field.words, key)) {
            if (std::string code = FieldColumnOfCode(field.code); !code.empty()) {
                return code;
            }
        }
    }
    for (const std::string& code : {key + "name", "helm" + key}) {
        if (std::string column = FieldColumnOfCode(code); !column.empty()) {
            return column;
        }
    }
    // Only then does a name that merely contains the heading, or lies inside it, count.
    const auto overlapping = [text](const ColRecord& c) {
        const bool name = !IsBlank(c.NAME);
        const bool spec = !IsBlank(c.SPEC);
        return (name && ContainsText(text, c.NAME) > 0) || (name && ContainsText(c.NAME, text) > 0) ||
               (spec && ContainsText(text, c.SPEC) > 0) || (spec && ContainsText(c.SPEC, text) > 0);
    };
    return FirstFieldColumn(overlapping);
}

void CollectCompFieldValues(km::services::UQ& list, std::string_view key)
{
    list.clear();
    if (km::services::IsBlank(key)) {
        return;
    }
    const ComField* field = FindCompField(key);
    km::services::MessageOperation once;
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        if (field == nullptr) {
            GetCompField(key); // tells the user, once
            continue;
        }
        std::string value = CompFieldText(COMQ.rec, *field);
        if (!km::services::IsBlank(value)) {
            AddDistinctValue(list, std::move(value));
        }
    }
    if (!list.rows.empty()) {
        list.get(1);
    }
}

void AddDistinctValue(km::services::UQ& list, std::string value)
{
    auto at = std::lower_bound(list.rows.begin(), list.rows.end(), value,
                               [](const UQRecord& row, const std::string& v) { return row.STR < v; });
    if (at == list.rows.end() || at->STR != value) {
        UQRecord row;
        row.STR = std::move(value);
        list.rows.insert(at, std::move(row));
    }
}

int CompFieldDiffers(std::string_view key, std::string_view value)
{
    if (km::services::IsBlank(key)) {
        return 0;
    }
    return km::services::SameText(GetCompField(key), value) ? 0 : 1;
}

} // namespace km::series
