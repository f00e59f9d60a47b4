#pragma once

// Keeping track of the processes a test program starts (servers, Calc, the browser), also of those
// they start in turn: a test that leaves one running would leave it running after the whole run.

#include <chrono>
#include <string>
#include <vector>

namespace km::test {

// A file of /proc/PID/ ("cmdline", "stat") read whole, with plain reads: empty once the process
// has ended. A process that ends while it is read makes the read fail with ESRCH, which a file
// stream throws out of its buffer instead of ending the text.
std::string ProcessFile(int pid, const char* name);

// Makes this process the parent of every process its children leave behind when they end, so
// that those are found at the end as well (a child subreaper).
void AdoptOrphans();

// The processes still running beneath this one, each as "pid: command line", after waiting up to
// `grace` for them to end by themselves; those still there are then killed, and reaped. The
// browser engine's helpers, which end with this process, are not counted.
std::vector<std::string> EndLeftChildren(std::chrono::milliseconds grace);

// Runs the check above at the end of a test program: reports each process left behind on the
// error output as `program` and gives the status 1 for them (else `status`).
int StatusWithoutLeftChildren(const char* program, int status);

} // namespace km::test
