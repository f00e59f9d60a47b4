#include "fedlink/event_finder_page.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "fedlink/downloads.h"
#include "fedlink/series_exchange.h"
#include "fedlink/text_util.h"
#include "fedlink/web_page_window.h"
#include "platform/files/run_files.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"

namespace fedlink {
namespace {

using platform::ui::Event;
using platform::ui::EventKind;

constexpr const char* kReplyFile = "TempISAF.xml";
constexpr const char* kStartPrompt = "Click on a Date to start search ...";
// Type, class, gender and division id; the last column, without a title and not shown, holds the
// address of the division's results page.
constexpr const char* kDivisionFormat = "52L~Type~52C~Class~52C~Gender~52L~DivisionID~0L";
constexpr int kResultsAddressCell = static_cast<int>(kResultsAddressColumn) + 1;

std::function<void(const std::string&)>& LentWebWindow()
{
    static std::function<void(const std::string&)> show;
    return show;
}

bool StartsWithIgnoringCase(const std::string& text, std::string_view start)
{
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != start[i]) {
            return false;
        }
    }
    return true;
}

// Addresses come from the feed's replies: only web pages are opened, never a file, a script or
// another program's scheme.
bool IsWebAddress(const std::string& address)
{
    return (StartsWithIgnoringCase(address, "http://") && address.size() > 7) ||
           (StartsWithIgnoringCase(address, "https://") && address.size() > 8);
}

// A whole number from decimal digits; 0 for anything else.
int NumberOf(std::string_view text, int fallback = 0)
{
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() ? n : fallback;
}

} // namespace

std::string EventsOfDayQuery(int year, int month, int day)
{
    const std::string dayText = std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
    return "query?type=Event&Date=" + platform::net::UrlEncode(dayText);
}

std::string EventByIdQuery(const std::string& eventId)
{
    return "query?type=Event&IFEventID=" + platform::net::UrlEncode(eventId);
}

void SetEventFinderWebWindow(std::function<void(const std::string& address)> show)
{
    LentWebWindow() = std::move(show);
}

void EventFinderPage::open()
{
    w_.setListFormat("DIVISIONS", kDivisionFormat);
    shown_.clear();
    show();
    w_.setText("EVENTTITLE", kStartPrompt);
}

bool EventFinderPage::handle(const Event& ev)
{
    if (ev.kind == EventKind::NewSelection && ev.control == "DIVISIONS") {
        divisionChosen(ev.number);
        return true;
    }
    if (ev.kind != EventKind::Accepted) {
        return false;
    }
    if (ev.control == "EVENTDAY") {
        searchDay();
    } else if (ev.control == "NEXTEVENT") {
        if (reply_) {
            showNextEvent();
        }
    } else if (ev.control == "VIEWWEBPAGE") {
        showWebPage(shown_.webAddress);
    } else if (ev.control == "VIEWRESULTS") {
        if (const int row = w_.selected("DIVISIONS"); row > 0) {
            showWebPage(w_.cell("DIVISIONS", row, kResultsAddressCell));
        }
    } else if (ev.control == "CONTACTISAF") {
        showWebPage(state_.contactAddress);
    } else {
        return false;
    }
    return true;
}

void EventFinderPage::showSeriesEvent()
{
    const std::string eventId = state_.extras[kEventId];
    if (eventId.size() <= 7) {
        return;
    }
    // Showing the event chooses its first division, which rewrites the extra values: the row that
    // the series remembers is taken before.
    const int remembered = NumberOf(Trimmed(state_.extras[kDivisionRow]));
    if (fetch(EventByIdQuery(eventId))) {
        showNextEvent();
        if (remembered > 0 && remembered < w_.rowCount("DIVISIONS")) {
            w_.select("DIVISIONS", remembered + 1);
            divisionChosen(remembered + 1);
        }
    }
    releaseReply();
}

void EventFinderPage::releaseReply()
{
    reply_.reset();
}

// The day picked is the calendar's "YYYY-MM-DD"; the feed is asked with plain numbers.
void EventFinderPage::searchDay()
{
    const std::string day = w_.text("EVENTDAY");
    if (day.size() != 10) {
        return;
    }
    const int year = NumberOf(std::string_view(day).substr(0, 4));
    const int month = NumberOf(std::string_view(day).substr(5, 2));
    const int dayOfMonth = NumberOf(std::string_view(day).substr(8, 2));
    if (fetch(EventsOfDayQuery(year, month, dayOfMonth))) {
        showNextEvent();
    }
}

