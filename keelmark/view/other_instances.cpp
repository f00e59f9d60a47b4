#include "keelmark/view/other_instances.h"

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/text.h"
#include "platform/files/file_system.h"
#include "platform/process/start_program.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace sv = km::services;

constexpr char kWindowsMenu[] = "WINDOWS";
constexpr char kWindowsItemPrefix[] = "WINDOWSINSTANCE";
constexpr char kSeriesWindowKey[] = "WinSeries";
constexpr std::size_t kTitleWidth = 260;
constexpr int kOwnColour = -1;

// The further instance opens where this one is now, moved by its shear.
int StartInstance(SeriesWindow& sw, std::vector<std::string> args)
{
    if (sw.window != nullptr) {
        sv::WindowPlace place;
        if (const auto* protocolWindow = dynamic_cast<const sv::Window*>(sw.window)) {
            place = protocolWindow->place();
        }
        sv::GetWindowPosition(*sw.window, place);
        sv::SaveWindowPosition(*sw.window, kSeriesWindowKey, place);
    }
    args.push_back("shear=4");
    platform::process::StartProgram(sv::ProgramFolder() + "/keelmark", args);
    return 0;
}

// The series an instance's title names: everything after the title's "Keelmark - ", however many
// "-" the file's path holds; blank for a title without "-".
std::string SeriesPart(const std::string& title)
{
    const std::size_t dash = title.find('-');
    return dash == std::string::npos ? std::string() : sv::LeftJustify(std::string_view(title).substr(dash + 1));
}

} // namespace

std::vector<WindowsMenuEntry> WindowsMenuEntries(const std::vector<platform::link::InstanceEntry>& instances,
                                                 const std::string& currentFile)
{
    std::vector<WindowsMenuEntry> entries;
    for (const auto& instance : instances) {
        const std::string title = sv::Clip(instance.title.substr(0, kTitleWidth));
        if (title.size() <= 9 || title.compare(0, 8, "Keelmark") != 0) {
            continue;
        }
        const std::string seriesPart = SeriesPart(title);
        WindowsMenuEntry entry;
        entry.id = instance.id();
        entry.text = "&" + std::to_string(entries.size() + 1) + "  " + seriesPart;
        // One file may be reached by several names (a linked folder, "..", a second hard name), and
        // names that differ only in case are two files: the files themselves are compared.
        entry.sameFile = platform::files::SameFile(seriesPart, sv::Clip(currentFile));
        entries.push_back(std::move(entry));
    }
    return entries;
}

int BuildWindowsMenu(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return 0;
    }
    platform::ui::Window& w = *sw.window;
    // The items noted may have been made in an earlier window of this series window (one that was
    // closed and opened again), whose menu went with it: only those this window holds are removed.
    for (const auto& other : sw.otherInstances) {
        if (w.has(other.menuItem)) {
            w.removeMenuItem(other.menuItem);
        }
    }
    sw.otherInstances.clear();

    bool sameFile = false;
    for (const auto& entry : WindowsMenuEntries(platform::link::OtherInstances(), km::series::CurrentSeriesFile)) {
        const std::string item = kWindowsItemPrefix + std::to_string(sw.otherInstances.size() + 1);
        w.addMenuItem(kWindowsMenu, item, entry.text);
        if (entry.sameFile) {
            w.setItemColour(item, kSameFileColour);
            sameFile = true;
        }
        sw.otherInstances.push_back({entry.id, item});
    }

    const bool any = !sw.otherInstances.empty();
    w.setItemColour(kWindowsMenu, any && sameFile ? kSameFileColour : kOwnColour);
    w.setEnabled(kWindowsMenu, any);
    w.setHidden("NEWALIAS", km::series::uiProp(13) == 0);
    return 0;
}

int RaiseOtherInstance(SeriesWindow& sw, const std::string& menuItem)
{
    for (const auto& other : sw.otherInstances) {
        if (other.menuItem == menuItem) {
            platform::link::RaiseInstance(other.id);
            break;
        }
    }
    return 0;
}

int StartInstanceNew(SeriesWindow& sw)
{
    return StartInstance(sw, {"/new"});
}

int StartInstanceProForma(SeriesWindow& sw, const std::string& proForma)
{
    return StartInstance(sw, {"proforma=" + sv::Clip(proForma)});
}

int StartInstanceOpen(SeriesWindow& sw, const std::string& file)
{
    return StartInstance(sw, {"open=" + sv::Clip(file)});
}

} // namespace km::view
