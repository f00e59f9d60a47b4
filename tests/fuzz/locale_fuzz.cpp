// libFuzzer target for the locale files: any bytes, as the locale file of the Locale option, must
// read without a crash, a hang or undefined behaviour; and the entries read, once every window has
// met them, must save, load and save again to the identical file.
#include <QCoreApplication>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "keelmark/services/locale.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "platform/files/run_files.h"

namespace {

namespace sv = km::services;

std::string localeFile;

bool Init()
{
    static int argc = 1;
    static char name[] = "locale_fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    sv::SetMessageMode(sv::MessageMode::Headless);
    // The run's own private folder under $TMPDIR, removed with all it holds when the run ends.
    const std::string folder = platform::files::RunFolder();
    if (folder.empty()) {
        std::abort();
    }
    sv::SetSettingsLocation(true, folder);
    localeFile = folder + "/fr.txt";
    return true;
}

std::string Bytes()
{
    std::ifstream in(localeFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the file as a run starts and saves it as the run ends, every entry met on a window.
// False when nothing was saved.
bool LoadAndSave()
{
    sv::ResetLocale();
    sv::LoadLocale();
    if (sv::LOCALEQ.rows.empty()) {
        return false;
    }
    for (sv::LocaleEntry& entry : sv::LOCALEQ.rows) {
        entry.DEL = 0;
    }
    sv::SaveLocale();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = Init();
    (void)ready;
    static sv::MessageCatcher quiet;
    quiet.clear();
    {
        std::ofstream out(localeFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    sv::Options.Locale = localeFile;
    sv::LocaleChanged = false;
    if (!LoadAndSave()) {
        return 0;
    }
    const std::string first = Bytes();
    if (!LoadAndSave() || Bytes() != first) {
        std::fprintf(stderr, "save, load and save gave a different file\n");
        std::abort();
    }
    return 0;
}
