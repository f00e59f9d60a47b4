#include "keelmark/helper_link/helper_link.h"

#include <optional>
#include <string_view>

#include "keelmark/helper_link/helper_state.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_on_disk.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/eval/eval.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/link_messages.h"

namespace km::helper_link {

namespace sv = km::services;
namespace se = km::series;
namespace link = platform::link;
using link::Msg;
using link::NumberOf;

HelperState& State()
{
    static HelperState state;
    return state;
}

namespace {

// Field n (1-based) of a one-record message: the text between the commas, unescaped.
std::string FieldAt(std::string_view text, int n)
{
    std::size_t from = 0;
    for (int k = 1; k < n; ++k) {
        const std::size_t comma = text.find(',', from);
        if (comma == std::string_view::npos) {
            return {};
        }
        from = comma + 1;
    }
    const std::size_t comma = text.find(',', from);
    std::string_view field = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    while (!field.empty() && (field.back() == '\r' || field.back() == '\n')) {
        field.remove_suffix(1);
    }
    return link::UnescapeLinkField(field);
}

std::int32_t HandleField(std::string_view text, int n)
{
    return static_cast<std::int32_t>(km::series_file::HandleOfText(FieldAt(text, n)));
}

// A record message names only what is there: a handle that is not in the series would add a
// blank competitor, race or result. Competitor keys name a competitor, race keys a race, and the
// result keys both.
bool NamesExistingEntries(std::string_view key, std::int32_t com, std::int32_t rac)
{
    const bool competitor = com != 0 && se::GetCompetitor(com);
    const bool race = rac != 0 && se::GetRace(rac);
    if (key.starts_with("comp")) {
        return competitor;
    }
    if (key.starts_with("race")) {
        return race;
    }
    return competitor && race;
}

// The record messages: one record applied to the series; false when it was refused. The link carries
// line breaks and other control characters inside a value, which the series file cannot give back
// (its reader takes them out of every field but the printed forms' notes, which keep their line
// breaks): the record is stored as a read of the saved file would give it, so that saving and opening
// the series again changes nothing.
bool ApplyRecord(const link::PeerMessage& message)
{
    const bool recordKeys = message.number == Msg::EntryRecord;
    const std::string key = sv::Lower(sv::Trimmed(km::series_file::AsReadFromFile(FieldAt(message.text, 1))));
    const std::string value = km::series_file::ValueAsReadFromFile(key, FieldAt(message.text, 2));
    const std::int32_t com = HandleField(message.text, 3);
    const std::int32_t rac = HandleField(message.text, 4);
    if (recordKeys && !NamesExistingEntries(key, com, rac)) {
        sv::AddToLog("Helper link: " + key + " of competitor " + std::to_string(com) + " in race " +
                     std::to_string(rac) + " names no entry of the series and was not applied");
        return false;
    }
    km::series_file::ReadSeriesRecord(key, value, com, rac, !recordKeys, recordKeys);
    km::series_file::FlushLoadedEntries();
    se::SeriesChanged = true;
    return true;
}

// The handles of the competitors queued for the helper, each followed by CR.
void QueuedCompetitors(std::string& out)
{
    auto& queue = km::scoring::HlpComQ;
    for (long i = 1; i <= queue.records(); ++i) {
        out += std::to_string(queue.at(i).COMHANDLE) + "\r";
    }
    if (queue.records() == 0) {
        out += "0\r";
    }
}

// The template name of the first queued request, then CR (a blank name when nothing is
// queued).
void TemplateName(std::string& out)
{
    auto& requests = km::scoring::HlpQ;
    if (requests.records() > 0) {
        out += sv::Clip(requests.at(1).HLPTEMPLATE.str());
    }
    out += "\r";
}

// A series text: false when the section did not fit in the outgoing text (the user has been told).
bool SeriesSection(const link::PeerMessage& message)
{
    auto& state = State();
    state.oneRace = message.number == Msg::Results && !sv::IsBlank(message.text);
    // Any text may come: a number beyond a race handle's range (or none) is held within 32 bits.
    state.resultRace = state.oneRace ? platform::eval::TruncateToInt32(sv::TextToReal(sv::Clip(message.text))) : 0;
    km::series_file::SaveSeries("", NumberOf(message.number));
    state.oneRace = false;
    return !state.cut;
}

// A helper is told to stop (the closing message, as when the program closes); its ending is then no surprise.
void StopHelper(std::int32_t peer)
{
    State().stopped.insert(peer);
    km::scoring::HelperOutText().clear();
    link::SendToPeer(peer, Msg::Closing, "");
}

// The messages that change the series are taken only from the helpers this program started.
bool ChangesSeries(Msg number)
{
    return number == Msg::Rescore || number == Msg::EntryRecord || number == Msg::SeriesLevelRecord ||
           number == Msg::AddCompetitor || number == Msg::SaveSeries;
}

bool Attached(std::int32_t peer)
{
    return peer > 0 && (peer == State().window || peer == State().fedlink);
}

void Attach(const link::PeerMessage& message)
{
    auto& state = State();
    if (message.helper == kFedlink) {
        state.fedlink = message.peer;
    } else {
        state.window = message.peer;
    }
}

// The closing message, or the end of a helper's connection without it. Fedlink never says that it closes, so
// its connection ending is its normal end; KMHelper's ending without it (a crash, a kill, a time-out)
// leaves its ratings part done, which the user is told.
void Detach(const link::PeerMessage& message)
{
    auto& state = State();
    const bool stopped = state.stopped.erase(message.peer) > 0;
    if (message.peer == state.fedlink) {
        state.fedlink = 0;
        sv::AddToLog("Fedlink has closed");
        return;
    }
    const bool current = state.window == message.peer;
    if (current || state.window == -1) {
        state.window = 0;
    }
    if (!message.ended || stopped) {
        sv::AddToLog("KM-Msg19 KMHelper has closed");
        return;
    }
    sv::AddToLog("KM-Msg19 KMHelper ended without closing: its work is incomplete");
    if (current) {
        sv::MyMessage(sv::Translate("KMHelper ended before its work was done: the handicaps it was working out are "
                                    "incomplete. Score the series again to complete them."));
    }
}

// The rescore a helper asks for. KMHelper is attached while it asks, so the scoring run starts no
// KMHelper then; a rescore run later (it was asked for while another window of the program was open)
// starts none either, also when KMHelper has closed meanwhile: its run is the one that asked.
void Rescore(bool forKMHelper)
{
    auto& state = State();
    state.startHeld = forKMHelper;
    (void)km::scoring::ScoreSeriesGroups(); // a run that stops has told the user why
    state.startHeld = false;
}

void Handle(const link::PeerMessage& message)
{
    auto& state = State();
    std::string& out = km::scoring::HelperOutText();
    out.clear();
    if (message.number == Msg::Attach) {
        Attach(message);
        return;
    }
    if (message.number == Msg::Closing) {
        Detach(message);
        return;
    }
    if (ChangesSeries(message.number) && !Attached(message.peer)) {
        sv::AddToLog("Helper link: message " + std::to_string(NumberOf(message.number)) +
                     " from a program that is not an attached helper was not applied");
        return;
    }
    switch (message.number) {
    case Msg::Hello:
        out = "Hello from Keelmark";
        break;
    case Msg::SeriesOptions:
    case Msg::ScoringSystems:
    case Msg::UserInterfaceRecords:
    case Msg::Prizes:
    case Msg::Competitors:
    case Msg::Races:
    case Msg::Results:
    case Msg::Columns:
    case Msg::ExtraRecords:
        if (!SeriesSection(message)) {
            sv::AddToLog("Helper link: the answer to message " + std::to_string(NumberOf(message.number)) +
                         " did not fit and was not sent; the helper was told to stop");
            StopHelper(message.peer);
            return;
        }
        break;
    case Msg::TemplateName:
        TemplateName(out);
        break;
    case Msg::Rescore:
        if (state.modal) {
            state.rescoreDue = true; // not inside whatever the open window is doing
            state.rescoreDueForKMHelper = state.rescoreDueForKMHelper || message.peer == state.window;
        } else {
            Rescore(message.peer == state.window);
            out.clear(); // scoring may have left its rating mode there
        }
        break;
    case Msg::QueuedCompetitors:
        QueuedCompetitors(out);
        break;
    case Msg::EntryRecord:
    case Msg::SeriesLevelRecord:
        ApplyRecord(message);
        break;
    case Msg::AddCompetitor:
        out = std::to_string(se::AddCompetitor(0, false)) + "\r";
        break;
    case Msg::SaveSeries:
        if (km::series_file::SaveOverSeriesFile(se::CurrentSeriesFile) == 0) {
            se::SeriesChanged = false;
        }
        out = se::SeriesChanged ? "1\r" : "0\r";
        break;
    default:
        break;
    }
    link::SendToPeer(message.peer, message.number, out);
}

// The current record and position of the series tables, put back when messages handled beside an
// open window are done: that window's procedure may be in the middle of an entry.
template <class T> class KeptRecord {
public:
    explicit KeptRecord(T& table) : table_(table), record_(table.rec), position_(table.pointer()) {}
    ~KeptRecord()
    {
        if (position_ > 0 && position_ <= table_.records()) {
            table_.get(position_);
        }
        table_.rec = record_;
    }
    KeptRecord(const KeptRecord&) = delete;
    KeptRecord& operator=(const KeptRecord&) = delete;

private:
    T& table_;
    decltype(T::rec) record_;
    long position_;
};

class KeptRecords {
public:
    explicit KeptRecords(bool keep)
    {
        if (keep) {
            competitors_.emplace(se::COMQ);
            races_.emplace(se::RACQ);
            results_.emplace(se::RESQ);
        }
    }

private:
    std::optional<KeptRecord<decltype(se::COMQ)>> competitors_;
    std::optional<KeptRecord<decltype(se::RACQ)>> races_;
    std::optional<KeptRecord<decltype(se::RESQ)>> results_;
};

} // namespace

std::int32_t HelperWindow()
{
    return State().window;
}

std::int32_t FedlinkWindow()
{
    return State().fedlink;
}

bool HelperAttached()
{
    return State().window != 0 || State().fedlink != 0;
}

bool HelperMessage(bool modal)
{
    auto& state = State();
    if (!modal && state.rescoreDue) {
        const bool forKMHelper = state.rescoreDueForKMHelper;
        state.rescoreDue = false;
        state.rescoreDueForKMHelper = false;
        Rescore(forKMHelper);
    }
    const KeptRecords kept(modal);
    // A message shown while handling (a window of its own) may take the next messages from its loop.
    const bool outerModal = state.modal;
    state.modal = modal || outerModal;
    bool gone = false;
    link::PeerMessage message;
    while (link::TakeHelperMessage(message)) {
        gone = gone || message.number == Msg::Closing;
        Handle(message);
    }
    state.modal = outerModal;
    return gone;
}

void SendToHelper(Msg number)
{
    const std::int32_t window = State().window;
    if (window > 0) {
        link::SendToPeer(window, number, km::scoring::HelperOutText());
    }
}

void TellHelperClosing()
{
    auto& state = State();
    if (state.window > 0) {
        StopHelper(state.window);
    }
    if (state.fedlink > 0) {
        StopHelper(state.fedlink);
    }
}

void SetOutgoingLimit(std::size_t limit)
{
    State().outgoingLimit = limit == 0 ? kOutgoingLimit : limit;
}

void OnHelperMessageArrived(std::function<void()> arrived)
{
    State().arrived = std::move(arrived);
    link::SetHelperArrival([] {
        if (State().arrived) {
            State().arrived();
        } else {
            HelperMessage();
        }
    });
    link::SetHelperRefusal([](const std::string& reason) { sv::AddToLog(reason); });
}

void ResetHelperLink()
{
    link::ResetHelperEndpoint();
    State() = HelperState{};
    OnHelperMessageArrived(nullptr);
}

} // namespace km::helper_link
