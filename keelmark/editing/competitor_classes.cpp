// The class drop list of Edit competitor (the classes in use, then those of the rating files) and
// the rating a chosen class brings with it.
#include <algorithm>
#include <string>
#include <tuple>

#include "keelmark/editing/edit_competitor_window.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/services/text.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
namespace sc = km::scoring;

// Compares `key` exactly with LCLASS, so the caller must pass it already lower-cased; that is what
// makes two spellings of a class count as one.
bool HasClassKey(const std::vector<ClassRow>& classes, const std::string& key)
{
    return std::any_of(classes.begin(), classes.end(), [&](const ClassRow& row) { return row.LCLASS == key; });
}

// `sort` is the group the row is listed in: 1 for a class some other competitor has, 2 for a row
// from the rating files and for the blank row.
void AddClass(std::vector<ClassRow>& classes, const std::string& name, const std::string& scheme,
              const std::string& rating, std::int32_t sort)
{
    ClassRow row;
    row.CLASS = name.substr(0, 100);
    row.SCHEME = scheme.substr(0, 20);
    row.RATING = rating.substr(0, 20);
    row.LCLASS = sv::Lower(row.CLASS);
    row.SORT = sort;
    classes.push_back(std::move(row));
}

// The other competitors in table order, each given to `visit` until it answers true.
template <class Visit> void ForOtherCompetitors(std::int32_t handle, Visit visit)
{
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        const se::ComRecord& com = se::COMQ.at(i);
        if (com.HANDLE != handle && visit(com)) {
            return;
        }
    }
}

} // namespace

void FillClassList(sv::Window& w, CompetitorEdit& e)
{
    std::vector<ClassRow>& classes = e.classes;
    classes.clear();
    // The first competitor of a class gives its rating.
    ForOtherCompetitors(e.handle, [&](const se::ComRecord& com) {
        const std::string name = sv::Clip(std::string(com.CLASS));
        if (!sv::IsBlank(name) && !HasClassKey(classes, sv::Lower(name))) {
            AddClass(classes, name, "", sv::Clip(std::string(com.RATING)), 1);
        }
        // The answer stays false so that the walk goes through all the other competitors instead
        // of ending at the first class added.
        return false;
    });
    platform::tables::Table<sc::RatLibRecord> library;
    sc::FillRatingClassList(library, false, false, "");
    // An empty `library` makes the loop below read RATLIBQ directly.
    const platform::tables::Table<sc::RatLibRecord>& rows = library.records() > 0 ? library : sc::RATLIBQ;
    for (long i = 1; i <= rows.records(); ++i) {
        const sc::RatLibRecord& rated = rows.at(i);
        const std::string name = sv::Clip(std::string(rated.CLASS));
        // A class already taken from a competitor is skipped here, so the competitor's rating wins
        // over that of the rating files.
        if (!HasClassKey(classes, sv::Lower(name))) {
            AddClass(classes, name, sv::Clip(std::string(rated.SCHEME)), sv::Clip(std::string(rated.RATING)), 2);
        }
    }
    // With group 2 and an empty key, the blank row sorts after the classes in use and before the
    // named ones of the rating files: Beta in use, Alpha and Gamma rated, gives Beta, blank,
    // Alpha, Gamma.
    AddClass(classes, "", "", "", 2);
    std::stable_sort(classes.begin(), classes.end(), [](const ClassRow& a, const ClassRow& b) {
        return std::tie(a.SORT, a.LCLASS) < std::tie(b.SORT, b.LCLASS);
    });
    std::vector<std::string> items;
    items.reserve(classes.size());
    for (const ClassRow& row : classes) {
        items.push_back(row.CLASS);
    }
    // Read before the items are replaced and put back after, so that refilling the list leaves the
    // class on screen as it was.
    const std::string shown = w.text("BOATCLASS");
    w.setItems("BOATCLASS", items);
    w.setText("BOATCLASS", shown);
}

// Looks for the class among the other competitors first, then in RATLIBQ, and sets only the two
// controls, not the working copy. A class found in neither leaves both texts as they are.
void RatingFromClass(sv::Window& w, const CompetitorEdit& e)
{
    const std::string name = w.text("BOATCLASS");
    // A blank class has to end here: the search below does not skip blank names and could copy the
    // rating of a competitor without a class.
    if (sv::IsBlank(name)) {
        w.setText("RATING", "");
        w.setText("WINDRATS", "");
        return;
    }
    bool found = false;
    ForOtherCompetitors(e.handle, [&](const se::ComRecord& com) {
        found = sv::SameText(std::string(com.CLASS), name);
        if (found) {
            w.setText("RATING", sv::Clip(std::string(com.RATING)));
            w.setText("WINDRATS", sv::Clip(std::string(com.WINDRATS)));
        }
        // Ends the walk at the first match, so a later competitor of the class cannot replace its
        // rating.
        return found;
    });
    // `found` both skips this loop when a competitor gave the rating and ends it at the first
    // rated class that matches.
    for (long i = 1; !found && i <= sc::RATLIBQ.records(); ++i) {
        const sc::RatLibRecord& rated = sc::RATLIBQ.at(i);
        if (sv::SameText(std::string(rated.CLASS), name)) {
            w.setText("RATING", sv::Clip(std::string(rated.RATING)));
            w.setText("WINDRATS", sv::Clip(std::string(rated.WINDRATS)));
            found = true;
        }
    }
}

} // namespace km::editing
