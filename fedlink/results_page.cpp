#include "fedlink/results_page.h"

#include <algorithm>

#include "fedlink/window_display.h"
#include "platform/ui/dialogs.h"

namespace fedlink {
namespace {

using platform::ui::Window;

bool BeginsIgnoringCase(const std::string& text, const std::string& start)
{
    if (start.size() > text.size()) {
        return false;
    }
    return std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

std::vector<std::string> Items(const Window& w, const std::string& list)
{
    std::vector<std::string> items;
    for (int row = 1; row <= w.rowCount(list); ++row) {
        items.push_back(w.cell(list, row, 1));
    }
    return items;
}

// The first entry that begins with the value (ignoring case), 0 when none.
int EntryBeginningWith(const Window& w, const std::string& list, const std::string& value)
{
    const auto items = Items(w, list);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (BeginsIgnoringCase(items[i], value)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The upload code the page used becomes the series' upload code, and the extra values go to the
// main program. While the persons hold changes the user chose not to send (the question on leaving
// the sailor page was answered No), the extra values wait with them: they go together once the user
// agrees (Send to Keelmark, or Yes when asked again), and No leaves the main program's series as
// it is.
void KeepUploadCode(Window& w, FedlinkState& state, const std::string& code)
{
    state.extras[kUploadCode] = code;
    if (!state.changed) {
        SendToMain(w, state, kSendExtras);
    }
}

} // namespace

bool CollectFleets(const cBoat& boats, std::vector<std::string>& fleets, std::size_t limit)
{
    fleets.clear();
    for (std::int32_t j = 1; j <= boats.COUNT(); ++j) {
        const std::string& fleet = boats.at(j).FLEET;
        if (fleet.empty() || std::find(fleets.begin(), fleets.end(), fleet) != fleets.end()) {
            continue;
        }
        if (fleets.size() == limit) {
            return false;
        }
        fleets.push_back(fleet);
    }
    return true;
}

void FillResultsPage(Window& w, FedlinkState& state)
{
    const ExtraValues& x = state.extras;
    w.setText("TITLE", x[kTitle]);
    w.setText("EVENTID", x[kEventId]);
    if (const int gender = EntryBeginningWith(w, "GENDER", x[kGender]); gender != 0) {
        w.select("GENDER", gender);
    }
    if (const int classId = EntryBeginningWith(w, "CLASSID", x[kClassId]); classId != 0) {
        w.select("CLASSID", classId);
    } else {
        auto items = Items(w, "CLASSID");
        items.push_back(x[kClassId]);
        w.setItems("CLASSID", items);
        w.select("CLASSID", static_cast<int>(items.size()));
    }
    w.setText("UPLOADCODE", x[kUploadCode].empty() ? std::string("DRYPASS") : x[kUploadCode]);
    std::vector<std::string> fleets;
    if (!CollectFleets(state.boats, fleets)) {
        platform::ui::MessageBox("Too many Fleets");
        return;
    }
    auto order = Items(w, "FLEETORDER");
    for (const std::string& fleet : fleets) {
        const bool listed = std::any_of(order.begin(), order.end(), [&fleet](const std::string& entry) {
            return BeginsIgnoringCase(entry, fleet);
        });
        if (!listed) {
            order.push_back(fleet);
        }
    }
    w.setItems("FLEETORDER", order);
    w.setText("DATETIME", GETDATET());
    bool allMatched = true;
    for (std::int32_t i = 1; i <= state.people.COUNT(); ++i) {
        allMatched = allMatched && state.people.at(i).COLOUR >= 2;
    }
    w.setHidden("WARNING", allMatched);
    w.setEnabled("SAVETOFILE", allMatched);
    w.setEnabled("SUBMIT", allMatched);
    std::vector<std::string> filter{"All boats included"};
    for (const std::string& fleet : fleets) {
        filter.push_back("Fleet = " + fleet);
    }
    w.setItems("FILTER", filter);
    w.select("FILTER", 1);
}

ResultsIdentity ReadResultsPage(const Window& w)
{
    ResultsIdentity identity;
    identity.title = w.text("TITLE");
    identity.eventId = w.text("EVENTID");
    identity.uploadCode = w.text("UPLOADCODE");
    identity.classId = w.selected("CLASSID") == 0 ? std::string() : w.text("CLASSID");
    identity.gender = w.selected("GENDER") == 0 ? std::string() : w.text("GENDER");
    identity.divisionId = w.text("DIVISIONID");
    identity.filter = w.selected("FILTER") == 0 ? std::string() : w.text("FILTER");
    identity.fleetOrder = Items(w, "FLEETORDER");
    return identity;
}

void MoveFleet(Window& w, int step)
{
    auto items = Items(w, "FLEETORDER");
    const int from = w.selected("FLEETORDER");
    const int to = from + step;
    if (from == 0 || to < 1 || to > static_cast<int>(items.size())) {
        return;
    }
    std::swap(items[static_cast<std::size_t>(from - 1)], items[static_cast<std::size_t>(to - 1)]);
    w.setItems("FLEETORDER", items);
    w.select("FLEETORDER", to);
}

void SaveResultsToFile(Window& w, FedlinkState& state)
{
    std::string path = state.documentsFolder;
    if (!platform::ui::FileDialog("Specify Path and Name", path, "XML Files (*.xml)|*.xml|All Files (*.*)|*.*",
                                  platform::ui::kSaveFile)) {
        w.setText("STATUS", "No file saved");
        return;
    }
    // The file window agreed to the name chosen there; one given the extension here is the program's
    // own choice, which is never followed through a link nor put over anything but the user's file.
    auto namedBy = platform::files::NamedBy::User;
    if (path.find('.', path.find_last_of('/') + 1) == std::string::npos) {
        path += ".xml";
        namedBy = platform::files::NamedBy::Program;
    }
    // The document replaces the file whole once it is written, as every output does: one that
    // cannot be written leaves the file there as it was.
    std::string error;
    const ResultsIdentity identity = ReadResultsPage(w);
    if (!CREATEXM(path, state.people, state.boats, identity, GETDATET(), error, namedBy)) {
        platform::ui::MessageBox(error, "Keelmark XML Error (cWXML)");
        w.setText("STATUS", "No file saved");
        return;
    }
    w.setText("STATUS", "File saved to " + path);
    KeepUploadCode(w, state, identity.uploadCode);
}

void SubmitResultsPage(Window& w, FedlinkState& state)
{
    const ResultsIdentity identity = ReadResultsPage(w);
    if (!SubmitResults(state.tempFolder, state.feedAddress, state.people, state.boats, identity, UploadDisplayOf(w))) {
        return;
    }
    KeepUploadCode(w, state, identity.uploadCode);
}

} // namespace fedlink
