#include "platform/store/ini_store.h"

#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/store/lock_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::store {
namespace {

// How long a writer waits for another writer of the same file before it gives up.
constexpr int kLockWaitMs = 3000;
// No settings file comes near this; a larger one is not read.
constexpr std::size_t kLargestFile = 64 * 1024 * 1024;

long gReplacements = 0; // files replaced by this process

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb && !(ca < 0x80 && cb < 0x80 && std::tolower(ca) == std::tolower(cb))) {
            return false;
        }
    }
    return true;
}

// One line of an INI file. Lines that are neither a section heading nor an entry (comments, blank
// lines, entries before the first section) are kept as they are.
struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string text;  // the line as it stands in the file (UTF-8, no line end)
    std::string name;  // section or key name (UTF-8)
    std::string value; // entry value (UTF-8), quotes removed
    bool quoted = false;
};

// A value written in the form of a registry export's binary or number value ("dword:0000001e",
// "hex:..", "hex(7):..") is not a text; text values that look like one are written in quotes.
bool LooksTyped(const std::string& value)
{
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        return value.size() >= p.size() && SameName(value.substr(0, p.size()), p);
    };
    return startsWith("dword:") || startsWith("qword:") || startsWith("hex:") || startsWith("hex(");
}

// Texts in the file are UTF-8; a file carried over from Windows may hold Windows-1252 bytes, which
// are taken as they stand.
std::string Decode(const std::string& fileText)
{
    return files::IsValidUtf8(fileText) ? files::Utf8ToCp1252(fileText) : fileText;
}

std::vector<Line> Parse(const std::string& bytes)
{
    std::vector<Line> lines;
    bool inSection = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        Line line;
        line.text = bytes.substr(start, end - start);
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
        }
        start = end + 1;

        const std::string t = Trim(line.text);
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string::npos) {
            line.kind = Line::Section;
            line.name = Trim(t.substr(1, t.find(']') - 1));
            inSection = true;
        } else if (inSection && !t.empty() && t.front() != ';' && t.front() != '#' &&
                   t.find('=') != std::string::npos) {
            line.kind = Line::Entry;
            const auto eq = t.find('=');
            line.name = Trim(t.substr(0, eq));
            line.value = Trim(t.substr(eq + 1));
            // As the Windows INI functions do: one pair of enclosing double quotes is removed.
            if (line.value.size() >= 2 && line.value.front() == '"' && line.value.back() == '"') {
                line.value = line.value.substr(1, line.value.size() - 2);
                line.quoted = true;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string EntryText(const std::string& key, const std::string& value)
{
    // Blanks at either end, enclosing quotes or the look of a typed value would be lost on
    // reading: quote such a value.
    const bool quote = !value.empty() &&
                       (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t' ||
                        LooksTyped(value) || (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    return key + "=" + (quote ? "\"" + value + "\"" : value);
}

bool HasLineBreak(const std::string& s)
{
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// The whole file; nothing when it cannot be read, or is no settings file at all: a folder, a FIFO
// or a device (which would hold the program for good), or a file too large for one.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::string bytes;
    if (files::ReadRegularFile(path, kLargestFile, bytes, files::Links::Followed) != files::RegularFile::Read) {
        return std::nullopt;
    }
    return bytes;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Replaces the file with `bytes`: written to a temporary file in the same folder, synced, and
// renamed over the old one only when every byte was written, so the old file stays whole on any
// failure. The new file keeps the old one's permissions unless it is the owner's alone.
bool ReplaceFile(const std::string& path, const std::string& bytes, bool userOnly)
{
    files::OutputFile file;
    const auto permissions = userOnly ? files::Permissions::OwnerOnly : files::Permissions::Default;
    // The store's own lock keeps its writers apart: another program holding the folder's lock holds
    // no settings back.
    if (file.createNative(path, permissions).failed() || file.write(bytes).failed() ||
        file.commit({}, files::HeldLock::NotWaitedFor).failed()) {
        return false;
    }
    ++gReplacements;
    return true;
}

std::string Serialise(const std::vector<Line>& lines)
{
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += '\n';
    }
    return out;
}

// Sets one entry: replaces the value of the key in the first section of that name, or adds the key
// after the section's last entry, or adds the section at the end. Names are UTF-8 and trimmed.
void SetEntry(std::vector<Line>& lines, const std::string& sectionName, const std::string& keyName,
              const std::string& text)
{
    bool inWanted = false;
    bool sectionFound = false;
    std::size_t insertAt = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (line.kind == Line::Section) {
            if (inWanted) {
                break; // only the first section of that name counts
            }
            inWanted = SameName(line.name, sectionName);
            if (inWanted) {
                sectionFound = true;
                insertAt = i + 1;
            }
        } else if (inWanted && line.kind == Line::Entry) {
            if (SameName(line.name, keyName)) {
                line.value = text;
                line.text = EntryText(line.name, text);
                return;
            }
            insertAt = i + 1;
        }
    }
    Line entry;
    entry.kind = Line::Entry;
    entry.name = keyName;
    entry.value = text;
    entry.text = EntryText(keyName, text);
    if (sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        return;
    }
    if (!lines.empty() && !Trim(lines.back().text).empty()) {
        lines.push_back(Line{});
    }
    Line heading;
    heading.kind = Line::Section;
    heading.name = sectionName;
    heading.text = "[" + sectionName + "]";
    lines.push_back(heading);
    lines.push_back(entry);
}

// Removes the first entry of the key in a section of that name (UTF-8 names).
void RemoveEntry(std::vector<Line>& lines, const std::string& sectionName, const std::string& keyName)
{
    bool inWanted = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Section) {
            inWanted = SameName(lines[i].name, sectionName);
        } else if (inWanted && lines[i].kind == Line::Entry && SameName(lines[i].name, keyName)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// Creates the folder of the file and those above it when missing. For a user-only store each
// folder it creates is the owner's alone (the settings folder and, where missing, the
// configuration folder above it, which the desktop's rules keep private too).
bool MakeFolder(const std::string& path, bool userOnly)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec || std::filesystem::is_directory(folder, ec)) {
        return !ec;
    }
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), userOnly ? 0700 : 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (userOnly) {
        // mkdir's mode passes through the umask; the folder's own mode is set outright.
        ::chmod(folder.c_str(), 0700);
    }
    return std::filesystem::is_directory(folder, ec);
}

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] != '\0' ? home : "/";
}

