#include "keelmark/services/recent.h"

#include <algorithm>
#include <filesystem>

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/window_protocol.h"
#include "platform/files/file_system.h"
#include "platform/ui/dialogs.h"

namespace km::services {

RecentTable OPENEDQ;
RecentTable FOLDERSQ;
std::array<std::string, kRecentMenuItems> RecentFileMenuTexts;

namespace {

using platform::ui::EventKind;

constexpr char kPickList[] = "PickList";
constexpr std::size_t kPathWidth = 500;

std::string PickKey(int i)
{
    return "Pick" + std::to_string(i);
}

void SortByRank(RecentTable& table)
{
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const RecentRecord& a, const RecentRecord& b) { return a.RANK < b.RANK; });
}

RecentRecord* FindPath(RecentTable& table, const std::string& path)
{
    const std::string wanted = Clip(path);
    for (auto& row : table.rows) {
        if (Clip(row.FIL) == wanted) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<platform::ui::ListRow> ListRowsOf(const RecentTable& table)
{
    std::vector<platform::ui::ListRow> rows;
    for (const auto& row : table.rows) {
        rows.push_back(platform::ui::ListRow{{row.FIL}});
    }
    return rows;
}

struct PickListFields {
    std::string result;
    std::int32_t kind = 0;
};

void RedisplayPickList(Window& w)
{
    w.setListRows("OPENEDQ", ListRowsOf(OPENEDQ));
    w.setListRows("FOLDERSQ", ListRowsOf(FOLDERSQ));
    w.setEnabled("OPEN", OPENEDQ.records() != 0);
}

// "Open the selected series" and "Open a series in the selected folder".
void OpenSelected(Window& w, PickListFields& f, const char* list, const RecentTable& table, std::int32_t kind)
{
    PutSetting("Remember", "HistoryTab", std::to_string(w.value("VIEW")));
    const int row = w.selected(list);
    if (row < 1 || row > static_cast<int>(table.records())) {
        return;
    }
    f.result = table.rows[static_cast<std::size_t>(row - 1)].FIL;
    f.kind = kind;
    w.close(platform::ui::kCompleted);
}

void InitPickList(Window& w)
{
    w.setListFormat("OPENEDQ", "800L(1)M@s200@");
    w.setListFormat("FOLDERSQ", "800L(1)@s200@");
    UpdateRecentFiles("", "");
    ClearBusyCursor();
    RedisplayPickList(w);
    const int tab = static_cast<int>(TextToReal(GetSetting("Remember", "HistoryTab", "1")));
    if (tab == 2) {
        w.select("OPENEDQ", 1);
        w.select("FOLDERSQ", 1);
        w.setValue("VIEW", 2);
    } else {
        w.select("FOLDERSQ", 1);
        w.select("OPENEDQ", 1);
        w.setValue("VIEW", 1);
    }
    w.focus("OPENEDQ");
    if (OPENEDQ.records() == 0 && FOLDERSQ.records() == 0) {
        OnceMessage(Translate("Each series you open will appear in this list allowing you quick access to it.") +
                        Translate("This list is ordered with most recently opened files at the top.  As of yet you "
                                  "have not opened any files."),
                    Translate("No files opened yet..."), "NoHistory");
    }
}

} // namespace

std::string NewSeriesFileName()
{
    const long n = static_cast<long>(TextToReal(GetSetting("Counters", "Newfile", "1")));
    PutSetting("Counters", "Newfile", std::to_string(n + 1));
    return Translate("New series") + " " + std::to_string(n) + ".blw";
}

void UpdateRecentFiles(const std::string& removeName, const std::string& addName)
{
    RecentFileMenuTexts.fill(std::string());
    OPENEDQ.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        SpinBusyCursor();
        const std::string value = Clip(GetSetting(kPickList, PickKey(i), ""));
        if (IsBlank(value)) {
            continue;
        }
        const std::string path = FullPathName(value).substr(0, kPathWidth);
        if (platform::files::FileExists(path) && FindPath(OPENEDQ, path) == nullptr) {
            OPENEDQ.rows.push_back(RecentRecord{path, i});
        }
    }
    SortByRank(OPENEDQ);
    if (!IsBlank(addName)) {
        const std::string added = Clip(addName).substr(0, kPathWidth);
        if (RecentRecord* found = FindPath(OPENEDQ, added)) {
            found->RANK = 0;
        } else if (OPENEDQ.records() >= static_cast<std::size_t>(kRecentFiles)) {
            OPENEDQ.rows.back() = RecentRecord{added, 0};
        } else {
            OPENEDQ.rows.push_back(RecentRecord{added, 0});
        }
    }
    if (!IsBlank(removeName)) {
        const std::string removed = Clip(removeName);
        OPENEDQ.rows.erase(std::remove_if(OPENEDQ.rows.begin(), OPENEDQ.rows.end(),
                                          [&](const RecentRecord& r) { return Clip(r.FIL) == removed; }),
                           OPENEDQ.rows.end());
    }
    SortByRank(OPENEDQ);
    for (std::size_t i = 0; i < OPENEDQ.rows.size(); ++i) {
        SpinBusyCursor();
        OPENEDQ.rows[i].RANK = static_cast<std::int32_t>(i) + 1;
        if (i < RecentFileMenuTexts.size()) {
            RecentFileMenuTexts[i] = OPENEDQ.rows[i].FIL;
        }
    }
    for (int i = 1; i <= kRecentFiles; ++i) {
        SpinBusyCursor();
        const auto index = static_cast<std::size_t>(i - 1);
        PutSetting(kPickList, PickKey(i), index < OPENEDQ.rows.size() ? OPENEDQ.rows[index].FIL : std::string());
    }
    FOLDERSQ.clear();
    for (const auto& row : OPENEDQ.rows) {
        SpinBusyCursor();
        const std::string folder = FolderOf(row.FIL);
        if (FindPath(FOLDERSQ, folder) == nullptr) {
            FOLDERSQ.rows.push_back(RecentRecord{folder, row.RANK});
        }
    }
    SortByRank(FOLDERSQ);
}

