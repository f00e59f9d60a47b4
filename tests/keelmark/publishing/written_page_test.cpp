// A page line as the publish runner writes it: UTF-8, declared so, and never without a title.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/publishing/written_page.h"
#include "keelmark/series/open_series.h"

namespace {

namespace kp = km::publishing;

struct LineCase {
    const char* line;    // Windows-1252
    const char* written; // UTF-8
};

TEST(WrittenPageLine, IsUtf8DeclaredSoAndTitled)
{
    const LineCase cases[] = {
        {"<td>Jos\xe9 \xd1\xfa\xf1"
         "ez \x80 5</td>",
         "<td>Jos\xc3\xa9 \xc3\x91\xc3\xba\xc3\xb1"
         "ez \xe2\x82\xac 5</td>"},
        {"<meta charset=\"windows-1252\">", "<meta charset=\"utf-8\">"},
        {"<META CharSet='ISO-8859-1' />", "<META CharSet='utf-8' />"},
        {"<meta charset=windows-1252>", "<meta charset=utf-8>"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"},
        {"<meta name=\"viewport\" content=\"width=device-width\"><meta charset=\"x\">",
         "<meta name=\"viewport\" content=\"width=device-width\"><meta charset=\"utf-8\">"},
        // Text that only talks about a charset is left alone.
        {"<td>charset=windows-1252</td>", "<td>charset=windows-1252</td>"},
        {"<title></title>", "<title>Spring &amp; Autumn</title>"},
        {"<TITLE>  </TITLE>", "<TITLE>Spring &amp; Autumn</TITLE>"},
        {"<title>Caf\xe9 Cup</title>", "<title>Caf\xc3\xa9 Cup</title>"},
        // An XML document names its encoding in its declaration.
        {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {"<?xml version='1.0' encoding='windows-1252' ?>", "<?xml version='1.0' encoding='utf-8' ?>"},
        {"<td>encoding=\"latin1\"</td>", "<td>encoding=\"latin1\"</td>"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(kp::WrittenPageLine(c.line, "Spring &amp; Autumn"), c.written) << c.line;
    }
}

// The runner writes each line straight after the last one: the same bytes as WrittenPageLine, then a
// line feed, whether the line holds a tag to change or only text to convert.
TEST(AppendWrittenPageLine, AppendsTheWrittenLineAndALineFeed)
{
    const LineCase cases[] = {
        {"", ""},
        {"<td>&nbsp;</td>", "<td>&nbsp;</td>"},
        {"\x80\xe9<td class=\"\xc9t\xe9\">Z\xfcrich &amp; M\xe4lar\xf6</td>\xff",
         "\xe2\x82\xac\xc3\xa9<td class=\"\xc3\x89t\xc3\xa9\">Z\xc3\xbcrich &amp; M\xc3\xa4lar\xc3\xb6</td>\xc3\xbf"},
        {"<td>a < b</td><Meta charset=\"windows-1252\">", "<td>a < b</td><Meta charset=\"utf-8\">"},
        {"<p>x</p><TiTlE> </TiTlE>", "<p>x</p><TiTlE>Spring &amp; Autumn</TiTlE>"},
        {"<?XML version=\"1.0\" encoding=\"iso-8859-1\"?>", "<?XML version=\"1.0\" encoding=\"utf-8\"?>"},
        {"<td>meta title ?xml</td><", "<td>meta title ?xml</td><"},
    };
    for (const LineCase& c : cases) {
        std::string out = "before\n";
        kp::AppendWrittenPageLine(out, c.line, "Spring &amp; Autumn");
        EXPECT_EQ(out, std::string("before\n") + c.written + "\n") << c.line;
        EXPECT_EQ(out, "before\n" + kp::WrittenPageLine(c.line, "Spring &amp; Autumn") + "\n") << c.line;
    }
}

TEST(FallbackPageTitle, PageTitleElseSeriesFileElseResults)
{
    struct Case {
        const char* publishTitle;
        const char* seriesFile;
        const char* title;
    };
    const Case cases[] = {
        {"Final <Results>", "/races/spring.blw", "Final &lt;Results&gt;"},
        {"", "/races/Spring & Autumn.blw", "Spring &amp; Autumn"},
        {"  ", "", "Results"},
    };
    for (const Case& c : cases) {
        km::series::CurrentSeriesFile = c.seriesFile;
        EXPECT_EQ(kp::FallbackPageTitle(c.publishTitle), c.title) << c.seriesFile;
    }
}

} // namespace
