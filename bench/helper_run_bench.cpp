// A KMHelper run as the race officer starts it: the series window open on a progressive fleet of
// 200 boats and 20 races, scoring starts the real KMHelper, which rates the fleet race by race over
// the helper link while the window answers it from its loop and redraws. Reported: the processor
// time of Keelmark's side (this process, from the start of the run to the helper's end) and of
// KMHelper itself (the child process, waited for). Goal: Keelmark's within three times KMHelper's.
// Runs on the offscreen platform (set here unless chosen).
#include <benchmark/benchmark.h>

#include <QProcess>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/series_generator.h"
#include "keelmark/helper_link/helper_link.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/printable_list.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/log.h"
#include "keelmark/view/series_view.h"
#include "keelmark/view/series_window.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/process/start_program.h"
#include "platform/ui/application.h"
#include "platform/ui/script.h"
#include "tests/keelmark/view/wait_in_loop.h"
#include "tests/support/progressive_fleet.h"

namespace {

namespace se = km::series;

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

bool HelperHasGone()
{
    for (const auto& row : km::services::LOGQ.rows) {
        if (row.WHAT.find("KMHelper has closed") != std::string::npos ||
            row.WHAT.find("KMHelper ended") != std::string::npos) {
            return true;
        }
    }
    return false;
}

void BM_KMHelperProgressiveRun(benchmark::State& state)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const int boats = static_cast<int>(state.range(0));
    const int races = static_cast<int>(state.range(1));
    km::bench::ClearSeries();
    const std::string folder = km::bench::BenchFolder() + "/helper-run";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/fleet.blw";
    std::ofstream(file, std::ios::binary) << km::test::ProgressiveFleetSeries(boats, races);

    // KMHelper is started as this process's child, so that its processor time can be taken, with the
    // environment the program gives it (its token travels there).
    std::unique_ptr<QProcess> helper;
    platform::process::SetProgramStarter([&helper](const std::string& program, const std::vector<std::string>& args,
                                                   const platform::process::Environment& environment) {
        QStringList arguments;
        for (const std::string& arg : args) {
            arguments << QString::fromStdString(arg);
        }
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const auto& [variable, value] : environment) {
            variables.insert(QString::fromStdString(variable), QString::fromStdString(value));
        }
        helper = std::make_unique<QProcess>();
        helper->setProcessChannelMode(QProcess::ForwardedChannels);
        helper->setProcessEnvironment(variables);
        helper->start(QString::fromStdString(program), arguments);
        return helper->waitForStarted(30000);
    });

    char name[] = "helper_run_bench";
    char* argv[] = {name, nullptr};
    platform::ui::RunApplication(1, argv, [&] {
        // The link's folder must be private to the user: the link makes it so itself.
        platform::link::SetInstanceFolder(folder + "/link");
        if (!platform::link::RegisterInstance("WinSeries") || platform::link::HelperLinkServer().empty()) {
            state.SkipWithError("the helper link did not open");
            return 0;
        }
        for (auto _ : state) {
            km::bench::ClearSeries();
            if (km::series_file::LoadSeries(file, true, true, false) != 0) {
                state.SkipWithError("the fleet did not load");
                break;
            }
            // The defaults that opening a series gives its options (the property bar's width among them),
            // as the program's File > Open gives them.
            se::SetListDocumentDefaults();
            se::CurrentSeriesFile = file;
            km::services::SetProgramFolder(KM_HELPER_FOLDER);
            km::helper_link::ResetHelperLink();
            const double ownBefore = CpuSeconds(RUSAGE_SELF);
            const double childrenBefore = CpuSeconds(RUSAGE_CHILDREN);

            km::view::SeriesWindow sw;
            sw.firstOpenDone = true;
            platform::ui::Script s;
            s.window("WinSeries").run([](platform::ui::Window&) { (void)km::scoring::ScoreSeriesGroups(); });
            km::view::test::WhenInLoop(
                s, [](platform::ui::Window&) { return HelperHasGone(); },
                [](platform::ui::Window& w) {
                    // Ended without its close: the rescore that follows the helper's end leaves
                    // changes that the close would ask about.
                    w.endNow();
                });
            km::view::RunSeriesWindow(sw, nullptr);
            const double own = CpuSeconds(RUSAGE_SELF) - ownBefore;
            if (helper != nullptr) {
                helper->waitForFinished(60000);
            }
            const double kmhelper = CpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
            state.counters["keelmark_cpu_s"] = own;
            state.counters["kmhelper_cpu_s"] = kmhelper;
            state.counters["ratio"] = kmhelper > 0 ? own / kmhelper : 0;
            if (!HelperHasGone()) {
                state.SkipWithError("KMHelper did not finish");
            }
        }
        km::helper_link::ResetHelperLink();
        platform::link::UnregisterInstance();
        return 0;
    });
    platform::process::SetProgramStarter(nullptr);
}
BENCHMARK(BM_KMHelperProgressiveRun)->Args({200, 20})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
