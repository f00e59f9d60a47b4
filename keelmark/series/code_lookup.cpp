/*
 * Answers yes/no and value questions about a scoring code by looking its record up afresh on each
 * call. Every question goes through FindCurrentSystemCode, which depends on SCRQ.rec holding the
 * wanted scoring system at that moment. The flag questions then read one yes/no field, while the
 * method questions compare METHOD with a fixed text and, on a match, hand out VALUE or RACES
 * through reference parameters.
 */
#include "keelmark/series/code_lookup.h"

#include "keelmark/series/scrq.h"
#include "keelmark/services/text.h"

namespace km::series {

namespace sv = km::services;

namespace {

// The member pointer picks which flag to read. A missing code and a flag that is not yes both give
// 0; only CodeExists tells them apart.
int Flag(std::string_view code, platform::tables::Text<10> ScrCodeRecord::*field)
{
    const ScrCodeRecord* r = FindCurrentSystemCode(code);
    return (r != nullptr && sv::IsYes(r->*field)) ? 1 : 0;
}

bool MethodIs(const ScrCodeRecord* r, std::string_view method)
{
    return r != nullptr && sv::SameText(r->METHOD, method);
}

// On a 0 return n keeps the caller's old value, so test the result before using it.
int AverageMethod(std::string_view code, std::string_view method, double& n)
{
    const ScrCodeRecord* r = FindCurrentSystemCode(code);
    // MethodIs also rejects a null r, which the dereference below relies on.
    if (!MethodIs(r, method)) {
        return 0;
    }
    n = sv::TextToReal(r->VALUE);
    return 1;
}

std::string Cut(std::string_view text, std::size_t size)
{
    // substr limits the count to the text's length, so a shorter text passes whole.
    return sv::Clip(text.substr(0, size));
}

} // namespace

const ScrCodeRecord* FindCurrentSystemCode(std::string_view code)
{
    ScrCodeRecord probe{};
    probe.HANDLE = SCRQ.rec.HANDLE;
    probe.KEYCODE = CodeKey(code);
    const long n = SCRCODEQ.find(ScrCodeKey(), probe);
    // Positions start at 1, so 0 can mean not found.
    return n == 0 ? nullptr : &SCRCODEQ.at(n);
}

int CodeExists(std::string_view code)
{
    return FindCurrentSystemCode(code) != nullptr ? 1 : 0;
}

int CodeHasPenaltyFlag(std::string_view code)
{
    return Flag(code, &ScrCodeRecord::PENALTY);
}

int CodeIsDiscardable(std::string_view code)
{
    return Flag(code, &ScrCodeRecord::DISCARDABLE);
}

int CodeCameToStartArea(std::string_view code)
{
    return Flag(code, &ScrCodeRecord::CAMETOSTARTAREA);
}

int CodeCountsAsStarted(std::string_view code)
{
    return Flag(code, &ScrCodeRecord::STARTED);
}

int CodeCountsAsFinished(std::string_view code)
{
    return Flag(code, &ScrCodeRecord::FINISHED);
}

std::string GetCodeOptions(std::string_view code)
{
    const ScrCodeRecord* r = FindCurrentSystemCode(code);
    return r == nullptr ? std::string() : r->OPTIONS.str();
}

int IsSetPointsByHand(std::string_view code)
{
    return MethodIs(FindCurrentSystemCode(code), "Set points by hand") ? 1 : 0;
}

int IsAverageCode(std::string_view code)
{
    const ScrCodeRecord* r = FindCurrentSystemCode(code);
    // A substring test, so "Average (spec)" counts here too.
    return (r != nullptr && sv::Lower(r->METHOD).find("average") != std::string::npos) ? 1 : 0;
}

int IsAverageAll(std::string_view code, double& n)
{
    return AverageMethod(code, "Average (all)", n);
}

int IsAverageExceptDnc(std::string_view code, double& n)
{
    return AverageMethod(code, "Average (all except dnc)", n);
}

int IsAverageBefore(std::string_view code, double& n)
{
    return AverageMethod(code, "Average (before)", n);
}

int IsAverageExceptDiscards(std::string_view code, double& n)
{
    return AverageMethod(code, "Average (all except discards)", n);
}

int GetAverageSpecCode(std::string_view code, double& n, std::string& races, std::size_t racesSize)
{
    const ScrCodeRecord* r = FindCurrentSystemCode(code);
    if (!MethodIs(r, "Average (spec)")) {
        // Leaves both n and races as they were.
        return 0;
    }
    n = sv::TextToReal(r->VALUE);
    races = Cut(r->RACES.str(), racesSize);
    return 1;
}

int GetFixedPenalty(std::string_view code, std::string& value, std::size_t valueSize)
{
    const ScrCodeRecord* r = FindCurrentSystemCode(code);
    if (!MethodIs(r, "Fixed penalty")) {
        // Unlike the average questions, a mismatch still overwrites the output.
        value = "0";
        return 0;
    }
    value = Cut(r->VALUE.str(), valueSize);
    return 1;
}

} // namespace km::series
