#pragma once

// What the CSV import wizards share: their pages (File, List, Map, Action, shown as a sheet whose
// tabs are hidden), the file buttons, reading the column names and the column map, the map's
// pop-up menu, and reading the data lines for the import.

#include <functional>
#include <string>
#include <vector>

#include "keelmark/exchange/csv_column_map.h"
#include "keelmark/exchange/csv_reader.h"
#include "platform/ui/window.h"

namespace km::exchange {

inline constexpr int kFilePage = 1;
inline constexpr int kListPage = 2;
inline constexpr int kMapPage = 3;
inline constexpr int kActionPage = 4;

struct CsvWizardState {
    long headerLine = 0;
    std::vector<std::string> names;
    CsvColumnMap map;
};

// The "Remember" settings of the wizards.
std::string RememberedText(const std::string& key, const std::string& defaultValue);
int RememberedNumber(const std::string& key, int defaultValue);
void Remember(const std::string& key, const std::string& value);

// Shows a page: Back is disabled on the first page, Next reads "Fi&nish" when `finishes`.
void ShowWizardPage(platform::ui::Window& w, int page, bool finishes);
int WizardPage(const platform::ui::Window& w);

// The File page's buttons (BROWSE, BUTTON5 the text editor, BUTTON6 the desktop's program for the
// file); false for any other control.
bool FileButton(platform::ui::Window& w, const std::string& control, const std::string& browseCaption,
                const std::string& browseFilter);

// Next on the File page of a mapping wizard: reads the header line, fills the List and Map pages;
// false (with the message shown) when there is no file or no data.
bool ReadCsvColumnNames(platform::ui::Window& w, CsvWizardState& s, bool raceColumns);
void ShowCsvMap(platform::ui::Window& w, const CsvColumnMap& map);

// The map's pop-up menu for the entry in the list's row: the title item, a separator, "IGNORE",
// then `targets` (a pop-up menu text). `choose` sets the entry from the chosen item's text.
using MapChoice = std::function<void(CsvColumnMap& map, std::size_t entry, const std::string& item)>;
void MapByMenu(platform::ui::Window& w, CsvColumnMap& map, int row, const std::string& targets,
               const MapChoice& choose);

// Next on the Map page: false (with the message shown) while an entry is not mapped.
bool CheckCsvMap(const CsvColumnMap& map);

// Reads the file again for the import: the non-blank lines other than the header line. False (the
// message shown) when it cannot be read.
bool ReadCsvDataLines(platform::ui::Window& w, const CsvWizardState& s, std::vector<CsvLine>& lines);

// Shared handling of the mapping wizards' events for the File, List and Map pages; returns true
// when the event was theirs.
struct MappingWizard {
    bool raceColumns = false;
    std::string targets;                                       // the map menu after "IGNORE"
    MapChoice choose;                                          // what a menu item does
    std::function<std::string(const std::string&)> guess;      // the guess button's rule
    std::function<void(platform::ui::Window&)> enterAction;    // the Action page is shown
    std::function<bool(platform::ui::Window&)> actionFinishes; // Next reads Finish on the Action page
};
void OpenMappingWizard(platform::ui::Window& w, const std::string& fileKey);
bool MappingWizardEvent(platform::ui::Window& w, CsvWizardState& s, const MappingWizard& wizard,
                        const platform::ui::Event& ev);
// True for Next pressed, or Enter typed: on the Action page either finishes the import.
bool AsksToFinish(const platform::ui::Event& ev);

} // namespace km::exchange