void ClearRecentFiles()
{
    OPENEDQ.clear();
    FOLDERSQ.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        PutSetting(kPickList, PickKey(i), "");
    }
    ClearBusyCursor();
}

std::string OpenRecentSeries(std::int32_t& kind)
{
    PickListFields f;
    Window w("WinViewPickList");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            InitPickList(w);
            break;
        case EventKind::Refresh:
        case EventKind::TabChanged:
            RedisplayPickList(w);
            break;
        case EventKind::NewSelection:
            if (ev.key == platform::ui::Key::MouseLeft2 && ev.control == "OPENEDQ") {
                OpenSelected(w, f, "OPENEDQ", OPENEDQ, 1);
            } else if (ev.key == platform::ui::Key::MouseLeft2 && ev.control == "FOLDERSQ") {
                OpenSelected(w, f, "FOLDERSQ", FOLDERSQ, 2);
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "OPENSERIES") {
                OpenSelected(w, f, "OPENEDQ", OPENEDQ, 1);
            } else if (ev.control == "OPEN") {
                OpenSelected(w, f, "FOLDERSQ", FOLDERSQ, 2);
            } else if (ev.control == "DELETE") {
                const int row = w.selected("OPENEDQ");
                if (row >= 1 && row <= static_cast<int>(OPENEDQ.records())) {
                    UpdateRecentFiles(OPENEDQ.rows[static_cast<std::size_t>(row - 1)].FIL, "");
                    RedisplayPickList(w);
                } else {
                    platform::ui::Beep();
                }
                w.focus("OPENEDQ");
            } else if (ev.control == "BUTTON3") {
                ClearRecentFiles();
                UpdateRecentFiles("", "");
                RedisplayPickList(w);
                w.focus("OPENEDQ");
            } else if (ev.control == "CANCEL") {
                PutSetting("Remember", "HistoryTab", std::to_string(w.value("VIEW")));
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    if (!f.result.empty()) {
        kind = f.kind;
    }
    return f.result;
}

} // namespace km::services
