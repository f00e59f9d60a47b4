// publish-series IN.blw OUT.htm [TEMPLATE] [--set KEY=VALUE]... [--style NAME] [--expect GOLDEN]
//
// Loads a series file, scores it and publishes its results page to OUT.htm, answering the results
// options window with the series' own options (as Next would take them). --set changes a series
// option first (serpubincludeseries=1); --style puts the style of that name into the page, found as
// the destination window finds its styles (the user's style folder, then the program's); a name that
// neither holds is refused, naming the styles there are, with the usage status 2.
// TEMPLATE publishes another page: a template's file name alone ("Competitor list.htm") is found
// where the Publish menu finds it, any other name is the file it names.
//
// With --expect, the page must equal GOLDEN byte for byte; the first differing line is reported
// and the exit status is 3. KM_UPDATE_GOLDEN=1 in the environment writes GOLDEN from the page
// instead: only after the change has been reviewed. A page written that cannot be read back to be
// compared stays published: that is told, and the exit status is 2.
//
// The tool shows no window, so it starts no windowing system: messages go to standard error. A
// template whose page needs a window (the team rankings, the nation tables) publishes nothing: the
// window it needs is named and the exit status is 1.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/wiring/modules.h"
#include "platform/files/codepage.h"
#include "platform/files/run_files.h"
#include "tools/headless/publish_series_run.h"

int main(int argc, char** argv)
{
    PublishSeriesRequest request;
    bool bad = false;
    int positional = 0;
    // Names come as the system gives them and are held with their bytes (platform/files/codepage.h),
    // so that a name of bytes that are no UTF-8 still reads and makes the file it names.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = platform::files::NameFromSystem(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--set" && hasValue) {
            const std::string setting = platform::files::Utf8ToCp1252(argv[++i]);
            const auto eq = setting.find('=');
            bad = bad || eq == std::string::npos;
            request.options.emplace_back(setting.substr(0, eq), eq == std::string::npos ? "" : setting.substr(eq + 1));
        } else if (arg == "--style" && hasValue) {
            request.styleName = platform::files::Utf8ToCp1252(argv[++i]);
        } else if (arg == "--expect" && hasValue) {
            request.expect = platform::files::NameFromSystem(argv[++i]);
        } else if (positional == 0) {
            request.in = arg;
            ++positional;
        } else if (positional == 1) {
            request.out = arg;
            ++positional;
        } else if (positional == 2) {
            request.templateFile = arg;
            ++positional;
        } else {
            bad = true;
        }
    }
    if (bad || request.in.empty() || request.out.empty()) {
        km::services::WriteErrorLine("usage: publish-series IN.blw OUT.htm [TEMPLATE] [--set KEY=VALUE]... "
                                     "[--style NAME] [--expect GOLDEN]");
        return 2;
    }

    // Settings go to a folder of their own, so that publishing never touches the user's.
    std::error_code ec;
    const auto settings = std::filesystem::path(platform::files::RunFolder()) / "settings";
    std::filesystem::create_directory(settings, ec);
    km::services::SetSettingsLocation(true, settings.string());

    km::wiring::ConnectModules(km::services::MessageMode::Headless);
    UseToolFolderAsProgramFolder();
    const bool styleKnown = request.styleName.empty() || KnownStyle(request.styleName, "publish-series");
    const int status = styleKnown ? PublishSeriesFile(request) : 2;
    std::filesystem::remove_all(settings, ec);
    return status;
}
