// libFuzzer target for the publishing templates: any bytes, as a template in the user's template
// folder, must be listed for the Publish menu, read with its includes and have its variables filled
// in from an open series without a crash, a hang or undefined behaviour.
#include <QApplication>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/wiring/modules.h"
#include "platform/files/run_files.h"

namespace {

std::string templateFile;

bool Init()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "template_fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // Qt set the C library's locale from the environment; numbers stay in the point form.
    std::setlocale(LC_NUMERIC, "C");
    km::wiring::ConnectModules(km::services::MessageMode::Headless);
    const std::string folder = platform::files::RunFolder();
    std::filesystem::create_directory(folder + "/templates");
    km::services::SetSettingsLocation(true, folder);
    km::services::Options.MyTemplatesPath = folder + "/templates";
    templateFile = folder + "/templates/fuzz.htm";
    // The variables are filled in from a small scored series.
    km::series_file::LoadSeries(KM_FUZZ_SERIES, true, true, false);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = Init();
    (void)ready;
    // What a damaged template tells the user is kept here, not printed: the fuzzer runs far faster.
    static km::services::MessageCatcher quiet;
    quiet.clear();
    {
        std::ofstream out(templateFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    km::publishing::LoadTemplates();
    std::vector<std::string> lines;
    km::publishing::ReadTemplateFile(lines, templateFile);
    for (const std::string& line : lines) {
        static_cast<void>(km::publishing::ExpandTemplateVars(line));
    }
    return 0;
}
