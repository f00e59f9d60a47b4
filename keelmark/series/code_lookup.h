#pragma once

// Questions about one result code of the current scoring system: whether the system has it, its
// flags, its points method and the method's value. A code is found by the current system's HANDLE
// and the code lower-cased and cut to 10 characters. For a code the system lacks, every question
// answers 0 (or a blank text), GetFixedPenalty "0".

#include <string>
#include <string_view>

namespace km::series {

struct ScrCodeRecord;

// The current system's entry of a code, read in place (the code table's current record is not
// touched); nullptr when the system lacks the code. Valid until SCRCODEQ changes.
const ScrCodeRecord* FindCurrentSystemCode(std::string_view code);

int CodeExists(std::string_view code);
int CodeHasPenaltyFlag(std::string_view code);
int CodeIsDiscardable(std::string_view code);
int CodeCameToStartArea(std::string_view code);
int CodeCountsAsStarted(std::string_view code);
int CodeCountsAsFinished(std::string_view code);
std::string GetCodeOptions(std::string_view code);

// The points method of the code.
int IsSetPointsByHand(std::string_view code);
// 1 when the method holds "average" (any case).
int IsAverageCode(std::string_view code);
// Each gives the method's N (the code's VALUE as a number) when the method is the one asked about.
int IsAverageAll(std::string_view code, double& n);
int IsAverageExceptDnc(std::string_view code, double& n);
int IsAverageBefore(std::string_view code, double& n);
int IsAverageExceptDiscards(std::string_view code, double& n);
// "Average (spec)": gives N and the code's race list, cut to `racesSize` characters.
int GetAverageSpecCode(std::string_view code, double& n, std::string& races, std::size_t racesSize = 20);
// "Fixed penalty": gives the code's VALUE text, cut to `valueSize` characters; otherwise 0 and "0".
int GetFixedPenalty(std::string_view code, std::string& value, std::size_t valueSize = 10);

} // namespace km::series
