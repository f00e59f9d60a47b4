/*
 * Lets the user pick a class from the rating library and hands the class, its rating and its wind
 * ratings back through the caller's strings. ClassRows copies the library into a sorted vector,
 * FillList shows that vector in the list RQ, and the event loop turns the selected row number back
 * into an entry of the same vector. Vector and list must therefore change together. The caller's
 * strings keep their values until a row is chosen, so the class passed in also decides which row
 * is selected first.
 */
#include "keelmark/editing/select_rating_window.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "keelmark/scoring/ratings.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace sc = km::scoring;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;

constexpr const char* kRemember = "Remember";
constexpr const char* kShowAllKey = "SelClassShowAll";
// The wind-ratings interface switch.
constexpr std::int32_t kWindRatingsSwitch = 10;

// A value cut to its variable's length (texts are kept unpadded).
std::string Fitted(std::string_view value, std::size_t length)
{
    // The cut comes before Clip, so Clip works on the part that fits; a shorter value passes
    // through substr whole.
    return sv::Clip(value.substr(0, length));
}

struct ClassRow {
    std::string LCLASS, CLASS, SCHEME, RATING, WINDRATS;
};

std::vector<ClassRow> ClassRows(bool showAll)
{
    platform::tables::Table<sc::RatLibRecord> library;
    sc::FillRatingClassList(library, showAll, false, "");
    std::vector<ClassRow> rows;
    rows.reserve(static_cast<std::size_t>(library.records()));
    for (long i = 1; i <= library.records(); ++i) {
        const sc::RatLibRecord& r = library.at(i);
        const std::string cls = r.CLASS.str();
        rows.push_back({sv::Lower(cls), cls, r.SCHEME.str(), r.RATING.str(), r.WINDRATS.str()});
    }
    // By key, then by rating, both as texts in byte order.
    std::stable_sort(rows.begin(), rows.end(), [](const ClassRow& a, const ClassRow& b) {
        // Ratings compare as text, so "102" comes before "98". Equal rows keep the library's
        // order.
        return std::tie(a.LCLASS, a.RATING) < std::tie(b.LCLASS, b.RATING);
    });
    return rows;
}

void FillList(sv::Window& w, std::vector<ClassRow>& rows, const std::string& currentClass)
{
    // Reads the check box, so SHOWALL must be set before the first fill.
    rows = ClassRows(w.checked("SHOWALL"));
    std::vector<platform::ui::ListRow> listRows;
    listRows.reserve(rows.size());
    for (const ClassRow& r : rows) {
        listRows.push_back({{r.LCLASS, r.CLASS, r.SCHEME, r.RATING, r.WINDRATS}});
    }
    w.setListRows("RQ", listRows);
    const auto same =
        std::find_if(rows.begin(), rows.end(), [&](const ClassRow& r) { return sv::SameText(r.CLASS, currentClass); });
    // List rows count from 1: a match at index 4 selects row 5, no match selects row 1, and an
    // empty list selects 0.
    const int chosen = rows.empty() ? 0 : (same == rows.end() ? 1 : static_cast<int>(same - rows.begin()) + 1);
    w.select("RQ", chosen);
}

void SetListFormat(sv::Window& w)
{
    // With the switch off the fifth column gets width 0 instead of being left out, because
    // FillList supplies five texts per row either way.
    const bool windRatings = km::series::uiProp(kWindRatingsSwitch) != 0;
    w.setListFormat("RQ", "60L(2)|M~Key~@s100@100L(2)|M~Class~@s100@40L(2)|M~System~@s100@40L(2)|M~Rating~@s100@" +
                              std::string(windRatings ? "100" : "0") + "L(2)|M~Wind ratings~@s100@");
}

} // namespace

void SelectRating(std::string& ratingClass, std::size_t classLength, std::string& rating, std::size_t ratingLength,
                  std::string& windRatings, std::size_t windLength)
{
    sv::Window w("WinSelectRating");
    // Makes Enter arrive as an AlertKey event, which chooses a row when the list has the focus.
    w.alert(Key::Enter);
    std::vector<ClassRow> rows;
    auto choose = [&] {
        const int row = w.selected("RQ");
        // Row 0, as in an empty list, beeps and leaves the window open.
        if (row < 1 || row > static_cast<int>(rows.size())) {
            platform::ui::Beep();
            return;
        }
        const ClassRow& r = rows[static_cast<std::size_t>(row - 1)];
        ratingClass = Fitted(r.CLASS, classLength);
        rating = Fitted(r.RATING, ratingLength);
        windRatings = Fitted(r.WINDRATS, windLength);
        // Saved on a choice alone; Cancel leaves the remembered tick as it was.
        sv::PutSetting(kRemember, kShowAllKey, w.checked("SHOWALL") ? "1" : "0");
        w.close(platform::ui::kCompleted);
    };
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setChecked("SHOWALL", sv::GetSetting(kRemember, kShowAllKey, "0") != "0");
            SetListFormat(w);
            FillList(w, rows, ratingClass);
            w.focus("RQ");
            break;
        case EventKind::NewSelection:
            if (ev.control == "RQ" && ev.key == Key::MouseLeft2) {
                choose();
            }
            break;
        case EventKind::AlertKey:
            if (ev.key == Key::Enter && w.focused() == "RQ") {
                choose();
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "SHOWALL") {
                // Selects by the class passed in again, not by the row highlighted before the tick
                // changed.
                FillList(w, rows, ratingClass);
            } else if (ev.control == "SELECT") {
                choose();
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
