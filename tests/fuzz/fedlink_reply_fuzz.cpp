// libFuzzer target for Fedlink's readers of the federation's replies: any bytes, as an event reply
// and as a person reply, must read without a crash, a hang or undefined behaviour; and the events
// read, written again as a reply of the federation's form, must read back as the same events.
#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "fedlink/event_reply.h"
#include "fedlink/fedlink_state.h"
#include "fedlink/person_reply.h"
#include "platform/files/run_files.h"
#include "platform/xml/xml_writer.h"

namespace {

using fedlink::ShownEvent;

auto Fields(const ShownEvent& e)
{
    return std::tie(e.title, e.startDate, e.endDate, e.eventId, e.type, e.firstDay, e.lastDay, e.divisions,
                    e.webAddress, e.webPageOn);
}

std::vector<ShownEvent> ReadEvents(const std::string& file)
{
    std::vector<ShownEvent> events;
    platform::xml::XmlReader reader;
    if (!reader.open(file)) {
        return events;
    }
    ShownEvent shown;
    while (fedlink::ReadNextEvent(reader, shown) == fedlink::ReplyEnd::EventShown) {
        events.push_back(shown);
        shown.clear();
        if (events.size() > 10000) {
            std::abort(); // an event per element at most: the reader must move on
        }
    }
    return events;
}

void WriteOther(platform::xml::XmlWriter& out, const std::string& kind, const std::string& value)
{
    out.writeStart("Other");
    out.writeAttribute("Type", kind);
    out.writeAttribute("Value", value);
    out.writeEnd();
}

// The events in the federation's form: every division written with its type first, the web page's
// address wherever the event showed it.
void WriteEvents(const std::string& file, const std::vector<ShownEvent>& events)
{
    platform::xml::XmlWriter out;
    if (!out.open(file)) {
        std::abort();
    }
    out.writeStart("SailingXRR");
    std::string address;
    for (const ShownEvent& e : events) {
        out.writeStart("Event");
        out.writeAttribute("Title", e.title);
        out.writeAttribute("IFEventID", e.eventId);
        out.writeAttribute("Type", e.type);
        if (!e.startDate.empty()) {
            WriteOther(out, "StartDate", e.startDate);
        }
        if (!e.endDate.empty()) {
            WriteOther(out, "EndDate", e.endDate);
        }
        if (e.webAddress != address || (e.webPageOn && e.divisions.empty())) {
            WriteOther(out, "ISAFRegattaURL", e.webAddress);
            address = e.webAddress;
        }
        for (const fedlink::DivisionRow& row : e.divisions) {
            out.writeStart("Division");
            out.writeAttribute("Type", row[0]);
            out.writeAttribute("IFClassID", row[1]);
            out.writeAttribute("Gender", row[2]);
            out.writeAttribute("DivisionID", row[3]);
            if (!row[fedlink::kResultsAddressColumn].empty()) {
                WriteOther(out, "ISAFResultURL", row[fedlink::kResultsAddressColumn]);
            }
            out.writeEnd();
        }
        out.writeEnd();
    }
    if (!out.close()) {
        std::abort();
    }
}

void ReadPersons(const std::string& file)
{
    fedlink::FedlinkState state;
    std::string error;
    if (!fedlink::OpenPersonReply(state, file, error)) {
        return;
    }
    for (int i = 0; i < 10000 && !state.search.replyEnded; ++i) {
        fedlink::ClearPersonTexts(state.search);
        fedlink::EXTRPERS(state);
    }
    if (!state.search.replyEnded) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fedlink_reply_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    // The run's own private folder under $TMPDIR, removed with all it holds when the run ends.
    static const std::string folder = platform::files::RunFolder();
    if (folder.empty()) {
        std::abort();
    }
    const std::string input = folder + "/reply.xml";
    const std::string written = folder + "/written.xml";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ReadPersons(input);
    const std::vector<ShownEvent> events = ReadEvents(input);
    if (events.empty()) {
        return 0;
    }
    WriteEvents(written, events);
    const std::vector<ShownEvent> again = ReadEvents(written);
    bool same = again.size() == events.size();
    for (std::size_t i = 0; same && i < events.size(); ++i) {
        same = Fields(events[i]) == Fields(again[i]);
    }
    if (!same) {
        std::fprintf(stderr, "the events written read back otherwise\n");
        std::abort();
    }
    return 0;
}
