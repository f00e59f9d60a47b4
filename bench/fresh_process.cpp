/*
 * Starts the probe program through the shell, collects its standard output and turns the
 * "name=value" lines into a map. The median helper repeats this with a new process per run and
 * picks out one report.
 */
#include "bench/fresh_process.h"

#include <cstdio>
#include <sstream>

#include "bench/floors.h"

namespace km::bench {

namespace {

// Quotes an argument for the shell.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote
        // and reopens them: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

std::map<std::string, double> RunProbe(const std::vector<std::string>& arguments)
{
    std::string command = Quoted(KM_BENCH_PROBE);
    for (const auto& argument : arguments) {
        command += " " + Quoted(argument);
    }
    std::map<std::string, double> reports;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return reports;
    }
    std::string output;
    char buffer[256];
    // Long lines arrive in pieces of up to 255 characters; gathering everything first keeps them
    // whole for the split below.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // A nonzero exit discards even reports already printed, so callers never see a partial set.
    if (::pclose(pipe) != 0) {
        return {};
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            reports[line.substr(0, equals)] = std::stod(line.substr(equals + 1));
        }
    }
    return reports;
}

double MedianOfProbes(const std::vector<std::string>& arguments, const std::string& report, int runs)
{
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) {
        const auto reports = RunProbe(arguments);
        const auto found = reports.find(report);
        // Failed runs add no value, so the median covers only the runs that reported.
        if (found != reports.end()) {
            values.push_back(found->second);
        }
    }
    return Median(values);
}

} // namespace km::bench
