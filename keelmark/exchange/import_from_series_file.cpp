// "Import competitors from another Keelmark file" (WinImportBLWCompetitors): chosen competitors of
// another series file are copied into the open series with new handles and blank results in its
// races; that file's races, results and settings stay behind.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/exchange/csv_wizard.h"
#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/import_steps.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Window;

// Competitors of another file are read through the program's live tables, picked from a tick list
// and added to the open series. Load saves COMQ, RACQ and RESQ, lets LoadSeries fill them, keeps
// the other file's competitors in a Loaded and puts the tables back. Click changes the ticks in
// its rows, and Import turns the chosen rows into new records. One Loaded lives as long as the
// window and carries the state from page to page, so the later pages depend on a Load that
// succeeded.
constexpr int kListPage = 2;
constexpr int kLastPage = 3;

struct Row {
    std::string label;
    std::int32_t handle = 0;
    bool chosen = false;
};

// rows and competitors hold the same competitors in different orders, rows by label and the table
// by handle, so they are joined through the handle and not by position. anchor is a 1-based row
// number. It starts at 1 with the value true, so a first click with Shift on row 4 ticks rows 1 to
// 4.
struct Loaded {
    se::Table<se::ComRecord> competitors{se::ComByHandle};
    std::vector<Row> rows;
    int anchor = 1;
    bool anchorValue = true;
};

// The open series' tables while another file is read into the live ones.
struct SavedSeries {
    SavedSeries()
    {
        se::CopyCompetitorQueue(se::COMQ, competitors);
        se::CopyRaceQueue(se::RACQ, races);
        se::CopyResultQueue(se::RESQ, results);
        changed = se::SeriesChanged;
    }
    // Nothing calls this on destruction, so Load has to do it on both ways out once LoadSeries has
    // run; otherwise the other file's records would stay in the open series. SeriesChanged goes
    // back as well, so that looking into a file does not alter it.
    void putBack() const
    {
        se::CopyCompetitorQueue(competitors, se::COMQ);
        se::CopyRaceQueue(races, se::RACQ);
        se::CopyResultQueue(results, se::RESQ);
        se::SeriesChanged = changed;
    }
    se::Table<se::ComRecord> competitors{se::ComByHandle};
    se::Table<se::RacRecord> races{se::RacByHandle};
    se::Table<se::ResRecord> results{se::ResByHandles};
    bool changed = false;
};

bool Load(Window& w, Loaded& loaded)
{
    const SavedSeries saved;
    const long error = km::series_file::LoadSeries(sv::Trimmed(w.text("FILENAME")), false, true, false);
    if (error != 0) {
        saved.putBack();
        return false;
    }
    loaded = {};
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        se::COMQ.get(c);
        loaded.rows.push_back({se::CompetitorLabel().substr(0, 100), se::COMQ.rec.HANDLE, false});
    }
    // Copied before putBack, which overwrites COMQ with the open series.
    se::CopyCompetitorQueue(se::COMQ, loaded.competitors);
    saved.putBack();
    // Labels compare by character code, so "Zed" comes before "adams"; equal labels keep the order
    // they had in the file.
    std::stable_sort(loaded.rows.begin(), loaded.rows.end(),
                     [](const Row& a, const Row& b) { return a.label < b.label; });
    return true;
}

void ShowRows(Window& w, const Loaded& loaded)
{
    std::vector<platform::ui::ListRow> rows;
    for (const Row& row : loaded.rows) {
        platform::ui::ListRow r{{row.label}};
        r.tick = row.chosen ? 1 : 0;
        rows.push_back(std::move(r));
    }
    w.setListRows("CQ", rows);
}

// A click flips the row; with Shift every row from the anchor to it takes the anchor's value.
void Click(Window& w, Loaded& loaded, int row, bool shift)
{
    if (row < 1 || static_cast<std::size_t>(row) > loaded.rows.size()) {
        return;
    }
    if (shift) {
        // After a plain click that ticks row 3, Shift on row 6 ticks 3 to 6. The anchor stays at
        // 3, so Shift on row 1 then ticks 1 to 3 and leaves 4 to 6 as they are.
        const int from = std::min(loaded.anchor, row);
        const int to = std::max(loaded.anchor, row);
        for (int i = from; i <= to; ++i) {
            loaded.rows[static_cast<std::size_t>(i) - 1].chosen = loaded.anchorValue;
        }
    } else {
        Row& r = loaded.rows[static_cast<std::size_t>(row) - 1];
        r.chosen = w.rowTicked("CQ", row);
        loaded.anchor = row;
        loaded.anchorValue = r.chosen;
    }
    ShowRows(w, loaded);
}

