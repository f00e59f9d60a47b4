// The person look-up of Edit competitor against a local stand-in for the federation's feed
// (tests/fixtures/net/person_feed.py): a person's answer, answers that give nothing, and a feed that
// never answers.
#include "keelmark/editing/person_lookup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/keelmark/editing/competitor_window_support.h"
#include "tests/support/fixtures.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

constexpr const char* kWindow = "WinEditCompetitor";

// The stand-in feed, started once for the suite (the interpreter starts slowly on a busy machine).
class FeedServer {
public:
    FeedServer()
    {
        // exec puts Python in the shell's place, so pclose waits for the feed itself. With -u the
        // output is not buffered; otherwise the port and process number could sit in the pipe's
        // buffer while the constructor waits for them.
        const std::string command = "exec /usr/bin/python3 -u '" + km::test::FixturePath("net/person_feed.py") + "'";
        pipe_ = popen(command.c_str(), "r");
        // port_ stays 0 when the feed cannot start or its first output is not two numbers. SetUp
        // checks for that.
        if (pipe_ == nullptr) {
            return;
        }
        long port = 0;
        long pid = 0;
        // Blocks until the feed has printed both numbers or ended, so the port is known once the
        // constructor returns.
        if (std::fscanf(pipe_, "%ld %ld", &port, &pid) == 2) {
            port_ = static_cast<int>(port);
            pid_ = static_cast<pid_t>(pid);
        }
    }
    ~FeedServer()
    {
        // The signal has to come before pclose, which waits for the process to end. The test for a
        // positive number matters, because kill with 0 would signal the whole process group of the
        // tests.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
        }
        if (pipe_ != nullptr) {
            pclose(pipe_);
        }
    }
    // A copy would stop the process and close the pipe a second time.
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    int port() const { return port_; }

private:
    FILE* pipe_ = nullptr;
    int port_ = 0;
    pid_t pid_ = 0;
};

// The feed is shared by the suite, while the address and timeout are set anew for each test and
// reset afterwards, as they live outside the fixture and would carry over to later tests.
class PersonLookup : public CompetitorWindowTest {
protected:
    static void SetUpTestSuite() { server_ = new FeedServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        CompetitorWindowTest::SetUp();
        // A fatal failure here keeps the test body from running, so a feed that did not start is
        // reported as such and not as a failed look-up.
        ASSERT_GT(server_->port(), 0) << "the stand-in feed did not start";
        SetPersonFeedAddress("http://127.0.0.1:" + std::to_string(server_->port()) + "/");
        SetPersonLookupTimeout(2000);
    }
    void TearDown() override
    {
        SetPersonFeedAddress("");
        SetPersonLookupTimeout(0);
        CompetitorWindowTest::TearDown();
    }
    // Looks the number up from the Helm role of Sally.
    static Script& LookUp(Script& s, const std::string& id)
    {
        // The number has to be typed before GETISAF, which starts the look-up. Returning the
        // script lets each test chain its own expectations.
        return s.window(kWindow).pick("SHEET", 3).type("PERID", id).press("GETISAF");
    }

    static FeedServer* server_;
};

FeedServer* PersonLookup::server_ = nullptr;

// The answer fills the person's sheet and the HELM control at once, but it reaches the
// competitor's record only through OK.
TEST_F(PersonLookup, AnAnswerGivesTheSexAndTheNameWithOneBlankBetween)
{
    Script s;
    LookUp(s, "GBRAS1").expect("PERSEX", "Male").expect("PERNAME", "Ann Smith").expect("HELM", "Ann Smith");
    s.press("OK");
    EditCompetitor(kSally);
    // Makes Sally the current record again, so that the checks read what was stored.
    se::GetCompetitor(kSally);
    EXPECT_EQ(std::string(se::COMQ.rec.HELMNAME), "Ann Smith");
    EXPECT_EQ(std::string(se::COMQ.rec.HELMSEX), "Male");
    EXPECT_EQ(std::string(se::COMQ.rec.HELMID), "GBRAS1");
}

// The window holds one byte for each character: the accented letter is the single byte E1, not the
// two bytes of UTF-8, and the entities arrive as a plain apostrophe and ampersand.
TEST_F(PersonLookup, TheFeedsEntitiesAndUtf8ComeOutAsTheSeriesOwnCharacters)
{
    Script s;
    LookUp(s, "GBROB1").expect("PERSEX", "Male").expect("PERNAME", "Se\xE1n O'Brien & Co");
    s.press("CANCEL");
    EditCompetitor(kSally);
}

