#include "keelmark/services/registry.h"

#include "keelmark/services/desktop.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/store/ini_store.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace km::services {
namespace {

namespace store = platform::store;

// Reading used a buffer of 255 bytes with the terminating NUL: 254 characters read back whole.
constexpr std::size_t kMaxRegistryValue = 254;
// Portable-file values are cut at 1023 characters when written and when read.
constexpr std::size_t kMaxIniValue = 1023;
// The scramble key: ten printable characters. Kept as the default of a setting so that a site can
// choose its own; values scrambled with this key keep reading as long as the setting is not set.
constexpr const char* kScrambleKeySection = "Options";
constexpr const char* kScrambleKeyName = "ScrambleKey";
constexpr const char* kDefaultScrambleKey = "Km4#pW9!zQ";
constexpr std::size_t kScrambleKeyLength = 10;
constexpr std::size_t kMaxScrambled = 1000;

void DefaultBeep()
{
    Beep();
}

std::function<void()> gBeep = DefaultBeep;

// Registry names: lower case, left-justified, first character upper case ("PICKLIST" and
// "picklist" both name "Picklist").
std::string RegistryName(const std::string& name)
{
    std::string out = Lower(Trimmed(name));
    if (!out.empty()) {
        out[0] = UpperChar(out[0]);
    }
    return out;
}

// Names as the store keeps them: registry names in the settings tree, the clipped names as given in
// the portable file.
std::string StoredName(const std::string& name)
{
    return store::PortableMode() ? Clip(name) : RegistryName(name);
}

// The changes of the open batches, and how deeply batches are nested.
struct PendingSettings {
    store::ChangeSet changes;
    int depth = 0;
};

PendingSettings& Pending()
{
    static PendingSettings pending;
    return pending;
}

std::string ScrambleKey()
{
    const std::string key = GetSetting(kScrambleKeySection, kScrambleKeyName, kDefaultScrambleKey);
    const bool usable = key.size() == kScrambleKeyLength &&
                        std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 127; });
    return usable ? key : std::string(kDefaultScrambleKey);
}

} // namespace

void SetSettingsLocation(bool runFromRoot, const std::string& programFolder)
{
    FlushSettings(); // gathered changes belong to the file they were made for
    store::SetProgramFolder(programFolder);
    store::SetPortableMode(runFromRoot);
}

bool RunFromRoot()
{
    return store::PortableMode();
}

SettingsLocationForTest::SettingsLocationForTest(bool runFromRoot, const std::string& programFolder)
    : runFromRoot_(store::PortableMode()), programFolder_(store::ProgramFolder())
{
    SetSettingsLocation(runFromRoot, programFolder);
}

SettingsLocationForTest::~SettingsLocationForTest()
{
    SetSettingsLocation(runFromRoot_, programFolder_);
}

std::string GetSetting(const std::string& section, const std::string& key, const std::string& defaultValue)
{
    const std::string sectionName = StoredName(section);
    const std::string keyName = StoredName(key);
    std::optional<std::string> value;
    if (const auto* pending = Pending().changes.find(sectionName, keyName)) {
        value = *pending;
    } else {
        value = store::SettingsStore().read(sectionName, keyName);
    }
    if (store::PortableMode()) {
        if (!value) {
            return Clip(defaultValue).substr(0, kMaxIniValue);
        }
        return value->substr(0, kMaxIniValue);
    }
    if (!value || value->size() > kMaxRegistryValue) {
        return defaultValue;
    }
    return *value;
}

void PutSetting(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string sectionName = StoredName(section);
    const std::string keyName = StoredName(key);
    const std::string text = store::PortableMode() ? Clip(value).substr(0, kMaxIniValue) : Clip(value);
    if (Pending().depth == 0) {
        if (!store::SettingsStore().write(sectionName, keyName, text)) {
            gBeep();
        }
        return;
    }
    // A change the file could not take fails now, as it would outside a batch.
    if (!store::IniStore::Writable(sectionName, keyName, text)) {
        gBeep();
        return;
    }
    // A program that exits with a batch still open (exit() from within an operation) keeps its changes.
    static const bool flushAtExit = std::atexit([] { FlushSettings(); }) == 0;
    (void)flushAtExit;
    Pending().changes.set(sectionName, keyName, text);
}

SettingsBatch::SettingsBatch()
{
    ++Pending().depth;
}

SettingsBatch::~SettingsBatch()
{
    if (--Pending().depth == 0) {
        FlushSettings();
    }
}

void FlushSettings()
{
    PendingSettings& pending = Pending();
    if (pending.changes.empty()) {
        return;
    }
    const bool written = store::SettingsStore().apply(pending.changes);
    pending.changes.clear();
    if (!written) {
        gBeep();
    }
}

std::string GetMachineSetting(const std::string& section, const std::string& key, const std::string& defaultValue)
{
    const auto value = store::MachineStore().read(RegistryName(section), RegistryName(key));
    if (!value || value->size() > kMaxRegistryValue) {
        return defaultValue;
    }
    return *value;
}

std::string DocumentsFolder()
{
    if (store::PortableMode()) {
        return store::ProgramFolder();
    }
    return store::UserDocumentsFolder();
}

std::string UserName()
{
    const std::string name = Clip(store::LoginName());
    return IsBlank(name) ? Clip(Translate("Unknown")) : name;
}

std::string ScrambleText(const std::string& text)
{
    if (IsBlank(text)) {
        return {};
    }
    const std::string key = ScrambleKey();
    const std::string clipped = Clip(text).substr(0, kMaxScrambled / 2);
    std::string out;
    out.reserve(clipped.size() * 2);
    std::size_t k = 0; // 0-based: the pairs (1, 2), (3, 4) ... (9, 10) of the key
    for (unsigned char b : clipped) {
        const auto k1 = static_cast<unsigned char>(key[k]);
        const auto k2 = static_cast<unsigned char>(key[k + 1]);
        out += static_cast<char>(static_cast<unsigned char>((b & 15) + k1 + 33));
        out += static_cast<char>(static_cast<unsigned char>(((b & 240) >> 4) + k2 + 33));
        k = (k + 2) % kScrambleKeyLength;
    }
    return Clip(out);
}

std::string UnscrambleText(const std::string& text)
{
    if (IsBlank(text)) {
        return {};
    }
    const std::string key = ScrambleKey();
    const std::string clipped = Clip(text);
    std::string out;
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < clipped.size() && out.size() < kMaxScrambled / 2; i += 2) {
        const auto c1 = static_cast<unsigned char>(clipped[i]);
        const auto c2 = static_cast<unsigned char>(clipped[i + 1]);
        const auto k1 = static_cast<unsigned char>(key[k]);
        const auto k2 = static_cast<unsigned char>(key[k + 1]);
        const auto low = static_cast<unsigned char>(c1 - k1 - 33) & 0x0F;
        const auto high = static_cast<unsigned char>(static_cast<unsigned char>(c2 - k2 - 33) << 4);
        out += static_cast<char>(low | high);
        k = (k + 2) % kScrambleKeyLength;
    }
    return Clip(out);
}

void SetSettingsBeep(std::function<void()> beep)
{
    gBeep = beep ? std::move(beep) : std::function<void()>(DefaultBeep);
}

} // namespace km::services
