/*
 * Takes the program from its stored command line to a series window with its first series.
 * SetProgramCommandLine keeps the items; ProgramStartUp then parses them into the window's
 * StartUpState, loads options, logs facts, fills in missing settings and harvests window texts if
 * a locale is set or pages are wanted. OnSeriesViewFirstOpen uses that StartUpState to shift the
 * window and choose what to open, so it depends on ProgramStartUp having run. A non-zero result
 * from either is handed up to the caller, and a documentation run ends that way with
 * kPagesWritten.
 */
#include "keelmark/view/program_start.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "keelmark/editing/global_options.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/service_windows/window_texts.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/harvest_walk.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_file_commands.h"
#include "keelmark/view/update_commands.h"
#include "kmdll/kmdll.h"
#include "platform/files/file_system.h"
#include "platform/ui/window.h"

namespace km::view {

// Blank until SetProgramVersion runs. LogStartUpFacts and WriteFirstRunDefaults both read it, so
// they must come later.
std::string ProgramVersion;

namespace {

namespace sv = km::services;
using km::services::FullPathName;

constexpr char kSeriesWindowKey[] = "WinSeries";
// A window moved by the shear of a further instance moves this many pixels per unit, so that it
// opens visibly right of and below the window it was started from.
constexpr int kShearPixels = 8;

ProgramCommandLine& CommandLine()
{
    // One shared copy, made on first use, so it does not depend on the initialisation order of
    // other globals. The setter, the getter and ResetView all work on this object.
    static ProgramCommandLine commandLine;
    return commandLine;
}

// ---- The command-line reader

bool SameName(std::string_view item, std::string_view name)
{
    // The lengths must agree as well, so an item with a trailing blank does not match, whatever
    // SameText makes of it.
    return item.size() == name.size() && sv::SameText(item, name, false);
}

// The value of "name=value" (without its double quotes), or nullopt when the option is absent.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::string_view name)
{
    // Item 0 is the program itself and is skipped. The first match wins, and the split is at the
    // first "=", so "open=a=b.blw" gives "a=b.blw". "open=" gives an empty string, which still
    // counts as present.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& item = args[i];
        const auto equals = item.find('=');
        if (equals == std::string::npos || !SameName(std::string_view(item).substr(0, equals), name)) {
            continue;
        }
        std::string value = item.substr(equals + 1);
        // Two characters are required so that a lone quote is not taken as both the opening and
        // the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

std::int32_t WholeNumber(const std::string& text)
{
    std::int32_t n = 0;
    const std::string trimmed = sv::Trimmed(text);
    // Reading stops at the first character that is not part of the number: "4px" gives 4. Text
    // without leading digits, a plus sign or a number out of range leaves n at 0, which for the
    // shear means no move.
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), n);
    return n;
}

void LogValue(const std::string& key, const std::string& value)
{
    sv::AddToLog(key + "=" + value);
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

std::string JoinedCommandLine()
{
    std::string line;
    for (const auto& item : CommandLine().items) {
        line += (line.empty() ? "" : " ") + item;
    }
    return line;
}

// ---- Start-up steps

void LogStartUpFacts()
{
    const platform::ui::Rect screen = platform::ui::Window::screen();
    LogValue("ScreenWidth", std::to_string(screen.width));
    LogValue("ScreenHeight", std::to_string(screen.height));
    LogValue("WindowsVersion", sv::GetMachineSetting("Install", "Win", "Unknown"));
    LogValue("WindowsUser", sv::UserName());
    LogValue("KeelmarkVersion", ProgramVersion);
    LogValue("InstalledOn", sv::GetMachineSetting("Install", "Date", "Unknown"));
    LogValue("InstalledBy", sv::GetMachineSetting("Install", "User", "Unknown"));
    LogValue("ProgramFolder", sv::ProgramFolder());
    LogValue("StartInFolder", platform::files::CurrentFolder());
    const std::string preview = sv::PreviewFileName(false);
    LogValue("TempFileFolder", sv::FolderOf(preview));
    (void)platform::files::RemoveFile(preview); // only its folder was wanted
    LogValue("MyDocsFolder", FullPathName(sv::DocumentsFolder()));
    LogValue("CommandLine", JoinedCommandLine());
}

// On the first run the program's own examples become the recent series and its logo the
// background; after an update only the version is noted.
void WriteFirstRunDefaults()
{
    const std::string lastRun = sv::GetSetting("Version", "LastRun", "");
    // A blank LastRun is the mark of a first run. Writing the version below ends that state, so
    // later starts do not overwrite the user's folders and picks.
    if (sv::IsBlank(lastRun)) {
        const std::string programFolder = sv::ProgramFolder();
        const std::string documents = FullPathName(sv::DocumentsFolder());
        const std::string examples = programFolder + "/Examples";
        sv::PutSetting("Options", "Background", programFolder + "/kmlogo80.gif");
        sv::PutSetting("Version", "LastRun", ProgramVersion);
        sv::PutSetting("Paths", "Open", examples);
        sv::PutSetting("Paths", "New", documents);
        sv::PutSetting("Paths", "SaveAs", documents);
        sv::PutSetting("Picklist", "Pick1", examples + "/onedesign.blw");
        sv::PutSetting("Picklist", "Pick2", examples + "/elapsed.blw");
        sv::PutSetting("Picklist", "Pick3", examples + "/startfinish.blw");
    } else if (!sv::SameText(lastRun, ProgramVersion)) {
        sv::PutSetting("Version", "LastRun", ProgramVersion);
    }
}

void FillBlankFolders()
{
    for (const char* key : {"Open", "New", "SaveAs"}) {
        // Runs after the first-run defaults, so it fills only what is still blank, and folders the
        // user has chosen stay.
        if (sv::IsBlank(sv::GetSetting("Paths", key, ""))) {
            sv::PutSetting("Paths", key, FullPathName(sv::DocumentsFolder()));
        }
    }
}

// The series window's part of the harvest: it is open already, so it records its texts (and writes
// its page) here; without a window of its own the layout opens in harvest mode and does both.
void HarvestSeriesWindow(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        const sv::Window layout(kSeriesWindowKey);
        return;
    }
    sv::HarvestWindowTexts(*sw.window);
    if (sv::GenerateTips) {
        sv::WriteWindowDocPage(*sw.window);
    }
}

// Under the splash: the locale is read, every window records its texts in it (writing its page for
// /generate-tips), the counts of new and unused entries go to the log book, and the series window
// shows its texts in the user's language.
void HarvestLocale(SeriesWindow& sw)
{
    ShowSplash(1);
    // Loaded before the harvest, as the windows record their texts in its entries. The obsolete
    // entries are counted after the walk, once every window has had its turn to use its own.
    sv::LoadLocale();
    sv::HarvestMode = true;
    HarvestSeriesWindow(sw);
    HarvestAllWindows();
    sv::HarvestMode = false;
    // Cleared here, so the caller can't test it after this function returns; ProgramStartUp
    // decides on a documentation run beforehand.
    sv::GenerateTips = false;
    sv::ObsoleteLocaleItems = sv::CountObsoleteLocaleEntries();
    sv::AddToLog(std::to_string(sv::NewLocaleItems) + " " + sv::Translate("locale items need translating"));
    sv::AddToLog(std::to_string(sv::ObsoleteLocaleItems) + " " + sv::Translate("locale items are obsolete"));
    // Set again because other windows have been opened since ProgramStartUp set it.
    sv::CurrentWindowKey = kSeriesWindowKey;
    if (sw.window != nullptr) {
        sv::TranslateWindow(*sw.window);
    }
    ShowSplash(0);
}

// ---- First opening

void ShowBackground(SeriesWindow& sw)
{
    const std::string& background = sv::Options.Background;
    if (sv::IsBlank(background)) {
        return;
    }
    const std::string picture = FullPathName(sv::Clip(background));
    if (platform::files::FileExists(picture)) {
        sw.window->setWallpaper(picture);
    }
}

void ApplyShear(SeriesWindow& sw)
{
    // A maximized window is left alone, since moving it makes no sense. The window must exist;
    // OnSeriesViewFirstOpen checks that.
    if (sw.startUp.CmdLineShear == 0 || sw.window->maximized()) {
        return;
    }
    platform::ui::Rect place = sw.window->geometry();
    // StartInstance passes shear=4, which moves the window 4 * 8 = 32 pixels right and 32 down.
    place.x += sw.startUp.CmdLineShear * kShearPixels;
    place.y += sw.startUp.CmdLineShear * kShearPixels;
    sw.window->setGeometry(place);
}

int OpenStartUpSeries(SeriesWindow& sw)
{
    const StartUpState& start = sw.startUp;
    // Tested before CmdLineFile, because a pro-forma also fills that field and would otherwise be
    // opened as an ordinary series. The Startup option counts only when the command line named
    // nothing to open.
    if (start.CmdLineOpenProforma) {
        return NewSeriesFromProForma(sw, start.CmdLineFile);
    }
    if (start.CmdLineOpenNew) {
        // The view is refreshed and laid out before the new series starts; a non-zero result from
        // either step ends the opening there.
        if (const int result = RefreshView(sw); result != 0) {
            return result;
        }
        if (const int result = LayoutView(sw); result != 0) {
            return result;
        }
        return StartNewSeries(sw);
    }
    if (!sv::IsBlank(start.CmdLineFile)) {
        return OpenSeriesFile(sw, FullPathName(start.CmdLineFile));
    }
    switch (sv::Options.Startup) {
    case 1:
        if (sv::IsBlank(sv::RecentFileMenuTexts[0])) {
            return 0; // nothing was opened before
        }
        return OpenSeriesFile(sw, sv::RecentFileMenuTexts[0]);
    case 2:
        if (sw.window != nullptr) {
            // Posted as an event instead of opening the dialog here, so this function returns 0
            // and the caller goes on to its refresh.
            sw.window->post(kOpenSeriesDialogEvent);
        }
        return 0;
    case 3:
        if (sw.window != nullptr) {
            sw.window->post(kOpenRecentSeriesEvent);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

void ResetView()
{
    ProgramVersion.clear();
    CommandLine() = ProgramCommandLine{};
}

void SetProgramCommandLine(ProgramCommandLine commandLine)
{
    CommandLine() = std::move(commandLine);
}

const ProgramCommandLine& GetProgramCommandLine()
{
    return CommandLine();
}

bool CommandLineSwitch(const std::vector<std::string>& items, std::string_view name)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (SameName(items[i], name)) {
            return true;
        }
    }
    return false;
}

int ParseCommandLine(SeriesWindow& sw, const std::vector<std::string>& args)
{
    // A documentation run ignores the other options, so none of them is read or logged here.
    if (CommandLineSwitch(args, "/generate-tips")) {
        sv::GenerateTips = true;
        return 0;
    }
    StartUpState& start = sw.startUp;
    // Only one of the three takes effect: open= wins over proforma=, and that over /new.
    if (const auto file = OptionValue(args, "open")) {
        start.CmdLineFile = FullPathName(*file);
    } else if (const auto proforma = OptionValue(args, "proforma")) {
        start.CmdLineOpenProforma = true;
        start.CmdLineFile = FullPathName(*proforma);
    } else if (CommandLineSwitch(args, "/new")) {
        start.CmdLineOpenNew = true;
    }
    if (const auto shear = OptionValue(args, "shear")) {
        start.CmdLineShear = WholeNumber(*shear);
    }
    const bool runFromRoot = CommandLineSwitch(args, "/stick");
    // ProgramMain made this choice before the window opened. It is repeated with the program
    // folder as ProgramStartUp has set it, and must agree with the first or the settings would
    // move during the start.
    sv::SetSettingsLocation(runFromRoot, sv::ProgramFolder());

    LogValue("CmdLineFile", start.CmdLineFile);
    LogValue("CmdLineOpenProforma", Flag(start.CmdLineOpenProforma));
    LogValue("CmdLineOpenNew", Flag(start.CmdLineOpenNew));
    LogValue("CmdLineShear", std::to_string(start.CmdLineShear));
    LogValue("CmdRunFromRoot", Flag(runFromRoot));
    return 0;
}

int SetProgramVersion()
{
    ProgramVersion = std::string(km::series::kProgramVersion);
    sv::SetProgramVersionText(ProgramVersion);
    return 0;
}

int ProgramStartUp(SeriesWindow& sw)
{
    // Lives until the function returns, by whichever exit, so all the setting writes below fall
    // within one batch.
    const sv::SettingsBatch oneWrite;
    // The order matters: ParseCommandLine needs the program folder to place the settings, and the
    // settings must be in place before GlobalOptions runs.
    sv::SetProgramFolder(FullPathName(CommandLine().programFolder));
    ParseCommandLine(sw, CommandLine().items);
    km::editing::GlobalOptions(1);
    SetProgramVersion();
    sv::SetBusyCursor();
    sw.compString = sv::Translate("Selected competitor");
    sw.raceString = sv::Translate("Selected race");
    if (!sv::GenerateTips) {
        const std::string documents = sv::DocumentsFolder();
        if (!sv::IsBlank(documents)) {
            // File names from the command line have already been through FullPathName, so changing
            // the folder now does not alter what they refer to.
            platform::files::SetCurrentFolder(FullPathName(documents));
        }
    }
    LogStartUpFacts();
    WriteFirstRunDefaults();
    FillBlankFolders();
    // Zeroed before the harvest, as HarvestLocale logs both counts at its end.
    sv::NewLocaleItems = 0;
    sv::ObsoleteLocaleItems = 0;
    sv::CurrentWindowKey = kSeriesWindowKey;
    if (sv::GenerateTips) {
        // A run for the documentation pages ends once they are written.
        HarvestLocale(sw);
        // This exit skips the normal ending, so it has to release the busy cursor itself.
        sv::ClearBusyCursor();
        return kPagesWritten;
    }
    if (!sv::IsBlank(sv::Options.Locale)) {
        HarvestLocale(sw);
    }
    if (sw.window != nullptr) {
        sv::WindowPlace place;
        sv::RestoreWindowPosition(*sw.window, kSeriesWindowKey, place);
    }
    sv::UpdateRecentFiles("", "");
    km::scoring::LoadRatings();
    sv::ClearBusyCursor();
    if (sw.window != nullptr) {
        sw.window->alert(platform::ui::Key::F2);
    }
    return 0;
}

int OnSeriesViewFirstOpen(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        ShowBackground(sw);
        // Works from the window's present geometry, so the saved position must have been restored
        // before this.
        ApplyShear(sw);
    }
    StartUpdateCheck(sw);
    // A non-zero result is passed up at once and the closing refresh is skipped.
    if (const int result = OpenStartUpSeries(sw); result != 0) {
        return result;
    }
    return RefreshView(sw);
}

} // namespace km::view
