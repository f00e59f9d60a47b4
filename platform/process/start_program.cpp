#include "platform/process/start_program.h"

#include <QProcess>
#include <QStringList>

#include "platform/qtext/qt_text.h"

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
        arguments << qtext::ToQString(arg);
    }
    return QProcess::startDetached(qtext::ToQString(program), arguments);
}

void SetProgramStarter(ProgramStarter starter)
{
    Starter() = std::move(starter);
}

} // namespace platform::process