// The documents folder as the desktop names it: the XDG_DOCUMENTS_DIR line of user-dirs.dirs in
// the configuration folder ("$HOME/..." or a full name, in quotes or not; the last such line
// counts), else the variable of that name, else "~/Documents".
std::string DocumentsFolderOfDesktop()
{
    std::string folder;
    std::ifstream in(ConfigHome() + "/user-dirs.dirs", std::ios::binary);
    const std::string key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() > 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.compare(0, 5, "$HOME") == 0) {
            value = HomeFolder() + value.substr(5);
        }
        if (value.size() > 1 && value.back() == '/') {
            value.pop_back();
        }
        if (!value.empty()) {
            folder = value;
        }
    }
    if (folder.empty()) {
        if (const char* variable = std::getenv("XDG_DOCUMENTS_DIR"); variable != nullptr && variable[0] == '/') {
            folder = variable;
        }
    }
    return folder.empty() ? HomeFolder() + "/Documents" : folder;
}

constexpr const char* kMachineFile = "/etc/keelmark/keelmark.ini";

bool gPortable = false;
std::string gProgramFolder;
std::string gPortableFolder; // the program folder when portable mode began
std::string gMachineFile = kMachineFile;

} // namespace

// ---- ChangeSet

void ChangeSet::set(const std::string& section, const std::string& key, const std::string& value)
{
    put({section, key, value});
}

void ChangeSet::remove(const std::string& section, const std::string& key)
{
    put({section, key, std::nullopt});
}

void ChangeSet::put(Change change)
{
    for (auto it = changes_.begin(); it != changes_.end(); ++it) {
        if (SameName(Trim(it->section), Trim(change.section)) && SameName(Trim(it->key), Trim(change.key))) {
            // The latest change counts, in the place of the key's first change: the file gets the
            // keys in the order they were first changed.
            it->value = std::move(change.value);
            return;
        }
    }
    changes_.push_back(std::move(change));
}

const std::optional<std::string>* ChangeSet::find(const std::string& section, const std::string& key) const
{
    for (const auto& change : changes_) {
        if (SameName(Trim(change.section), Trim(section)) && SameName(Trim(change.key), Trim(key))) {
            return &change.value;
        }
    }
    return nullptr;
}

// ---- IniStore

std::optional<std::string> IniStore::read(const std::string& section, const std::string& key) const
{
    const auto bytes = ReadFile(path_);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string sectionName = files::Cp1252ToUtf8(section);
    const std::string keyName = files::Cp1252ToUtf8(key);
    bool inWanted = false;
    for (const Line& line : Parse(*bytes)) {
        if (line.kind == Line::Section) {
            inWanted = SameName(line.name, sectionName);
        } else if (line.kind == Line::Entry && inWanted && SameName(line.name, keyName)) {
            if (!line.quoted && LooksTyped(line.value)) {
                return std::nullopt;
            }
            return Decode(line.value);
        }
    }
    return std::nullopt;
}

bool IniStore::Writable(const std::string& section, const std::string& key, const std::string& value)
{
    return !Trim(section).empty() && !Trim(key).empty() && !HasLineBreak(section) && !HasLineBreak(key) &&
           !HasLineBreak(value) && section.find(']') == std::string::npos && key.find('=') == std::string::npos &&
           Trim(key).front() != '[' && Trim(key).front() != ';' && Trim(key).front() != '#';
}

