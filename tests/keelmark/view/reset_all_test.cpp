// The program's one reset: every module's state, dirtied by a test, comes back as a fresh process
// has it. The view lies above the wiring, so its reset is registered here and joins ResetAll before
// each test of this program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keelmark/publishing/template_lists.h"
#include "keelmark/publishing/xrr_window.h"
#include "keelmark/scoring/corrected_times.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/reader_series_keys.h"
#include "keelmark/series_file/series_file_on_disk.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/log.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/version.h"
#include "keelmark/view/program_start.h"
#include "platform/store/ini_store.h"
#include "platform/ui/dialogs.h"
#include "tests/support/wiring.h"

namespace {

// A namespace-scope variable is initialised before main runs the tests, so the view's reset is
// registered in time for the first one. The bool only gives the call something to initialise, and
// maybe_unused keeps the compiler from warning about it.
[[maybe_unused]] const bool kViewReset = km::test::AlsoResetBeforeEachTest(&km::view::ResetView);

namespace sv = km::services;
namespace se = km::series;
namespace sc = km::scoring;
namespace sf = km::series_file;
namespace pb = km::publishing;

std::string Text(bool value)
{
    return value ? "true" : "false";
}

// Takes long long so that record counts, option values and container sizes all go through one
// function.
std::string Number(long long value)
{
    return std::to_string(value);
}

// One piece of a module's state: how a test reads it and how it makes it differ from a fresh start.
struct StatePiece {
    // Used only in the failure messages, to say which piece went wrong.
    const char* name;
    // Called three times in the test, so it must not change any state itself. It may join several
    // values into one text: a single changed part makes the text differ, but the reset has to
    // restore every part for it to match again.
    std::function<std::string()> read;
    // Must change what read returns, or the test fails for this piece. It runs once, in list
    // order, on top of what the earlier pieces have already dirtied.
    std::function<void()> dirty;
};

// State added to a module is covered by the reset test only once it has an entry here. The
// position of an entry is also its index in the lists of texts that the test compares.
const std::vector<StatePiece>& EveryModulesState()
{
    // Built once, at the first call, so every pass sees the same pieces in the same order. The
    // functions capture nothing and reach the modules' globals only when they are called.
    static const std::vector<StatePiece> pieces = {
        // The platform.
        {"settings location", [] { return Text(sv::RunFromRoot()) + " " + sv::ProgramFolder(); },
         [] {
             // Set through the platform store but read through the services' own functions, so the
             // piece also needs the services to follow the store.
             platform::store::SetPortableMode(true);
             platform::store::SetProgramFolder("/nowhere/program");
         }},
        {"machine settings", [] { return platform::store::MachineStore().path(); },
         [] { platform::store::SetMachineSettingsFile("/nowhere/machine.ini"); }},
        {"beeps", [] { return Number(platform::ui::BeepCount()); }, [] { platform::ui::Beep(); }},

        // The services.
        {"log book", [] { return Number((sv::LOGQ.records())); }, [] { sv::AddToLog("Scored the series"); }},
        {"translations", [] { return Number((sv::LOCALEMQ.records())); }, [] { sv::LOCALEMQ.add("Yes", "Ja"); }},
        {"window texts",
         [] {
             // The spaces keep neighbouring numbers apart: 1 followed by 12 would otherwise read
             // the same as 11 followed by 2.
             return Number(sv::LOCALEQ.records()) + " " + Text(sv::LocaleNotSavable) + Text(sv::LocaleUpdated) + " " +
                    Number(sv::NewLocaleItems) + " " + Number(sv::ObsoleteLocaleItems);
         },
         [] {
             sv::AddLocaleEntry("&Yes", "&Yes", "BUTTON", "WinConfirm", 1);
             sv::LocaleNotSavable = true;
             sv::LocaleUpdated = true;
             sv::ObsoleteLocaleItems = 4;
         }},
        {"recent series",
         [] { return Number((sv::OPENEDQ.records() + sv::FOLDERSQ.records())) + sv::RecentFileMenuTexts[0]; },
         [] {
             sv::OPENEDQ.rows.push_back({"/home/ro/club.blw", 1});
             sv::FOLDERSQ.rows.push_back({"/home/ro", 1});
             sv::RecentFileMenuTexts[0] = "/home/ro/club.blw";
         }},
        {"window protocol",
         [] {
             return sv::CurrentWindowKey + " " + Number(sv::WindowResponse) + " " + Text(sv::HarvestMode) +
                    Text(sv::GenerateTips) + " " + Number(sv::ClearTypeOption) + " " + Number(sv::CharsetOption);
         },
         [] {
             sv::CurrentWindowKey = "WinEditCompetitor";
             sv::WindowResponse = 2;
             sv::HarvestMode = true;
             sv::GenerateTips = true;
             // A fresh start has 8 here, as the test below checks, so the dirty value has to be
             // another one.
             sv::ClearTypeOption = 12;
             sv::CharsetOption = 1;
         }},
        {"scoring errors suppressed", [] { return Text(sv::SuppressScoringErrors); },
         [] { sv::SuppressScoringErrors = true; }},
        {"edit next", [] { return Text(sv::GEDITNEXT); }, [] { sv::GEDITNEXT = true; }},
        {"option values", [] { return Number(sv::Options.ShowNewInUI) + Text(sv::LocaleChanged); },
         [] {
             sv::Options.ShowNewInUI = 1;
             sv::LocaleChanged = true;
         }},
        {"code formats",
         [] {
             std::string formats;
             // Table rows count from 1, hence the <= in the condition. The rows' contents are
             // compared and not just their number, so a reset that left the right count of wrong
             // formats would be noticed. After dirty the text is "DNF=c;".
             for (long i = 1; i <= sv::CODEFORMATQ.records(); ++i) {
                 formats += sv::CODEFORMATQ.at(i).CODE.str() + "=" + sv::CODEFORMATQ.at(i).FORMAT.str() + ";";
             }
             return formats;
         },
         [] {
             // Emptied first, so that the one row added below is the whole table.
             sv::CODEFORMATQ.free();
             sv::CODEFORMATQ.rec.CODE = "DNF";
             sv::CODEFORMATQ.rec.FORMAT = "c";
             sv::CODEFORMATQ.add();
         }},
        {"message operation", [] { return Text(sv::InMessageOperation()); }, [] { sv::BeginMessageOperation(); }},
        {"template strings", [] { return Number((sv::GSTR.records())); },
         [] {
             sv::GSTR.rec = {"title", "Club series"};
             sv::GSTR.add();
         }},
        {"program version text", [] { return sv::ProgramVersionText(); },
         [] { sv::SetProgramVersionText("0.0.1 test"); }},

        // The series.
        {"series tables", [] { return Number(se::COMQ.records() + se::RACQ.records() + se::RESQ.records()); },
         [] {
             // Clears the record buffer first, so that no field of a record handled earlier ends
             // up in the new row. One more competitor raises the sum of the three counts by one,
             // which is enough for the text to differ.
             se::COMQ.clearRecord();
             se::COMQ.rec.HANDLE = 900001;
             se::COMQ.add(se::ComByHandle);
         }},
        {"series options", [] { return se::SER.serevent; }, [] { se::SER.serevent = "Winter series"; }},
        {"series changed", [] { return Text(se::SeriesChanged); }, [] { se::SeriesChanged = true; }},
        {"open series file", [] { return se::CurrentSeriesFile + "|" + se::CurrentSeriesFolder; },
         [] {
             se::CurrentSeriesFile = "/home/ro/club.blw";
             se::CurrentSeriesFolder = "/home/ro";
         }},
        {"scoring systems", [] { return Number(se::SCRQ.records()); },
         [] {
             se::SCRQ.clearRecord();
             se::SCRQ.rec.HANDLE = 900002;
             se::SCRQ.add();
         }},

        // Scoring.
        {"expressions", [] { return Number(sc::ExprVarQ.records()) + " " + sc::ExprResultText(); },
         [] {
             // The variable has to be bound before the expression that names it is evaluated. The
             // expression works out to 200, and read sees both the extra variable and the result
             // text.
             sc::BindRealVariable("prevbcr", 100);
             sc::EvaluateExpression("prevbcr * 2");
         }},
        {"rating library", [] { return Number(sc::RATLIBQ.records()); },
         [] {
             sc::RATLIBQ.clearRecord();
             sc::RATLIBQ.rec.CLASS = "Laser";
             sc::RATLIBQ.add();
         }},
        {"handicap helper requests",
         [] { return Number(sc::HlpQ.records() + sc::HlpComQ.records()) + " " + sc::HelperOutText(); },
         [] {
             // The pieces are dirtied in list order, so the competitor with this handle is already
             // in COMQ, added by the series tables piece.
             sc::QueueForHandicapHelper({900001});
             sc::HlpQ.clearRecord();
             sc::HlpQ.rec.HLPTEMPLATE = "NHC";
             sc::HlpQ.add();
             // The function hands out a reference to the stored text, so the same call serves for
             // reading it and for setting it.
             sc::HelperOutText() = "NHC1";
         }},
        {"rating kind", [] { return Number(sc::NhcRatingKind); }, [] { sc::NhcRatingKind = 2; }},

        // The series file.
        {"series version", [] { return sf::SeriesVersion; }, [] { sf::SeriesVersion = "2.5.1"; }},
        {"record being written", [] { return sf::BLWF.PROPERTY + "=" + sf::BLWF.VALUE; },
         [] {
             sf::BLWF = {"serevent", "Winter series", "", ""};
         }},
        {"leftovers of older forms", [] { return Number(sf::LSERCODEQ.records()) + " " + Number(sf::Legacy.finals); },
         [] {
             sf::LSERCODEQ.clearRecord();
             sf::LSERCODEQ.add();
             sf::Legacy.finals = 1;
         }},
        {"series file as last read or written", [] { return sf::RememberedSeriesFile(); },
         [] { sf::RememberSeriesFile("/home/ro/club.blw"); }},

        // Publishing.
        {"template lists", [] { return Number((pb::TEMPLATENAMEQ.records())); },
         [] {
             pb::TEMPLATENAMEQ.rec.TEXT = "Results";
             pb::TEMPLATENAMEQ.add();
         }},
        {"XRR test submission", [] { return pb::XrrUploadCode(); }, [] { pb::XrrUploadCode() = "DRYPASS"; }},

        // The view.
        {"start-up values",
         [] { return km::view::ProgramVersion + " " + Number((km::view::GetProgramCommandLine().items.size())); },
         [] {
             km::view::ProgramVersion = "Keelmark 2.5.1";
             km::view::SetProgramCommandLine({"/opt/keelmark", {"keelmark", "/stick"}});
         }},
    };
    return pieces;
}

// Gives one text per piece, in list order, so that the same index means the same piece in each
// reading.
std::vector<std::string> ReadEveryModulesState()
{
    std::vector<std::string> state;
    for (const StatePiece& piece : EveryModulesState()) {
        state.push_back(piece.read());
    }
    return state;
}

// Takes three readings, before dirtying, after it and after the reset, and compares them piece by
// piece.
TEST(ResetAll, PutsEveryModulesStateBackAsAFreshStartHasIt)
{
    // Each test starts reset; a fresh process has these declared values.
    EXPECT_FALSE(sv::RunFromRoot());
    EXPECT_EQ(sv::ProgramVersionText(), std::string(sv::kKeelmarkVersion));
    EXPECT_EQ(sv::CurrentWindowKey, "");
    EXPECT_EQ(sv::ClearTypeOption, 8);
    EXPECT_TRUE(km::view::ProgramVersion.empty());
    // This reading itself follows a reset, so comparing it with the later one cannot show a value
    // that every reset gets wrong in the same way. The checks above compare a few values with what
    // they are declared to be.
    const std::vector<std::string> fresh = ReadEveryModulesState();

    for (const StatePiece& piece : EveryModulesState()) {
        piece.dirty();
    }
    // Read only when all pieces are dirty, so a piece whose change was undone by a later one shows
    // up as unchanged.
    const std::vector<std::string> dirtied = ReadEveryModulesState();
    km::test::ResetEverything();
    const std::vector<std::string> reset = ReadEveryModulesState();

    // EXPECT lets the loop go on after a failure, so one run names every piece that is wrong.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const char* name = EveryModulesState()[i].name;
        // Without this check a piece whose dirty function had no effect would pass the next line
        // whatever the reset did.
        EXPECT_NE(dirtied[i], fresh[i]) << "the test does not change the " << name;
        EXPECT_EQ(reset[i], fresh[i]) << "the reset does not put back the " << name;
    }
}

TEST(ResetAll, LeavesTheWiringsConnectionsInPlace)
{
    // The slots are the wiring's, not state: a reset keeps them connected.
    se::SER.serdatespec = "y/m/d";
    // Shows that the services reach the series' option before the reset, so the checks after it
    // have something to lose.
    EXPECT_EQ(sv::SeriesOptionText("serdatespec"), "y/m/d");
    km::test::ResetEverything();
    EXPECT_TRUE(sv::SeriesOptionReader.connected());
    EXPECT_TRUE(sv::ScoringProblemEditCompetitor.connected());
    // The option's text has gone back while its slot is still connected: the reset clears the
    // value and not the link.
    EXPECT_EQ(sv::SeriesOptionText("serdatespec"), "");
}

} // namespace
