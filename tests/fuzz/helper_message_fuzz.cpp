// libFuzzer target for the main side's handling of the helpers' messages: any messages of any
// numbers from the attached helper, over the program's real socket, must be answered without a
// crash, a hang or undefined behaviour; and whatever the record messages stored must save, load
// and save again to the identical series.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/files/run_files.h"
#include "platform/link/helper_client.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "tests/fuzz/saved_series.h"

namespace {

namespace link = platform::link;

constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

using link::Msg;

// The messages a helper sends, and one the link does not know; the series is only saved to the
// fuzzer's own folder.
constexpr std::array<Msg, 16> kNumbers{
    Msg::Hello,       Msg::SeriesOptions,     Msg::ScoringSystems, Msg::UserInterfaceRecords,
    Msg::Prizes,      Msg::Competitors,       Msg::Races,          Msg::Results,
    Msg::Columns,     Msg::ExtraRecords,      Msg::TemplateName,   Msg::QueuedCompetitors,
    Msg::EntryRecord, Msg::SeriesLevelRecord, Msg::SaveSeries,     static_cast<Msg>(12)};

link::LinkClient* helper = nullptr;
std::string seriesCopy;

bool Init()
{
    static int argc = 1;
    static char name[] = "helper_message_fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    km::services::SetMessageMode(km::services::MessageMode::Headless);
    // The run's own folder under $TMPDIR, the user's alone (the link keeps its instance files only
    // in such a folder), removed with all it holds when the run ends.
    const std::string folder = platform::files::RunFolder();
    if (folder.empty()) {
        std::abort();
    }
    km::services::SetSettingsLocation(true, folder);
    km::services::PutSetting("SkipOneTime", "v157", "1");
    km::services::PutSetting("SkipOneTime", "starts", "1");
    link::SetInstanceFolder(folder);
    if (!link::RegisterInstance("WinSeries")) {
        std::abort();
    }
    link::SetHelperToken(kToken);
    // Without windows, a message is handled as soon as it has come.
    km::helper_link::OnHelperMessageArrived(nullptr);
    seriesCopy = folder + "/series.blw";
    std::filesystem::copy_file(KM_FUZZ_SERIES, seriesCopy);
    // The link is taken down before the objects it lives in are destroyed at exit.
    std::atexit([] {
        km::helper_link::ResetHelperLink();
        link::UnregisterInstance();
    });
    helper = new link::LinkClient(1000000);
    if (!helper->connectTo(link::HelperLinkServer(), 5000)) {
        std::abort();
    }
    helper->send(Msg::Attach, kToken);
    return true;
}

// Sends one message and runs the loop until its answer has come.
void Exchange(Msg number, std::string_view text)
{
    if (!helper->send(number, text)) {
        std::abort();
    }
    QElapsedTimer clock;
    clock.start();
    link::LinkMessage message;
    std::uint32_t size = 0;
    while (clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto got = helper->next(message, size, 0);
        if (got == link::LinkClient::Got::Message || got == link::LinkClient::Got::TooLarge) {
            return;
        }
        if (got == link::LinkClient::Got::Closed) {
            std::abort();
        }
    }
    std::fprintf(stderr, "message %d was not answered\n", link::NumberOf(number));
    std::abort();
}

} // namespace

// The input is messages separated by 0xFF bytes, each a byte that picks its number and its text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = Init();
    (void)ready;
    static km::services::MessageCatcher quiet;
    quiet.clear();
    if (km::series_file::LoadSeries(seriesCopy, true, true, false) != 0) {
        std::abort();
    }
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const std::size_t cut = input.find('\xFF');
        const std::string_view piece = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
        if (piece.empty()) {
            continue;
        }
        Exchange(kNumbers[static_cast<unsigned char>(piece[0]) % kNumbers.size()], piece.substr(1));
    }
    const std::string first = km::fuzz::SavedSeries();
    km::series_file::LoadSeriesFromText(first, true, true);
    if (km::fuzz::SavedSeries() != first) {
        std::fprintf(stderr, "what the helper stored reads back otherwise from the saved series\n");
        std::abort();
    }
    return 0;
}
