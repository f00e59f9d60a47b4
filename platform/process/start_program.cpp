#include "platform/process/start_program.h"

#include <QProcess>
#include <QStringList>

#include "platform/files/codepage.h"

namespace platform::process {
namespace {

ProgramStarter& Starter()
{
    static ProgramStarter starter;
    return starter;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args)
{
    if (Starter()) {
        return Starter()(program, args);
    }
    QStringList arguments;
    for (const auto& arg : args) {
        arguments << files::ToQString(arg);
    }
    return QProcess::startDetached(files::ToQString(program), arguments);
}

void SetProgramStarter(ProgramStarter starter)
{
    Starter() = std::move(starter);
}

} // namespace platform::process
