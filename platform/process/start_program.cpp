#include "platform/process/start_program.h"

#include <QProcess>
#include <QStringList>

#include <system_error>

#include "platform/qtext/qt_text.h"

namespace platform::process {
namespace {

ProgramStarter& Starter()
{
    static ProgramStarter starter;
    return starter;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args, StartFailure* failure)
{
    if (Starter()) {
        return Starter()(program, args);
    }
    QStringList arguments;
    for (const auto& arg : args) {
        arguments << qtext::ToQString(arg);
    }
    QProcess process;
    process.setProgram(qtext::ToQString(program));
    process.setArguments(arguments);
    if (process.startDetached()) {
        return true;
    }
    if (failure != nullptr) {
        // The runtime tells why the program could not be run in the system's words only ("execv:
        // Permission denied"); the number is the one those words stand for.
        std::string reason = qtext::FromQString(process.errorString());
        if (const auto colon = reason.rfind(": "); colon != std::string::npos) {
            reason.erase(0, colon + 2);
        }
        failure->reason = reason;
        failure->code = 0;
        for (int code = 1; code < 256; ++code) {
            if (std::generic_category().message(code) == reason) {
                failure->code = code;
                break;
            }
        }
    }
    return false;
}

void SetProgramStarter(ProgramStarter starter)
{
    Starter() = std::move(starter);
}

} // namespace platform::process
