/*
 * Merges a fixed table of three-letter nation codes into a list owned by the caller, passing each
 * code through the list's own record buffer.
 */
#include "keelmark/editing/national_codes.h"

#include <array>
#include <string_view>

#include "keelmark/series/comp_lists.h"
#include "keelmark/services/text.h"

namespace km::editing {
namespace {

// In the order in which they are merged.
constexpr std::array<std::string_view, 147> kNationCodes = {
    "ALG", "ASA", "AND", "ANG", "ANT", "ARG", "ARM", "ARU", "AUS", "AUT", "AZE", "BAH", "BRN", "BAR", "BLR",
    "BIZ", "BEL", "BER", "BOT", "BRA", "IVB", "BUL", "CAN", "CAY", "CHI", "CHN", "TPE", "COL", "COK", "CRO",
    "CUB", "CYP", "CZE", "DEN", "DJI", "DOM", "ECU", "EGY", "ESA", "EST", "FIJ", "FIN", "FRA", "MKD", "GEO",
    "GER", "GRN", "GRE", "GBR", "GUM", "GUA", "NED", "HKG", "HUN", "ISL", "IND", "INA", "IRN", "IRL", "ISR",
    "ITA", "JAM", "JPN", "KAZ", "KEN", "KOR", "KOS", "KGZ", "PRK", "KUW", "LAT", "LIB", "LBA", "LIE", "LTU",
    "LUX", "MAC", "MAD", "MAS", "MLT", "MRI", "MEX", "FSM", "MDA", "MON", "MAR", "MNE", "MOZ", "MYA", "NAM",
    "AHO", "NZL", "NIG", "NOR", "OMA", "PAK", "PLE", "PAN", "PNG", "PAR", "PER", "PHI", "POL", "POR", "PUR",
    "QAT", "ROU", "RUS", "SAM", "SMR", "KSA", "SEN", "SRB", "SEY", "SIN", "SVK", "SLO", "RSA", "ESP", "SRI",
    "SKN", "LCA", "SUD", "SWE", "SUI", "TAH", "TAN", "THA", "TTO", "TUN", "TUR", "TKS", "UGA", "UKR", "UAE",
    "USA", "URU", "ISV", "VAN", "VEN", "VIE", "ZIM", "WAL", "SCO", "ENG", "NRI", "BRU"};

} // namespace

// Works through list.rec, so whatever the caller had in STR there is overwritten. Rows already in
// the list are not cleared first, and the codes are offered in table order.
void FillNationCodes(km::services::UQ& list)
{
    for (const std::string_view code : kNationCodes) {
        list.rec.STR = std::string(code);
        AddNationCode(list);
    }
}

// The caller puts the code in list.rec.STR beforehand; it is clipped and handed to
// AddDistinctValue. The result is 0 in every case, so it does not tell whether a row was added.
int AddNationCode(km::services::UQ& list)
{
    km::series::AddDistinctValue(list, km::services::Clip(list.rec.STR));
    return 0;
}

} // namespace km::editing
