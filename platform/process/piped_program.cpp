/*
 * Keeps one child process and trades single lines with it over its standard input and output.
 * start must succeed first: ask returns nothing at once unless the process is running. Ending goes
 * in steps, from closing the input through a request to stop to a kill, and the destructor takes
 * the same path.
 */
#include "platform/process/piped_program.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>

namespace platform::process {

struct PipedProgram::Process {
    QProcess process;
};

PipedProgram::PipedProgram() : process_(std::make_unique<Process>())
{
    // The program's messages go to our own error output, where a developer sees them.
    process_->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

PipedProgram::~PipedProgram()
{
    // Up to three waits of 2000 ms can follow one another here, after the input is closed, after
    // terminate and after kill, so destruction can block for about 6 seconds.
    finish(2000);
}

bool PipedProgram::start(const std::string& program, const std::vector<std::string>& args, int startMs)
{
    QStringList arguments;
    for (const auto& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    process_->process.start(QString::fromStdString(program), arguments);
    return process_->process.waitForStarted(startMs);
}

bool PipedProgram::running() const
{
    return process_->process.state() == QProcess::Running;
}

std::optional<std::string> PipedProgram::ask(const std::string& line, int waitMs)
{
    return ask(line, waitMs, {});
}

std::optional<std::string> PipedProgram::ask(const std::string& line, int waitMs, const std::function<bool()>& giveUp)
{
    constexpr int kGiveUpCheckMs = 100;
    if (!running()) {
        return std::nullopt;
    }
    const std::string out = line + "\n";
    process_->process.write(out.data(), static_cast<qint64>(out.size()));
    QDeadlineTimer deadline(waitMs);
    // A complete line is looked for before the state is checked, so an answer that came in just
    // before the program ended is still returned.
    while (!process_->process.canReadLine()) {
        if (!running() || deadline.hasExpired() || (giveUp && giveUp())) {
            break;
        }
        const auto left = static_cast<int>(deadline.remainingTime());
        // With giveUp the wait is cut into slices: a waitMs of 250 gives waits of at most 100, 100
        // and about 50 ms.
        process_->process.waitForReadyRead(giveUp ? std::min(left, kGiveUpCheckMs) : left);
    }
    if (!process_->process.canReadLine()) {
        return std::nullopt;
    }
    QByteArray answer = process_->process.readLine();
    // An empty answering line comes back as an empty string, which differs from no answer.
    while (answer.endsWith('\n') || answer.endsWith('\r')) {
        answer.chop(1);
    }
    return answer.toStdString();
}

void PipedProgram::finish(int waitMs)
{
    if (process_->process.state() == QProcess::NotRunning) {
        return;
    }
    process_->process.closeWriteChannel();
    // Asked to stop before it is killed, so that it can end what it started itself.
    if (!process_->process.waitForFinished(waitMs)) {
        stop(waitMs);
    }
}

void PipedProgram::stop(int waitMs)
{
    if (process_->process.state() == QProcess::NotRunning) {
        return;
    }
    process_->process.closeWriteChannel();
    process_->process.terminate();
    if (!process_->process.waitForFinished(waitMs)) {
        process_->process.kill();
        process_->process.waitForFinished(waitMs);
    }
}

std::string PipedProgram::errorText() const
{
    return process_->process.errorString().toStdString();
}

} // namespace platform::process