// Downloads the feed's reply to `query` and opens it for reading; false when no reply came.
bool EventFinderPage::fetch(const std::string& query)
{
    releaseReply();
    state_.status("Fetching data from ISAF...");
    const std::string file = state_.tempFolder + "/" + kReplyFile;
    Urldownload_And_Delete_From_Cache(state_.feedAddress + query, file);
    // Only the reply that this run downloaded is read, never anything else found under its name.
    if (!platform::files::MadeFileExists(file)) {
        state_.status("Failed fetch from ISAF ");
        return false;
    }
    state_.status("Data fetched from ISAF ");
    reply_ = NewReplyReader();
    if (!reply_->open(file)) {
        // The reader then reads as ending at once, which empties the page.
        platform::ui::MessageBox(reply_->error(), "Keelmark XML Error (cXML)");
    }
    return true;
}

void EventFinderPage::showNextEvent()
{
    shown_.clear();
    const ReplyEnd end = ReadNextEvent(*reply_, shown_);
    if (end == ReplyEnd::NoEvents) {
        state_.status("No Events Found for this Day  ");
    } else if (end == ReplyEnd::AllEvents) {
        state_.status("All Events for this day ");
    } else if (end == ReplyEnd::Ended && reply_->unreadable()) {
        // Not XML, cut short, with a document type declaration (never expanded) or an element of
        // too many attributes: what came is no reply that can be shown, and an empty page would
        // pass for one.
        TellUnreadableReply(state_.status);
    }
    if (end != ReplyEnd::EventShown) {
        releaseReply();
    }
    show();
    if (end == ReplyEnd::EventShown && !shown_.divisions.empty()) {
        w_.select("DIVISIONS", 1);
        divisionChosen(1);
    }
    w_.setEnabled("NEXTEVENT", reply_ != nullptr);
    if (reply_) {
        state_.status("Event " + std::to_string(reply_->eventNumber));
    }
}

void EventFinderPage::show()
{
    w_.setText("EVENTTITLE", shown_.title);
    w_.setText("STARTDATE", shown_.startDate);
    w_.setText("ENDDATE", shown_.endDate);
    w_.setText("IFEVENTID", shown_.eventId);
    w_.setText("EVENTTYPE", shown_.type);
    std::vector<platform::ui::ListRow> rows;
    for (const DivisionRow& division : shown_.divisions) {
        rows.push_back(platform::ui::ListRow{{division.begin(), division.end()}});
    }
    w_.select("DIVISIONS", 0); // the new rows come unselected
    w_.setListRows("DIVISIONS", rows);
    if (!shown_.firstDay.empty()) {
        w_.setText("EVENTDAY", shown_.firstDay);
    }
    if (!shown_.lastDay.empty()) {
        w_.setDayRange("EVENTDAY", w_.text("EVENTDAY"), shown_.lastDay);
    }
    w_.setEnabled("VIEWWEBPAGE", shown_.webPageOn);
    w_.setEnabled("VIEWRESULTS", false);
}

// `row` from 1; 0 when the list reports no row.
void EventFinderPage::divisionChosen(int row)
{
    ExtraValues& extras = state_.extras;
    extras[kEventId] = w_.text("IFEVENTID");
    extras[kTitle] = w_.text("EVENTTITLE");
    if (row <= 0) {
        w_.setEnabled("VIEWRESULTS", false);
        return;
    }
    extras[kClassId] = w_.cell("DIVISIONS", row, 2);
    extras[kGender] = w_.cell("DIVISIONS", row, 3);
    extras[kDivisionId] = w_.cell("DIVISIONS", row, 4);
    extras[kDivisionRow] = std::to_string(row - 1);
    w_.setEnabled("VIEWRESULTS", w_.cell("DIVISIONS", row, kResultsAddressCell).size() > 10);
}

void EventFinderPage::showWebPage(const std::string& address)
{
    if (Trimmed(address).empty()) {
        platform::ui::MessageBox("There is no web page to show for this event.");
        return;
    }
    if (!IsWebAddress(address)) {
        platform::ui::MessageBox("Only web pages (http or https) are opened; this address is not one: " + address);
        return;
    }
    if (LentWebWindow()) {
        LentWebWindow()(address);
    } else {
        DISPLAYW(address);
    }
}

} // namespace fedlink
