/*
 * Starts a detached process, or hands the call to a replacement function when one is set. Both
 * StartProgram forms meet in the one that takes an environment, and the SetProgramStarter forms
 * all store into the single function that Starter holds, so the last call wins.
 */
#include "platform/process/start_program.h"

#include <QProcess>
#include <QStringList>

#include <system_error>

#include "platform/qtext/qt_text.h"

namespace platform::process {
namespace {

ProgramStarterWithEnvironment& Starter()
{
    static ProgramStarterWithEnvironment starter;
    return starter;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args, StartFailure* failure)
{
    return StartProgram(program, args, Environment{}, failure);
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args, const Environment& environment,
                  StartFailure* failure)
{
    if (Starter()) {
        // failure is left untouched on this path, even when the replacement returns false.
        return Starter()(program, args, environment);
    }
    QStringList arguments;
    for (const auto& arg : args) {
        arguments << qtext::NameToQString(arg);
    }
    QProcess process;
    process.setProgram(qtext::NameToQString(program));
    process.setArguments(arguments);
    if (!environment.empty()) {
        // setProcessEnvironment replaces the whole environment, so the additions go into a copy of
        // the current one; a name already there gets the new value.
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment) {
            variables.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        process.setProcessEnvironment(variables);
    }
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
        // "Permission denied" matches at 13 on Linux; words that match no number leave the code at
        // 0.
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
    // Wrapped in the lambda below, an empty function would make Starter non-empty, and the next
    // StartProgram would throw when calling it.
    if (!starter) {
        Starter() = nullptr;
        return;
    }
    Starter() = [starter = std::move(starter)](const std::string& program, const std::vector<std::string>& args,
                                               const Environment&) { return starter(program, args); };
}

void SetProgramStarter(ProgramStarterWithEnvironment starter)
{
    Starter() = std::move(starter);
}

// Without this overload a plain nullptr would fit both function types and the call would be
// ambiguous.
void SetProgramStarter(std::nullptr_t)
{
    Starter() = nullptr;
}

} // namespace platform::process
