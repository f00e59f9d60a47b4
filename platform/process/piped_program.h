#pragma once

// A program run beside this one and spoken to line by line: one line of request on its standard
// input, one line of answer on its standard output. It is started with an argument list, never
// through a shell. Lines are UTF-8 in both directions.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::process {

class PipedProgram {
public:
    PipedProgram();
    ~PipedProgram(); // ends the program when it still runs
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // False when the program could not be started within `startMs`.
    bool start(const std::string& program, const std::vector<std::string>& args, int startMs = 10000);
    // Sends one line (without its line end) and waits at most `waitMs` for the answering line; none
    // when the program ended or did not answer in time.
    std::optional<std::string> ask(const std::string& line, int waitMs);
    // As above, asking `giveUp` every tenth of a second while the answer is awaited: true ends the
    // wait at once, without an answer (for a caller that must not outwait something else).
    std::optional<std::string> ask(const std::string& line, int waitMs, const std::function<bool()>& giveUp);
    bool running() const;
    // Closes its input and waits at most `waitMs` for it to end; then asks it to stop (SIGTERM) and
    // waits as long again before it is killed.
    void finish(int waitMs);
    // Asks it to stop (SIGTERM) at once, its input closed as well, and waits at most `waitMs` for it
    // to end before it is killed: for a program busy with a request, which reads no input meanwhile.
    void stop(int waitMs);
    // Why it could not be started, in the system's words.
    std::string errorText() const;

private:
    struct Process;
    std::unique_ptr<Process> process_;
};

} // namespace platform::process
