#include "platform/process/start_program.h"

#include <QProcess>
#include <QStringList>

#include "platform/qtext/qt_text.h"

namespace platform::process {
namespace {

ProgramStarterWithEnvironment& Starter()
{
    static ProgramStarterWithEnvironment starter;
    return starter;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args)
{
    return StartProgram(program, args, {});
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args, const Environment& environment)
{
    if (Starter()) {
        return Starter()(program, args, environment);
    }
    QStringList arguments;
    for (const auto& arg : args) {
        arguments << qtext::ToQString(arg);
    }
    QProcess process;
    process.setProgram(qtext::ToQString(program));
    process.setArguments(arguments);
    if (!environment.empty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment) {
            variables.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        process.setProcessEnvironment(variables);
    }
    return process.startDetached();
}

void SetProgramStarter(ProgramStarter starter)
{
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

} // namespace platform::process