// "F" and "Sally Jones" are the values from before the look-up. No message is scripted, so these
// answers are passed over silently, unlike a feed that does not answer.
TEST_F(PersonLookup, AnAnswerThatIsMalformedForeignOrMissingChangesNothing)
{
    for (const char* id : {"GBRBAD1", "GBRNOID", "GBRNONE"}) {
        Script s;
        LookUp(s, id).expect("PERSEX", "F").expect("PERNAME", "Sally Jones").press("CANCEL");
        EditCompetitor(kSally);
    }
}

TEST_F(PersonLookup, AFeedThatDoesNotAnswerInTimeIsReported)
{
    // Replaces the 2000 from SetUp to keep the wait short; TearDown resets it. After the message
    // the window is still open with the old name.
    SetPersonLookupTimeout(300);
    Script s;
    LookUp(s, "GBRHANG");
    km::test::AnswerMyMessage(s, "Unable to connect to World Sailing (ISAF) website");
    s.window(kWindow).expect("PERNAME", "Sally Jones").press("CANCEL");
    EditCompetitor(kSally);
}

// When read is false ReadPersonReply gives no value at all, and the last three fields are not
// looked at.
struct ReplyCase {
    const char* answer;
    const char* id;
    bool read;
    const char* gender; // nullptr: not given
    const char* givenName;
    const char* familyName;
};

// There are two separate steps. The number has to occur somewhere in the answer, or nothing is
// returned; then the attributes are taken from the first Person. Plain text that holds X1 passes
// the first step and so returns a value with all three details empty.
TEST(PersonReply, ReadsTheThreeAttributesOfAnAnswerThatHoldsTheNumber)
{
    const std::vector<ReplyCase> cases{
        {R"(<SailingXRR><Person IFPersonID="X1" Gender="Female" GivenName="Jo" FamilyName="Doe"/></SailingXRR>)", "X1",
         true, "Female", "Jo", "Doe"},
        {R"(<Person IFPersonID="X1" Gender="Male" FamilyName="Doe"/>)", "X1", true, "Male", nullptr, "Doe"},
        {R"(<Person Gender="Female" GivenName="Jo" FamilyName="Doe"/>)", "X1", false, nullptr, nullptr, nullptr},
        {"", "X1", false, nullptr, nullptr, nullptr},
        // Entities and UTF-8 are read as XML reads them.
        {"<Person IFPersonID=\"X1\" GivenName=\"Se\xC3\xA1n\" FamilyName=\"O&apos;Brien &amp; &lt;Co&gt;\"/>", "X1",
         true, nullptr, "Se\xE1n", "O'Brien & <Co>"},
        // The first person counts.
        {R"(<R><Person IFPersonID="X1" GivenName="A"/><Person GivenName="B" FamilyName="" Gender=""/></R>)", "X1", true,
         nullptr, "A", nullptr},
        // Text that is not XML, or a reply cut inside the person, gives nothing.
        {R"(X1 Gender="Male" FamilyName="Doe")", "X1", true, nullptr, nullptr, nullptr},
        {R"(<Person IFPersonID="X1" Gender="Male" GivenNa)", "X1", true, nullptr, nullptr, nullptr},
    };
    for (const ReplyCase& c : cases) {
        const auto details = ReadPersonReply(c.answer, c.id);
        ASSERT_EQ(details.has_value(), c.read) << c.answer;
        // There is nothing more to compare, and reading details without a value would be
        // undefined.
        if (!details) {
            continue;
        }
        const auto check = [&c](const std::optional<std::string>& value, const char* expected) {
            if (expected == nullptr) {
                EXPECT_FALSE(value.has_value()) << c.answer;
            } else {
                // The "(none)" makes a missing detail fail with a readable text instead of reading
                // an empty optional.
                EXPECT_EQ(value.value_or("(none)"), expected) << c.answer;
            }
        };
        check(details->gender, c.gender);
        check(details->givenName, c.givenName);
        check(details->familyName, c.familyName);
    }
    // Only the first 1024 bytes of an answer are read.
    const std::string late = std::string(1030, ' ') + "X1";
    // The number starts at offset 1030, beyond the 1024 bytes read, so it is not found.
    EXPECT_FALSE(ReadPersonReply(late, "X1").has_value());
}

} // namespace
} // namespace km::editing::test
