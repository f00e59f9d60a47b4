// Reading a reply of the federation's data feed: a reply with one element of many attributes, which
// Qt's reader parses in time that grows with the square of their count unless it is refused unread,
// and a long reply of persons read node by node as Fedlink reads it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/xml/xml_reader.h"

namespace {

using platform::xml::XmlReader;

std::string CrowdedReply(long attributes)
{
    std::string reply = "<?xml version=\"1.0\"?><SailingXRR><Person";
    for (long i = 0; i < attributes; ++i) {
        reply += " a" + std::to_string(i) + "=\"\"";
    }
    return reply + "/></SailingXRR>";
}

long ReadWhole(XmlReader& reader, const std::string& reply)
{
    reader.openText(reply);
    long nodes = 0;
    while (reader.readNode() != platform::xml::kNoNode) {
        ++nodes;
    }
    return nodes;
}

// 200,000 attributes make some 2.3 MB, a tenth of the largest reply a download keeps.
void BM_ReadReplyWithOneCrowdedElement(benchmark::State& state)
{
    const std::string reply = CrowdedReply(state.range(0));
    XmlReader reader;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadWhole(reader, reply));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(reply.size()));
}
BENCHMARK(BM_ReadReplyWithOneCrowdedElement)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(40000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// A reply of n persons with the pulse that keeps the window drawn (here a counter).
void BM_ReadLongPersonReply(benchmark::State& state)
{
    std::string reply = "<?xml version=\"1.0\"?><SailingXRR>\n";
    for (long i = 0; i < state.range(0); ++i) {
        reply += "<Person IFPersonID=\"GBR" + std::to_string(100000 + i) +
                 "\" FamilyName=\"SMITH\" GivenName=\"ANN\" NOC=\"GBR\" Gender=\"F\">"
                 "<Other Type=\"DOB\" Value=\"1990-04-01\"/></Person>\n";
    }
    reply += "</SailingXRR>\n";
    XmlReader reader;
    long pulses = 0;
    reader.setPulse([&pulses] { ++pulses; });
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadWhole(reader, reply));
    }
    benchmark::DoNotOptimize(pulses);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(reply.size()));
}
BENCHMARK(BM_ReadLongPersonReply)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
