// libFuzzer target for the series file reader: any bytes must load without a crash, a hang or
// undefined behaviour, and whatever loads must save, load and save again to the identical file.
#include <QApplication>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/wiring/modules.h"
#include "platform/files/run_files.h"
#include "tests/fuzz/saved_series.h"

namespace {

void Clean()
{
    km::wiring::ResetAll();
}

bool Init()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "series_reader_fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // Qt set the C library's locale from the environment; numbers stay in the point form.
    std::setlocale(LC_NUMERIC, "C");
    // A damaged series' messages go to standard error: no window opens.
    km::wiring::ConnectModules(km::services::MessageMode::Headless);
    const std::string folder = platform::files::RunFolder();
    km::services::SetSettingsLocation(true, folder);
    km::services::PutSetting("SkipOneTime", "v157", "1");
    km::services::PutSetting("SkipOneTime", "starts", "1");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = Init();
    (void)ready;
    // What a damaged series tells the user is kept here, not printed: the fuzzer runs far faster.
    static km::services::MessageCatcher quiet;
    quiet.clear();
    Clean();
    km::series_file::LoadSeriesFromText(std::string(reinterpret_cast<const char*>(data), size), true, true);
    const std::string first = km::fuzz::SavedSeries();
    Clean();
    km::series_file::LoadSeriesFromText(first, true, true);
    if (km::fuzz::SavedSeries() != first) {
        std::fprintf(stderr, "save, load and save gave a different file\n");
        std::abort();
    }
    return 0;
}
