#pragma once

// The open series' persons as Fedlink holds them: each competitor's helm (or skipper) and its crew
// member where it has one, addressed from 1 to COUNT() as the series exchange added them (an
// element's position is also its PersonID in the results document).

#include <cstdint>
#include <string>
#include <vector>

namespace fedlink {

struct CompRecord {
    std::string NAME;     // as the main program holds it, first name first
    std::string FIRSTNAM; // given name as the federation gives it
    std::string LASTNAME; // family name as the federation gives it
    std::string ISAFID;   // federation id
    std::string NOC;
    std::string SAILNO;
    std::string DOB;
    std::string GENDERS;   // gender as the main program holds it (one upper-case letter)
    std::string GENDERI;   // gender as the federation gives it
    std::int32_t KMID = 0; // the main program's competitor handle (0: not from the main program)
    std::int32_t ROW = 0;
    std::int32_t CREW = 0; // 1: a crew member, 0: the helm
    // Colour state 0 to 4; it lives in the main program's notes of the helm or crew, as the number
    // at their start, so that it outlasts the run.
    std::int32_t COLOUR = 0;
    std::string NOTES; // the user's own text in those notes, after the colour state
    // The id was given to an earlier person as well (an id longer than 5 characters): shown as
    // such, while the id itself stays the person's own.
    bool DUPLICATE = false;
    // The person came as the competitor's skipper, whose fields are the ones it goes back to.
    bool SKIPPER = false;
};

class cComp {
public:
    std::int32_t COUNT() const { return static_cast<std::int32_t>(rows_.size()); }
    CompRecord& at(std::int32_t i) { return rows_.at(static_cast<std::size_t>(i - 1)); }
    const CompRecord& at(std::int32_t i) const { return rows_.at(static_cast<std::size_t>(i - 1)); }

    // The given name: the first word of NAME, blank for a name of one word.
    std::string KMFNAME(std::int32_t i) const;
    // The family name: NAME from its first blank on, trimmed; a name of one word is the family name.
    std::string KMLNAME(std::int32_t i) const;

    // Appends an empty element and returns its position, the new count.
    std::int32_t ADDCOMP();
    // The lowest position whose ISAFID equals the id exactly; 0 when none or the id is blank.
    std::int32_t FINDISAF(const std::string& id) const;
    // The position whose ROW equals the row; -1 when none.
    std::int32_t FINDROW(std::int32_t row) const;

    void clear() { rows_.clear(); }

private:
    std::vector<CompRecord> rows_;
};

} // namespace fedlink
