#pragma once

#include <string>
#include <vector>

// Running headless Chromium and other programs for the checks that open a published page. The
// programs run with a temporary folder of their own whose path is short wherever $TMPDIR lies:
// Chromium makes its singleton socket there.

// The browser to run: KM_CHROMIUM when set, else /usr/bin/chromium. Blank when it cannot be run.
std::string HeadlessBrowser();

// The full path of a program found on PATH; blank when there is none.
std::string ProgramOnPath(const std::string& name);

// Runs the program with its arguments (never through a shell), its output and errors into files;
// its exit status, or -1 when it could not be run.
int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& out,
               const std::string& err);

// One run of a program, never through a shell: its output and errors go into the files `out` and
// `err`; `status` is its exit status once it ran, -1 when it could not be run.
struct ProgramRun {
    std::string program;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status = -1;
};

// Runs the programs side by side and waits for every one. A run that fails is run once more on
// its own (a browser may fail to come up on a machine busy with other work), and the second
// status counts.
void RunSideBySide(std::vector<ProgramRun>& runs);

// The last `count` lines of a file: a program's own words on why it failed.
std::string LastLines(const std::string& path, int count);

// The arguments every headless run takes: no sandbox, no GPU, the browser's log on standard error,
// nothing a first run or a long-lived browser would do, and a profile folder of the run's own (so
// that runs never share a profile).
std::vector<std::string> HeadlessArguments(const std::string& profileFolder);

// The browser's words about the page: console messages, uncaught errors and errors that name it.
std::vector<std::string> PageErrors(const std::string& stderrText, const std::string& pageName);

// Reading a DOM the browser dumped.
// An element's content as a reader sees it: tags dropped, the common entities decoded (a
// no-break space as a blank), its blanks and line breaks kept as they stand.
std::string DomRawText(const std::string& html);
// The same without the blanks and line breaks around it (a cell stands on lines of its own).
std::string DomText(const std::string& html);
// The parts of `html` between each `open` (up to its ">") and the next `close`.
std::vector<std::string> DomElements(const std::string& html, const std::string& open, const std::string& close);

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
