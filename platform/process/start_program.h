#pragma once

// Starting another program: always by its file and an argument list, never through a shell, so
// that no file name or value can change what is run.

#include <functional>
#include <string>
#include <vector>

namespace platform::process {

// Why a program could not be started: the system's error number (0 when unknown) and its words.
struct StartFailure {
    int code = 0;
    std::string reason;
};

// Starts `program` with `args` and does not wait for it; false when it could not be started, with
// the reason in `failure` when one is given.
bool StartProgram(const std::string& program, const std::vector<std::string>& args, StartFailure* failure = nullptr);

// What StartProgram does instead of starting a process (tests watch the calls); an empty function
// starts processes again.
using ProgramStarter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
void SetProgramStarter(ProgramStarter starter);

} // namespace platform::process
