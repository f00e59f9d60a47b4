#pragma once

// Starting another program: always by its file and an argument list, never through a shell, so
// that no file name or value can change what is run.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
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
// The same with variables added to the program's environment (name, value): for what must not be
// on a command line, which every user of the machine can read.
using Environment = std::vector<std::pair<std::string, std::string>>;
bool StartProgram(const std::string& program, const std::vector<std::string>& args, const Environment& environment,
                  StartFailure* failure = nullptr);

// What StartProgram does instead of starting a process (tests watch the calls); an empty function
// starts processes again.
using ProgramStarter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
void SetProgramStarter(ProgramStarter starter);
// The same for tests that also watch the variables added to the environment.
using ProgramStarterWithEnvironment = std::function<bool(
    const std::string& program, const std::vector<std::string>& args, const Environment& environment)>;
void SetProgramStarter(ProgramStarterWithEnvironment starter);
void SetProgramStarter(std::nullptr_t);

} // namespace platform::process
