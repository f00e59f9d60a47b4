#pragma once

// The processes running on this machine, as the system lists them to this user: each with its
// number, the user it runs as and the arguments of its command line (the program first). For
// finding whether some program still uses a file or folder, since an ended process leaves no trace
// but what it wrote.

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::process {

struct RunningProcess {
    int pid = 0;
    uid_t uid = static_cast<uid_t>(-1);
    std::vector<std::string> args;
};

// Every running process but this one; a process that ends while the list is made is left out.
std::vector<RunningProcess> RunningProcesses();

} // namespace platform::process
