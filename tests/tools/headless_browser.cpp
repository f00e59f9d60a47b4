/*
 * Starts programs with posix_spawn, waits for them and picks text out of the files they leave. A
 * run goes through Spawn, which sends output and errors into files and passes on the environment
 * from RunEnvironment, then through ExitStatus, which reaps the child. Only the status comes back,
 * so the output is read from the files once the run has ended. The DOM functions search plain
 * strings and do not parse HTML: DomElements cuts parts out by their markers, and DomText turns
 * such a part into text fit for comparing.
 */
#include "tests/tools/headless_browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "tests/support/made_folder.h"

extern char** environ;

std::string HeadlessBrowser()
{
    const char* named = std::getenv("KM_CHROMIUM");
    // An empty KM_CHROMIUM counts as unset. One that names something that cannot be run gives a
    // blank result, and the default is not tried in its place.
    const std::string chromium = named != nullptr && *named != '\0' ? named : "/usr/bin/chromium";
    return access(chromium.c_str(), X_OK) == 0 ? chromium : std::string();
}

std::string ProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current folder.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

namespace {

// The environment of the programs run here: this process's own, with a temporary folder of their
// own. Chromium keeps its singleton socket in its temporary folder, and a socket's path holds at
// most 107 bytes, which a long $TMPDIR leaves too little of: the folder lies on the memory file
// system, where its path stays short, and goes when this process ends.
const std::vector<std::string>& RunEnvironment()
{
    static const km::test::MadeFolder temporary(km::test::MemoryFolder(), "kmbrowser");
    // Built once, at the first call, and unchanged afterwards: Spawn takes pointers into these
    // strings.
    static const std::vector<std::string> variables = [] {
        std::vector<std::string> kept;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            // The inherited TMPDIR is dropped, since with two entries of that name a program could
            // pick up the old one.
            if (std::string_view(*variable).rfind("TMPDIR=", 0) != 0) {
                kept.emplace_back(*variable);
            }
        }
        kept.push_back("TMPDIR=" + temporary.path());
        return kept;
    }();
    return variables;
}

// Starts the program with its output and errors into files; its process id, or -1.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& out,
            const std::string& err)
{
    // Holds bare pointers into program and args, which outlive the call. The casts only satisfy
    // the signature, as posix_spawn does not change the strings.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> envp;
    for (const std::string& variable : RunEnvironment()) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number and does not set errno. PATH is not searched, so the program has to
    // be given by its path.
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// Waits for a started program: its exit status, or -1 when it was not started or did not exit.
int ExitStatus(pid_t pid)
{
    int status = 0;
    // The process id is tested first because waitpid(-1) would wait for any child and could reap
    // another run's. A program ended by a signal has no exit status and gives -1 too.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& out,
               const std::string& err)
{
    return ExitStatus(Spawn(program, args, out, err));
}

void RunSideBySide(std::vector<ProgramRun>& runs)
{
    // Entry k belongs to runs[k]; a failed start keeps its place as -1. All programs are started
    // before the first wait, or they would run one after another.
    std::vector<pid_t> started;
    for (const ProgramRun& run : runs) {
        started.push_back(Spawn(run.program, run.args, run.out, run.err));
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
        runs[k].status = ExitStatus(started[k]);
    }
    // Reached only when every first run has ended. The second run truncates the same files, so the
    // first run's output is lost.
    for (ProgramRun& run : runs) {
        if (run.status != 0) {
            run.status = RunProgram(run.program, run.args, run.out, run.err);
        }
    }
}

std::string LastLines(const std::string& path, int count)
{
    const std::string text = ReadWholeFile(path);
    std::size_t from = text.size();
    // A line end that closes the text does not count as a line of its own. For "a\nb\nc\n" and a
    // count of 2, from goes 5, 3, 1 and the result is "b\nc\n".
    if (from > 0 && text[from - 1] == '\n') {
        --from;
    }
    for (int k = 0; k < count && from > 0; ++k) {
        from = text.rfind('\n', from - 1);
        if (from == std::string::npos) {
            return text;
        }
    }
    return text.substr(from == 0 ? 0 : from + 1);
}

std::vector<std::string> HeadlessArguments(const std::string& profileFolder)
{
    // Nothing of a first run, no extensions and no fetching of updates or components: a run only
    // lays out the page, and starts sooner without them.
    return {"--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--enable-logging=stderr",
            "--no-first-run",
            "--disable-extensions",
            "--disable-background-networking",
            "--disable-component-update",
            "--user-data-dir=" + profileFolder};
}

std::vector<std::string> PageErrors(const std::string& stderrText, const std::string& pageName)
{
    std::vector<std::string> errors;
    std::istringstream in(stderrText);
    std::string line;
    while (std::getline(in, line)) {
        // An ERROR line counts only when it names the page; console and uncaught lines count
        // whatever page they name.
        const bool aboutPage = line.find(pageName) != std::string::npos && line.find("ERROR") != std::string::npos;
        if (aboutPage || line.find("CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

std::string DomRawText(const std::string& html)
{
    std::string text;
    bool inTag = false;
    for (const char ch : html) {
        if (ch == '<') {
            inTag = true;
        } else if (ch == '>') {
            inTag = false;
        } else if (!inTag) {
            text += ch;
        }
    }
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a
    // second time to "<".
    const std::pair<const char*, const char*> entities[] = {{"&nbsp;", " "}, {"\xc2\xa0", " "}, {"&lt;", "<"},
                                                            {"&gt;", ">"},   {"&quot;", "\""},  {"&amp;", "&"}};
    for (const auto& [entity, ch] : entities) {
        // The search goes on behind the replaced character, so "&amp;amp;" becomes "&amp;" and
        // stays so.
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), ch);
        }
    }
    return text;
}

std::string DomText(const std::string& html)
{
    const std::string text = DomRawText(html);
    constexpr const char* kBlanks = " \r\n\t";
    // No-break spaces are plain blanks by now, so they are trimmed as well; text of blanks alone
    // gives an empty string.
    const auto first = text.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> DomElements(const std::string& html, const std::string& open, const std::string& close)
{
    std::vector<std::string> parts;
    // The search resumes one character after the last match, not after its close, so an element
    // nested in another of the same kind gives a part of its own.
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        const std::size_t start = html.find('>', at);
        const std::size_t end = html.find(close, start);
        // An opening without its end stops the search, and the parts found so far are returned.
        if (start == std::string::npos || end == std::string::npos) {
            break;
        }
        parts.push_back(html.substr(start + 1, end - start - 1));
    }
    return parts;
}

std::string ReadWholeFile(const std::string& path)
{
    // A file that cannot be opened reads as empty text, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}
