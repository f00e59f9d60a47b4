#include "keelmark/series/comp_lists.h"

#include <algorithm>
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
    using km::services::SameText;
    // A column named exactly as the text is the one meant, wherever it stands: "SailNo" is not
    // "AltSailNo", "Helm" not "HelmAddress". Only when none is does a name that merely contains the
    // text, or lies inside it, count.
    const auto equal = [text](const ColRecord& c) {
        return (!IsBlank(c.NAME) && SameText(c.NAME, text)) || (!IsBlank(c.SPEC) && SameText(c.SPEC, text));
    };
    const auto overlapping = [text](const ColRecord& c) {
        const bool name = !IsBlank(c.NAME);
        const bool spec = !IsBlank(c.SPEC);
        return (name && ContainsText(text, c.NAME) > 0) || (name && ContainsText(c.NAME, text) > 0) ||
               (spec && ContainsText(text, c.SPEC) > 0) || (spec && ContainsText(c.SPEC, text) > 0);
    };
    if (std::string code = FirstFieldColumn(equal); !code.empty()) {
        return code;
    }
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
