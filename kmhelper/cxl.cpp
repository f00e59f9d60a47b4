#include "kmhelper/cxl.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "kmhelper/calc_sessions_folder.h"
#include "platform/process/piped_program.h"

#include <sys/stat.h>
#include <unistd.h>

#ifndef KM_UNO_PYTHON
#define KM_UNO_PYTHON "/usr/bin/python3"
#endif

namespace kmhelper {
namespace {

constexpr int kRequestMs = 60000; // a large workbook takes a while to open or calculate
constexpr int kEndMs = 30000;     // Calc saves nothing, but takes a while to close

std::unique_ptr<platform::process::PipedProgram>& Session()
{
    static std::unique_ptr<platform::process::PipedProgram> session;
    return session;
}

// The running session's folder, as its bridge gave it at the start: Calc's profile, its temporary
// files and the list of the locks it keeps beside workbooks live there. The folder is known by what
// it was as it was made, not by its name: another folder may stand at that name since.
struct SessionFolderInfo {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

SessionFolderInfo& SessionFolder()
{
    static SessionFolderInfo folder;
    return folder;
}

// Notes the folder the bridge named, as it is now; none when the bridge named none or it is not the
// user's own folder.
void NoteSessionFolder(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        SessionFolder() = {};
        return;
    }
    SessionFolder() = {path, info.st_dev, info.st_ino};
}

// Whether the running session can still open a workbook: its folder may have gone under it (a
// cleaner, the runtime folder emptied as the user's last login ended), and Calc then fails on every
// workbook it is given. A folder or a link that took its name since is not the session's either:
// Calc would keep its profile there, while the bridge keeps its lists in the folder it made, which
// is gone, and the clean-up of a killed bridge would find none of them.
bool SessionFolderThere()
{
    const SessionFolderInfo& folder = SessionFolder();
    if (folder.path.empty()) {
        return true;
    }
    struct stat info {};
    return ::lstat(folder.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           info.st_dev == folder.device && info.st_ino == folder.inode;
}

struct SessionSettings {
    bool onScreen = false;
    // A session was asked to show its workbooks but runs headless: the installed Calc cannot show a
    // window. Taken once, to tell the user; told once a run, also where the run's session is replaced
    // by a new one, which finds the same Calc.
    bool headlessNotice = false;
    bool headlessTold = false;
    int startSeconds = 150; // Calc's first start builds its profile; a busy machine has taken well over a minute
    std::function<bool()> giveUp;
};
SessionSettings& Settings()
{
    static SessionSettings settings;
    return settings;
}

// Fields go to the bridge separated by tabs; a tab, line end or backslash inside one is escaped.
std::string Escaped(const std::string& field)
{
    std::string out;
    for (const char c : field) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && k + 1 < line.size()) {
            const char next = line[++k];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

int WholeNumber(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

CXL::~CXL()
{
    if (isOpen()) {
        CLOSE("");
    }
}

bool CXL::ask(const std::vector<std::string>& request, std::vector<std::string>& answer)
{
    auto& session = Session();
    if (!attached_ || !session || !session->running()) {
        error_ = "the spreadsheet is not running";
        return false;
    }
    std::string line;
    for (const auto& field : request) {
        line += (line.empty() ? "" : "\t") + Escaped(field);
    }
    const auto reply = session->ask(line, kRequestMs);
    if (!reply) {
        error_ = "the spreadsheet did not answer";
        return false;
    }
    answer = Fields(*reply);
    if (answer.empty() || answer[0] != "ok") {
        error_ = answer.size() > 1 ? answer[1] : "the spreadsheet failed";
        return false;
    }
    answer.erase(answer.begin());
    return true;
}

bool CXL::ask(const std::vector<std::string>& request)
{
    std::vector<std::string> answer;
    return ask(request, answer);
}

bool CXL::INIT(const std::string& programFolder)
{
    startGivenUp_ = false;
    auto& session = Session();
    if (session && session->running() && !SessionFolderThere()) {
        EndSpreadsheetSession(); // a new session takes its place
    }
    if (!session || !session->running()) {
        session.reset();
        if (!SpreadsheetProgramFound()) {
            error_ = "soffice: " + std::generic_category().message(ENOENT);
            return false;
        }
        std::string folderError;
        const std::string sessions = SpreadsheetSessionsFolder(folderError);
        if (sessions.empty()) {
            error_ = folderError;
            return false;
        }
        auto started = std::make_unique<platform::process::PipedProgram>();
        const std::string bridge = (std::filesystem::path(programFolder) / "calc_bridge.py").string();
        const SessionSettings& settings = Settings();
        std::vector<std::string> args{bridge,   "soffice",         "--sessions",
                                      sessions, "--start-seconds", std::to_string(settings.startSeconds)};
        if (settings.onScreen) {
            args.emplace_back("--visible");
        }
        if (!started->start(KM_UNO_PYTHON, args)) {
            error_ = std::string(KM_UNO_PYTHON) + ": " + started->errorText();
            return false;
        }
        // The bridge gives up on Calc first and ends it, then answers why. Given up here, the bridge
        // is busy starting Calc and reads nothing: it is told to stop, and ends Calc as it does.
        bool givenUp = false;
        const auto giveUp = [&settings, &givenUp] { return givenUp = settings.giveUp && settings.giveUp(); };
        const auto reply = started->ask("start", (settings.startSeconds + 30) * 1000, giveUp);
        if (givenUp) {
            startGivenUp_ = true;
            error_ = "the start of Calc was given up";
            started->stop(kEndMs);
            return false;
        }
        const std::vector<std::string> answer = reply ? Fields(*reply) : std::vector<std::string>{};
        if (answer.empty() || answer[0] != "ok") {
            error_ = answer.size() > 1 ? answer[1] : "Calc did not start";
            started->finish(kEndMs);
            return false;
        }
        if (settings.onScreen && answer.size() > 1 && answer[1] == "headless" && !settings.headlessTold) {
            Settings().headlessNotice = true;
        }
        NoteSessionFolder(answer.size() > 2 ? answer[2] : std::string());
        session = std::move(started);
    }
    attached_ = true;
    return true;
}

bool CXL::OPEN(const std::string& path)
{
    std::vector<std::string> answer;
    if (!ask({"open", path}, answer) || answer.empty()) {
        return false;
    }
    workbook_ = answer[0];
    modeChanged_ = false;
    sheet_.clear();
    return true;
}

void CXL::CLOSE(const std::string& text)
{
    if (!isOpen()) {
        return;
    }
    // A workbook left open gets its calculation mode back as well.
    if (modeChanged_) {
        ask({"setcalc", workbook_, std::to_string(savedMode_)});
        modeChanged_ = false;
    }
    if (!text.empty()) {
        return;
    }
    ask({"close", workbook_});
    workbook_.clear();
    sheet_.clear();
}

bool CXL::SELECTWS(const std::string& sheet)
{
    std::vector<std::string> names = sheets();
    for (const auto& name : names) {
        if (name == sheet) {
            sheet_ = sheet;
            return true;
        }
    }
    if (error_.empty() || !names.empty()) {
        error_ = "no sheet " + sheet;
    }
    return false;
}

std::vector<std::string> CXL::sheets()
{
    std::vector<std::string> answer;
    error_.clear();
    if (!ask({"sheets", workbook_}, answer)) {
        return {};
    }
    return answer;
}

bool CXL::GETUSED(CellTable& table)
{
    std::vector<std::string> answer;
    table = CellTable{};
    if (!ask({"used", workbook_, sheet_}, answer) || answer.size() < 4) {
        return false;
    }
    table.firstRow = WholeNumber(answer[0]);
    table.firstColumn = WholeNumber(answer[1]);
    const auto rows = static_cast<std::size_t>(WholeNumber(answer[2]));
    const auto columns = static_cast<std::size_t>(WholeNumber(answer[3]));
    if (answer.size() < 4 + rows * columns) {
        error_ = "the used range came incomplete";
        return false;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        const auto from = answer.begin() + static_cast<std::ptrdiff_t>(4 + r * columns);
        table.cells.emplace_back(from, from + static_cast<std::ptrdiff_t>(columns));
    }
    return true;
}

bool CXL::STOREVAL(const std::string& cell, const std::string& value)
{
    return ask({"store", workbook_, sheet_, cell, value});
}

bool CXL::READNUME(const std::string& cell, double& value)
{
    std::vector<std::string> answer;
    value = 0;
    if (!ask({"read", workbook_, sheet_, cell}, answer) || answer.empty()) {
        return false;
    }
    const std::string& text = answer[0];
    std::from_chars(text.data(), text.data() + text.size(), value);
    return true;
}

void CXL::SCREENUP(int flag)
{
    ask({"screen", workbook_, flag == 0 ? "0" : "1"});
}

bool CXL::GETCALCMODE(int& mode)
{
    std::vector<std::string> answer;
    if (!ask({"getcalc", workbook_}, answer) || answer.empty()) {
        return false;
    }
    mode = WholeNumber(answer[0]);
    return true;
}

bool CXL::SETCALCU(int mode)
{
    if (!modeChanged_) {
        int before = 0;
        if (!GETCALCMODE(before)) {
            return false;
        }
        savedMode_ = before;
        modeChanged_ = true;
    }
    return ask({"setcalc", workbook_, std::to_string(mode)});
}

bool CXL::CALCNOW()
{
    return ask({"calcnow", workbook_});
}

bool CXL::alive()
{
    return ask({"alive"});
}

void EndSpreadsheetSession()
{
    auto& session = Session();
    if (session) {
        session->finish(kEndMs);
        session.reset();
    }
    SessionFolder() = {};
}

void SetSpreadsheetStartGiveUp(std::function<bool()> giveUp)
{
    Settings().giveUp = std::move(giveUp);
}

void SetSpreadsheetOnScreen(bool onScreen)
{
    Settings().onScreen = onScreen;
    Settings().headlessTold = false; // a run begins here
}

bool TakeHeadlessNotice()
{
    SessionSettings& settings = Settings();
    if (!std::exchange(settings.headlessNotice, false)) {
        return false;
    }
    settings.headlessTold = true;
    return true;
}

void SetSpreadsheetStartWait(int seconds)
{
    Settings().startSeconds = seconds;
}

int SpreadsheetStartWait()
{
    return Settings().startSeconds;
}

bool SpreadsheetProgramFound()
{
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    const std::string paths = path;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = paths.find(':', from);
        const std::string folder = paths.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        std::error_code error;
        if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / "soffice", error)) {
            return true;
        }
        if (colon == std::string::npos) {
            return false;
        }
        from = colon + 1;
    }
}

std::string CellReference(const std::string& column, int row)
{
    return column + std::to_string(row);
}

} // namespace kmhelper