bool Import(Window& w, Loaded& loaded)
{
    se::SER.serelapsedview = 1;
    if (std::none_of(loaded.rows.begin(), loaded.rows.end(), [](const Row& r) { return r.chosen; })) {
        sv::PlainMessage(sv::Translate("No competitors selected"));
        return false;
    }
    // New handles first, in handle order, with the alias links among the loaded competitors.
    for (long c = 1; c <= loaded.competitors.records(); ++c) {
        const std::int32_t old = loaded.competitors.at(c).HANDLE;
        auto row =
            std::find_if(loaded.rows.begin(), loaded.rows.end(), [old](const Row& r) { return r.handle == old; });
        if (row == loaded.rows.end() || !row->chosen) {
            continue;
        }
        const std::int32_t fresh = se::NextId();
        // COMQ.rec is borrowed as the search key; the loop that adds the records fills it afresh.
        se::COMQ.rec.HANDLE = fresh;
        if (se::COMQ.find(se::ComByHandle, se::COMQ.rec) != 0) {
            sv::MyMessage(sv::Translate("Handle clash"));
        }
        // The whole table is walked because other competitors may point at this one: when handle 5
        // becomes 40, a record with ALIAS 5 gets ALIAS 40, so the link still holds after the
        // import.
        for (long a = 1; a <= loaded.competitors.records(); ++a) {
            loaded.competitors.change(a, [&](se::ComRecord& com) {
                if (com.HANDLE == old) {
                    com.HANDLE = fresh;
                }
                if (com.ALIAS == old) {
                    com.ALIAS = fresh;
                }
            });
        }
        // The row takes the new handle too, since the adding loop finds its record by it.
        row->handle = fresh;
    }
    for (const Row& row : loaded.rows) {
        if (!row.chosen) {
            continue;
        }
        for (long c = 1; c <= loaded.competitors.records(); ++c) {
            if (loaded.competitors.at(c).HANDLE == row.handle) {
                se::COMQ.rec = loaded.competitors.at(c);
                // NETT and RANK belong to the other series' results, so they are blanked before
                // the record is added.
                se::COMQ.rec.NETT = "";
                se::COMQ.rec.RANK = "";
                se::COMQ.add(se::ComByHandle);
                se::AddBlankResults(row.handle);
                break;
            }
        }
    }
    // The records were added in label order, while their handles were given out in handle order;
    // the sort brings COMQ back into handle order.
    se::COMQ.sort(se::ComByHandle);
    SeriesImported();
    Remember("ImportCompFile", sv::Trimmed(w.text("FILENAME")));
    return true;
}

void OnAccepted(Window& w, Loaded& loaded, const Event& ev)
{
    const std::string& c = ev.control;
    const int page = WizardPage(w);
    if (c == "BROWSE") {
        FileButton(w, c, sv::Translate("Keelmark series"), "Keelmark series|*.blw");
    } else if (c == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (c == "BACK" && page > kFilePage) {
        // Going back leaves the ticks alone, but Next on the file page runs Load again, which
        // starts with nothing ticked.
        ShowWizardPage(w, page - 1, false);
    } else if (c == "NEXT" && page == kFilePage) {
        if (Load(w, loaded)) {
            ShowRows(w, loaded);
            ShowWizardPage(w, kListPage, false);
        }
    } else if (c == "NEXT" && page == kListPage) {
        ShowWizardPage(w, kLastPage, true);
    } else if (c == "NEXT" && page == kLastPage) {
        if (Import(w, loaded)) {
            w.close(platform::ui::kCancelled);
        }
    } else if (c == "CQ") {
        Click(w, loaded, ev.number, ev.shift);
    }
}

} // namespace

// The result is kCancelled whether or not competitors were imported, so a caller cannot tell the
// two apart by it.
int WinImportBLWCompetitors()
{
    Loaded loaded;
    sv::Window w("WinImportBLWCompetitors");
    while (const Event ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            w.setTabBarHidden("SHEET", true);
            w.setText("FILENAME", RememberedText("ImportCompFile", ""));
            ShowWizardPage(w, kFilePage, false);
        } else if (ev.kind == EventKind::Accepted) {
            OnAccepted(w, loaded, ev);
        }
    }
    return platform::ui::kCancelled;
}

} // namespace km::exchange