bool IniStore::write(const std::string& section, const std::string& key, const std::string& value)
{
    ChangeSet change;
    change.set(section, key, value);
    return apply(change);
}

bool IniStore::remove(const std::string& section, const std::string& key)
{
    ChangeSet change;
    change.remove(section, key);
    return apply(change);
}

bool IniStore::apply(const ChangeSet& changes)
{
    if (options_.readOnly) {
        return false;
    }
    bool setsValues = false;
    for (const auto& change : changes.changes()) {
        if (change.value) {
            if (!Writable(change.section, change.key, *change.value)) {
                return false;
            }
            setsValues = true;
        }
    }
    // Removing keys from a file that is not there leaves nothing to do.
    if (!setsValues && !Exists(path_)) {
        return true;
    }
    if (setsValues && !MakeFolder(path_, options_.userOnly)) {
        return false;
    }
    LockFile lock(path_ + ".lock");
    if (!lock.tryLock(kLockWaitMs)) {
        return false;
    }
    // Changes go into the file as it is now, so that what another process wrote since stays. A file
    // that is there but cannot be read would be replaced by these changes alone: leave it.
    const auto bytes = ReadFile(path_);
    if (!bytes && Exists(path_)) {
        return false;
    }
    std::vector<Line> lines = Parse(bytes.value_or(std::string()));
    for (const auto& change : changes.changes()) {
        if (change.value) {
            SetEntry(lines, Trim(files::Cp1252ToUtf8(change.section)), Trim(files::Cp1252ToUtf8(change.key)),
                     files::Cp1252ToUtf8(*change.value));
        } else {
            RemoveEntry(lines, files::Cp1252ToUtf8(change.section), files::Cp1252ToUtf8(change.key));
        }
    }
    const std::string text = Serialise(lines);
    if (bytes && text == *bytes) {
        // Nothing changed: no new file, but a user-only file is still made the owner's alone.
        return !options_.userOnly || ::chmod(path_.c_str(), S_IRUSR | S_IWUSR) == 0;
    }
    if (!bytes && text.empty()) {
        return true;
    }
    return ReplaceFile(path_, text, options_.userOnly);
}

std::vector<std::string> IniStore::sections() const
{
    std::vector<std::string> names;
    for (const Line& line : Parse(ReadFile(path_).value_or(std::string()))) {
        if (line.kind == Line::Section) {
            names.push_back(Decode(line.name));
        }
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> IniStore::values(const std::string& section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    const std::string sectionName = files::Cp1252ToUtf8(section);
    bool inWanted = false;
    for (const Line& line : Parse(ReadFile(path_).value_or(std::string()))) {
        if (line.kind == Line::Section) {
            inWanted = SameName(line.name, sectionName);
        } else if (inWanted && line.kind == Line::Entry) {
            entries.emplace_back(Decode(line.name), Decode(line.value));
        }
    }
    return entries;
}

long FileReplacements()
{
    return gReplacements;
}

IniStore RegistryStore()
{
    return IniStore(ConfigHome() + "/Keelmark/registry.ini", {.readOnly = false, .userOnly = true});
}

IniStore PortableStore()
{
    return IniStore(gPortableFolder + "/keelmark.ini", {.readOnly = false, .userOnly = true});
}

IniStore MachineStore()
{
    return IniStore(gMachineFile, {.readOnly = true, .userOnly = false});
}

IniStore SettingsStore()
{
    return gPortable ? PortableStore() : RegistryStore();
}

void SetPortableMode(bool portable)
{
    gPortable = portable;
    gPortableFolder = portable ? gProgramFolder : std::string();
}

bool PortableMode()
{
    return gPortable;
}

void SetProgramFolder(const std::string& folder)
{
    gProgramFolder = folder;
    while (gProgramFolder.size() > 1 && gProgramFolder.back() == '/') {
        gProgramFolder.pop_back();
    }
}

const std::string& ProgramFolder()
{
    return gProgramFolder;
}

void SetMachineSettingsFile(const std::string& path)
{
    gMachineFile = path;
}

void ResetStoreLocations()
{
    gPortable = false;
    gProgramFolder.clear();
    gPortableFolder.clear();
    gMachineFile = kMachineFile;
}

std::string UserDocumentsFolder()
{
    const std::string folder = DocumentsFolderOfDesktop();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        return {};
    }
    return files::FromNativePath(folder);
}

std::string LoginName()
{
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr) {
        return files::Utf8ToCp1252(entry->pw_name);
    }
    for (const char* variable : {"USER", "LOGNAME"}) {
        if (const char* name = std::getenv(variable); name != nullptr && name[0] != '\0') {
            return files::Utf8ToCp1252(name);
        }
    }
    return {};
}

} // namespace platform::store
