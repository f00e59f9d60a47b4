// The feed's person replies read person by person: the names shown as the race officer expects
// them, the date of birth from its Other element, the end of the reply in each of its forms.
#include "fedlink/person_reply.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fedlink/person_names.h"
#include "platform/files/run_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace fedlink {
namespace {

TEST(PersonNames, CapitalsBecomeCapitalisedWordsWithTheParticlesInLowerCase)
{
    struct Case {
        const char* given;
        const char* family;
        const char* shownGiven;
        const char* shownFamily;
    };
    const Case cases[] = {
        {"ANNA MARIA", "SMITH", "Anna-Maria", "Smith"},
        {"JAN", "VAN DER BERG", "Jan", "van Der Berg"},
        {"KARL", "VON STEIN VAN DAM", "Karl", "von Stein van Dam"},
        {"JEAN-PAUL", "O'BRIEN-SMITH", "Jean-Paul", "O'Brien-Smith"},
        {"\xC9LODIE", "M\xDCLLER", "\xC9lodie", "M\xFCller"}, // accented letters stay letters
        {"", "DIJKVAN", "", "Dijkvan"},                       // "Van" only as a word of its own
        {"ann", "mcDONALD", "Ann", "Mcdonald"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FederationGivenName(c.given), c.shownGiven) << c.given;
        EXPECT_EQ(FederationFamilyName(c.family), c.shownFamily) << c.family;
    }
}

struct ReadPerson {
    std::string id, given, family, noc, gender, dob;
    friend bool operator==(const ReadPerson&, const ReadPerson&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReadPerson& p)
{
    return out << p.id << "|" << p.given << "|" << p.family << "|" << p.noc << "|" << p.gender << "|" << p.dob;
}

class PersonReplyTest : public ::testing::Test {
protected:
    PersonReplyTest()
    {
        state_.tempFolder = temp_.path();
        state_.status = [this](const std::string& text) { statuses_.push_back(text); };
    }

    // Reads the reply to its end as the callers do: the person texts cleared before each call, a
    // blank id taken as no person.
    std::vector<ReadPerson> ReadAll(const std::string& xml)
    {
        (void)platform::files::RemoveMadeFile(PersonReplyFile(state_));
        EXPECT_FALSE(platform::files::WriteNewFile(PersonReplyFile(state_), xml).failed());
        std::string error;
        EXPECT_TRUE(OpenPersonReply(state_, PersonReplyFile(state_), error)) << error;
        std::vector<ReadPerson> persons;
        PersonSearch& p = state_.search;
        for (int calls = 0; !p.replyEnded && calls < 100; ++calls) {
            ClearPersonTexts(p);
            EXTRPERS(state_);
            if (!p.ISAFID.empty()) {
                persons.push_back({p.ISAFID, p.FIRSTNAM, p.LASTNAME, p.NOC, p.GENDER, p.DOB});
            }
        }
        EXPECT_TRUE(p.replyEnded);
        EXPECT_EQ(state_.personReply, nullptr) << "a reply read to its end is dropped";
        return persons;
    }

    km::test::TempDir temp_;
    FedlinkState state_;
    std::vector<std::string> statuses_;
};

TEST_F(PersonReplyTest, EachPersonIsReadWithItsDateOfBirthAndOtherElementsAreSkipped)
{
    const auto persons = ReadAll(R"(<?xml version="1.0" encoding="UTF-8"?>
<SailingXRR Version="1.0">
  <Division IFDivisionID="D1" Title="ignored"/>
  <Person IFPersonID="GBRAS1" FamilyName="VAN DIJK" GivenName="ANNA MARIA" NOC="NED" Gender="F" Extra="x">
    <Other Type="Club" Value="RYC"/>
    <Other Type="DOB" Value="1990-04-01"/>
    <Division IFDivisionID="D2"/>
  </Person>
  <Person IFPersonID="GBRBJ2" FamilyName="JONES" GivenName="BOB" NOC="GBR" Gender="M"/>
  <Person IFPersonID="FRAJR3" FamilyName="RENARD" GivenName="JULES" NOC="FRA" Gender="M"><Other Kind="DOB"/></Person>
</SailingXRR>
)");
    EXPECT_EQ(persons, (std::vector<ReadPerson>{{"GBRAS1", "Anna-Maria", "van Dijk", "NED", "F", "1990-04-01"},
                                                {"GBRBJ2", "Bob", "Jones", "GBR", "M", ""},
                                                {"FRAJR3", "Jules", "Renard", "FRA", "M", ""}}));
    EXPECT_EQ(statuses_, (std::vector<std::string>{"All Competitors processed"}));
}

TEST_F(PersonReplyTest, AnEmptyRootMeansNobodyMatched)
{
    EXPECT_TRUE(ReadAll("<?xml version=\"1.0\"?>\n<SailingXRR/>\n").empty());
    EXPECT_EQ(statuses_, (std::vector<std::string>{"No Persons Found "}));
}

// A reply that cannot be read is told as such, never taken for the end of a reply: the reading
// ends, the callers learn that nothing of it counts, and the reply goes, so that the window that
// lists the last reply does not tell it again.
TEST_F(PersonReplyTest, AReplyThatCannotBeReadIsToldAndMarkedAndGoes)
{
    const std::string ann = "<Person IFPersonID=\"GBRAS1\" FamilyName=\"SMITH\"/>";
    std::string crowded = "<Person IFPersonID=\"GBRBJ2\"";
    for (std::size_t i = 0; i <= platform::xml::kMostAttributes; ++i) {
        crowded += " A" + std::to_string(i) + "=\"x\"";
    }
    crowded += "/>";
    const struct {
        const char* what;
        std::string reply;
    } cases[] = {
        {"not XML", "<html><body>Service unavailable"},
        {"empty", ""},
        {"cut short after a person", "<SailingXRR>" + ann + "<Person IFPer"},
        {"a document type declaration",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE SailingXRR [<!ENTITY e \"x\">]>\n<SailingXRR>" + ann + "</SailingXRR>"},
        {"an element of too many attributes", "<SailingXRR>" + ann + crowded + "</SailingXRR>"},
    };
    for (const auto& c : cases) {
        statuses_.clear();
        platform::ui::Script s;
        s.message("The reply from ISAF could not be read");
        (void)ReadAll(c.reply);
        EXPECT_TRUE(s.finished()) << c.what;
        EXPECT_TRUE(state_.search.replyUnreadable) << c.what;
        EXPECT_EQ(statuses_, (std::vector<std::string>{"The reply from ISAF could not be read"})) << c.what;
        EXPECT_FALSE(platform::files::MadeFileExists(PersonReplyFile(state_))) << c.what;
    }
    // The next reply that can be read counts again.
    EXPECT_EQ(ReadAll("<SailingXRR>" + ann + "</SailingXRR>").size(), 1u);
    EXPECT_FALSE(state_.search.replyUnreadable);
}

TEST_F(PersonReplyTest, AMissingReplyCannotBeOpenedAndCountsAsEnded)
{
    std::string error;
    EXPECT_FALSE(OpenPersonReply(state_, temp_.file("none.xml"), error));
    EXPECT_NE(error.find(temp_.file("none.xml")), std::string::npos) << error;
    EXPECT_TRUE(state_.search.replyEnded);
    EXTRPERS(state_); // nothing open: nothing read, nothing told
    EXPECT_TRUE(state_.search.ISAFID.empty());
    EXPECT_TRUE(statuses_.empty());
}

} // namespace
} // namespace fedlink
