#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::store {

// One settings file: an INI text of sections ("[Section]") holding "key=value" entries. Names and
// values are Windows-1252 texts; the file itself is UTF-8. Section and key names match without
// regard to case (ASCII), as the Windows INI functions and the registry do; the spelling written
// first is kept.
//
// Nothing is held in memory: every read opens the file, so a value written by another process (a
// helper program) is seen at once. Every write reads the file as it is now, applies its changes
// (one entry, or a whole ChangeSet) and replaces the whole file through a temporary file in the same
// folder and a rename, under a lock file, so that a reader never sees half a file and two writers
// never lose each other's changes. A failed write leaves the previous file as it was.

// Changes to one settings file gathered in memory: values set and keys removed, in the order made.
// A later change of a key (names matched as the file matches them) replaces the earlier one.
class ChangeSet {
public:
    struct Change {
        std::string section;
        std::string key;
        std::optional<std::string> value; // nothing: the key is removed
    };

    void set(const std::string& section, const std::string& key, const std::string& value);
    void remove(const std::string& section, const std::string& key);

    // The pending change of one key: nullptr when it has none, else the value set or nothing when
    // it was removed.
    const std::optional<std::string>* find(const std::string& section, const std::string& key) const;

    const std::vector<Change>& changes() const { return changes_; }
    bool empty() const { return changes_.empty(); }
    void clear() { changes_.clear(); }

private:
    void put(Change change);
    std::vector<Change> changes_;
};

class IniStore {
public:
    struct Options {
        bool readOnly = false; // writes are refused (the machine-wide settings)
        bool userOnly = false; // the file (and a folder it creates) is readable by its owner only
    };

    explicit IniStore(std::string path) : IniStore(std::move(path), Options{}) {}
    IniStore(std::string path, Options options) : path_(std::move(path)), options_(options) {}

    const std::string& path() const { return path_; }

    // The stored value, or nothing when the file, the section or the key is missing.
    std::optional<std::string> read(const std::string& section, const std::string& key) const;

    // Sets one value, creating the folder, the file, the section or the key as needed. False when
    // the store is read-only, a name cannot be written into an INI file (empty, a line break, "="
    // in a key, "]" in a section) or a value holds a line break, or the file cannot be replaced.
    bool write(const std::string& section, const std::string& key, const std::string& value);

    // Removes one key; true when the file no longer holds it.
    bool remove(const std::string& section, const std::string& key);

    // Applies every change in one replacement of the file (none when the file would not change).
    // False, with the file as it was, when the store is read-only, a value set could not be written
    // (as write says) or the file cannot be replaced.
    bool apply(const ChangeSet& changes);

    // Whether write would take this entry: the names and the value fit in an INI file.
    static bool Writable(const std::string& section, const std::string& key, const std::string& value);

    // The section names in file order, and the entries of one section in file order.
    std::vector<std::string> sections() const;
    std::vector<std::pair<std::string, std::string>> values(const std::string& section) const;

private:
    std::string path_;
    Options options_;
};

// How many times this process has replaced a settings file (a count for tests and measurements).
long FileReplacements();

// The three stores of the program. Each call works out the path afresh from the environment and
// the location set below, so a test may point them elsewhere.

// The user's settings tree (the program's "registry"): "$XDG_CONFIG_HOME/Keelmark/registry.ini"
// (default "~/.config/Keelmark/registry.ini"), one section per settings section, user-only.
IniStore RegistryStore();

// The portable settings file beside the program: "<program folder>/keelmark.ini" (user-only), in
// the program folder that was set when portable mode began, so that pointing the program folder
// elsewhere later (a test borrowing another folder's templates) never moves the settings there.
IniStore PortableStore();

// The read-only machine-wide settings written at installation (section "Install"):
// "/etc/keelmark/keelmark.ini" unless SetMachineSettingsFile names another file.
IniStore MachineStore();

// The store that settings are read from and written to: the portable file under /stick,
// otherwise the user's settings tree.
IniStore SettingsStore();

// Set once at start-up from the command line, before the first setting is read: the program
// folder first, then the mode.
void SetPortableMode(bool portable);
bool PortableMode();
void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();
void SetMachineSettingsFile(const std::string& path);
// The three locations as a fresh process has them: the user's settings tree, no program folder,
// the installed machine-wide file. The count of replaced files stays.
void ResetStoreLocations();

// The user's documents folder ("~/Documents" or what the desktop names); empty when it does not
// exist.
std::string UserDocumentsFolder();

// The login name of the user running the program; empty when it cannot be found.
std::string LoginName();

} // namespace platform::store
