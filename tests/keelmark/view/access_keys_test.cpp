// Alt and a letter reach one control: in every menu bar, in every menu, and on every page of the
// wizards, no two controls shown together take the same access key (Qt then only moves between them
// on each press). Where two items must keep the texts they have word for word, the pair is listed.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace km::view::test {
namespace {

using platform::ui::Window;

// The wizards: windows whose sheet shows one page at a time, without tabs.
const std::set<std::string> kWizards = {
    "WinImportCSVSummary",     "WinImportCSVCompetitors", "WinImportCSVResults", "WinImportCSVSailNos",
    "WinImportBLWCompetitors", "WinSailNoTool",           "WinPubToRYA",         "WinPubToSR",
    "WinPubToYandY",           "WinSaveVedovivarToHTML",
};

// Menu items and wizard controls that keep these texts word for word although they share a key:
// "window/menu: key" and "window page tab: key".
const std::set<std::string> kKept = {
    "WinSeries/FILE: O",          // "&Open series...", "Import c&ompetitors from CSV file..."
    "WinSeries/FILE: P",          // "O&pen a recent series", "Import com&petitors from a Keelmark file..."
    "WinSeries/FILE: S",          // "&Save series", "Import &sail numbers from CSV file..."
    "WinSeries/FILE: X",          // "Save as &XML file...", "E&xit"
    "WinSeries/EDITMENU: C",      // "&Copy cell", "New &competitor..."
    "WinSeries/EDITMENU: M",      // "New co&mpetitor (like selected)...", "&Mark all unsailed competitors as excluded"
    "WinSeries/TOOLS: S",         // "&Set competitor field...", "&Score series..."
    "WinSeries/SETUP: S",         // "&Series properties...", "&Scoring system..."
    "WinSeries/SCRIPTS: Y",       // "...&Yachts and Yachting...", "...R&YA PYSOnline...", "...ISAF &youth..."
    "WinSailNoTool page Race: E", // "Cr&eate race", "&Edit race"
    "WinSailNoTool page Sail number: N", // "&New", "&Next"
    "WinSailNoTool page Result: A",      // "Pl&ace or code", "C&ancel"
};

QString KeyOf(const QString& text)
{
    return QKeySequence::mnemonic(text).toString(QKeySequence::PortableText).remove(QStringLiteral("Alt+"));
}

using Holders = std::map<QString, std::vector<std::string>>; // key -> texts that take it

void Add(Holders& holders, const QString& text)
{
    const QString key = KeyOf(text);
    if (!key.isEmpty()) {
        holders[key].push_back(text.toStdString());
    }
}

// One line per key that several take, naming them; keys listed in kKept for `where` are let be.
std::vector<std::string> Shared(const Holders& holders, const std::string& where)
{
    std::vector<std::string> lines;
    for (const auto& [key, texts] : holders) {
        const std::string name = where + ": " + key.toStdString();
        if (texts.size() < 2 || kKept.count(name) != 0) {
            continue;
        }
        std::string line = name + " is taken by";
        for (const std::string& text : texts) {
            line += " \"" + text + "\"";
        }
        lines.push_back(line);
    }
    return lines;
}

void AddMenu(const QMenu& menu, const std::string& where, std::vector<std::string>& lines)
{
    Holders holders;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        Add(holders, action->text());
        if (action->menu() != nullptr) {
            AddMenu(*action->menu(),
                    where.substr(0, where.find('/')) + "/" + action->menu()->objectName().toStdString(), lines);
        }
    }
    for (std::string& line : Shared(holders, where)) {
        lines.push_back(std::move(line));
    }
}

std::vector<std::string> MenuBarKeys(const QWidget& window, const std::string& key)
{
    std::vector<std::string> lines;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        Holders holders;
        for (QAction* action : bar->actions()) {
            if (action->isVisible()) {
                Add(holders, action->text());
            }
            if (action->menu() != nullptr) {
                AddMenu(*action->menu(), key + "/" + action->menu()->objectName().toStdString(), lines);
            }
        }
        for (std::string& line : Shared(holders, key + " menu bar")) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The access keys of the controls shown now: buttons, labels that lead to a control, group titles.
Holders ShownKeys(const QWidget& window)
{
    Holders holders;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible()) {
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            Add(holders, button->text());
        } else if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && label->buddy() != nullptr) {
            Add(holders, label->text());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            Add(holders, box->title());
        }
    }
    return holders;
}

// Each page of each sheet in turn, with the controls around the sheet (Back, Next, Cancel).
std::vector<std::string> PageKeys(QWidget& window, const std::string& key)
{
    std::vector<std::string> lines;
    for (QTabWidget* sheet : window.findChildren<QTabWidget*>()) {
        sheet->tabBar()->hide();
        for (int page = 0; page < sheet->count(); ++page) {
            sheet->setCurrentIndex(page);
            QApplication::processEvents();
            const std::string where = key + " page " + sheet->tabText(page).toStdString();
            for (std::string& line : Shared(ShownKeys(window), where)) {
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

QWidget* OpenedWidget(const std::string& key)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName().toStdString() == key) {
            return top;
        }
    }
    return nullptr;
}

TEST(AccessKeys, NoTwoControlsShownTogetherShareOneInAnyMenuBarOrWizardPage)
{
    std::vector<std::string> shared;
    int menuBars = 0;
    int wizards = 0;
    for (const std::string& key : platform::ui::WindowKeys()) {
        Window w(key);
        ASSERT_TRUE(w.loaded()) << key;
        QWidget* window = OpenedWidget(key);
        ASSERT_NE(window, nullptr) << key;
        window->show();
        QApplication::processEvents();
        if (!window->findChildren<QMenuBar*>().isEmpty()) {
            ++menuBars;
            for (std::string& line : MenuBarKeys(*window, key)) {
                shared.push_back(std::move(line));
            }
        }
        if (kWizards.count(key) != 0) {
            ++wizards;
            for (std::string& line : PageKeys(*window, key)) {
                shared.push_back(std::move(line));
            }
        }
        window->hide();
        w.endNow();
    }
    EXPECT_EQ(shared, std::vector<std::string>{});
    EXPECT_GE(menuBars, 1);
    EXPECT_EQ(wizards, static_cast<int>(kWizards.size())) << "a wizard listed here has no window";
}

} // namespace
} // namespace km::view::test
