#include "keelmark/series/result_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/cell_format.h"
#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::SeriesTest;

class ResultColumnsTest : public SeriesTest {
protected:
    // One result a row, in RESQ order: its kind, code, points, position and discard mark.
    struct Row {
        std::int32_t kind;
        const char* code;
        const char* points;
        const char* position;
        std::int32_t discard;
    };
    void addResults(const std::vector<Row>& rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            RESQ.clearRecord();
            RESQ.rec.COMHANDLE = 1;
            RESQ.rec.RACHANDLE = static_cast<std::int32_t>(i) + 1;
            RESQ.rec.RESTYPE = rows[i].kind;
            RESQ.rec.CODE = rows[i].code;
            RESQ.rec.POINTS = rows[i].points;
            RESQ.rec.POSITION = rows[i].position;
            RESQ.rec.DISCARD = rows[i].discard;
            RESQ.add(ResByHandles);
        }
    }
    // A walk over every result, as the scoring takes them.
    void walk()
    {
        columns.clear();
        for (long p = 1; p <= RESQ.records(); ++p) {
            columns.add(RESQ.at(p), false);
        }
        columns.finish();
    }
    // What the columns show of each result must be what its record holds.
    void expectShownAsRecorded(const char* when)
    {
        ASSERT_TRUE(columns.factsCurrent()) << when;
        for (long p = 1; p <= RESQ.records(); ++p) {
            ResultColumns::Digits digits;
            const ResultColumns::Shown shown = columns.shown(p, digits);
            const ResultColumns::Shown recorded = ScoresOfResult(RESQ.at(p));
            ASSERT_TRUE(shown.known) << when << ", result " << p;
            EXPECT_EQ(shown.kind, recorded.kind) << when << ", result " << p;
            EXPECT_EQ(shown.code, recorded.code) << when << ", result " << p;
            EXPECT_EQ(shown.points, recorded.points) << when << ", result " << p;
            EXPECT_EQ(shown.position, recorded.position) << when << ", result " << p;
            EXPECT_EQ(shown.discard, recorded.discard) << when << ", result " << p;
        }
    }
    ResultColumns columns;
};

TEST_F(ResultColumnsTest, WrittenResultsShowTheirRecordsExactTextsWholeNumbersAsDigits)
{
    addResults({{kResPlace, "", "", "", 0},
                {kResPlace, "", "", "", 0},
                {kResCode, "DNF", "", "", 0},
                {kResPlace, "", "", "", 0},
                {kResNone, "", "", "", 0}});
    walk();
    // Stale until written: shown from the records meanwhile.
    ResultColumns::Digits digits;
    EXPECT_FALSE(columns.shown(1, digits).known);

    const auto writeAll = [this] {
        struct Case {
            double value;
            const char* text; // empty: a whole number written as its digits
            std::int32_t position;
            bool discard;
        } cases[] = {{12, "", 3, false}, {3.5, "3.50", 1, true}, {13, "13.0", 12, false}, {-4, "", 2, false}};
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            ResultColumns::Written w;
            w.points = true;
            w.pointsValue = cases[i].value;
            w.pointsText = cases[i].text;
            w.position = true;
            w.positionValue = cases[i].position;
            w.discard = cases[i].discard;
            columns.write(static_cast<long>(i) + 1, w);
        }
        columns.resolveStale(); // the fifth: cleared
    };
    writeAll();
    expectShownAsRecorded("written");
    EXPECT_EQ(RESQ.at(2).POINTS, std::string_view("3.50"));
    EXPECT_EQ(RESQ.at(3).POINTS, std::string_view("13.0"));
    EXPECT_EQ(RESQ.at(4).POINTS, std::string_view("-4"));

    // The next walk takes those texts from the records, and the same run writes none of them again.
    walk();
    const auto generation = RESQ.generation();
    writeAll();
    EXPECT_EQ(RESQ.generation(), generation);
    expectShownAsRecorded("taken from the records");
}

TEST_F(ResultColumnsTest, AWriteBackWritesOnlyTheFieldsThatDifferFromTheRecord)
{
    // Each result holds points "5", position "3" and no discard mark when the walk takes it.
    struct Case {
        const char* what;
        double value;
        const char* text; // empty: a whole number written as its digits
        bool position;    // a position given (3 or 4 below)
        std::int32_t positionValue;
        bool discard;
        bool written; // any field of the record written
        const char* points;
        const char* positionText;
        std::int32_t discardMark;
    } cases[] = {
        {"the same points, position and mark", 5, "", true, 3, false, false, "5", "3", 0},
        {"newly discarded", 5, "", true, 3, true, true, "5", "3", 1},
        {"another position", 5, "", true, 4, false, true, "5", "4", 0},
        {"other whole points", 6, "", true, 3, false, true, "6", "3", 0},
        {"the same number as a text", 5, "5.0", true, 3, false, true, "5.0", "3", 0},
        {"no position given: cleared", 5, "", false, 0, false, true, "5", "", 0},
        {"a negative zero", -0.0, "", true, 3, false, true, "0", "3", 0},
    };
    for (const auto& c : cases) {
        RESQ.clear();
        addResults({{kResPlace, "", "5", "3", 0}});
        walk();
        ResultColumns::Written w;
        w.points = true;
        w.pointsValue = c.value;
        w.pointsText = c.text;
        w.position = c.position;
        w.positionValue = c.positionValue;
        w.discard = c.discard;
        const auto generation = RESQ.generation();
        columns.write(1, w);
        columns.resolveStale();
        EXPECT_EQ(RESQ.generation() != generation, c.written) << c.what;
        EXPECT_EQ(RESQ.at(1).POINTS, std::string_view(c.points)) << c.what;
        EXPECT_EQ(RESQ.at(1).POSITION, std::string_view(c.positionText)) << c.what;
        EXPECT_EQ(RESQ.at(1).DISCARD, c.discardMark) << c.what;
        expectShownAsRecorded(c.what);
    }
}

TEST_F(ResultColumnsTest, PointsTheRunRestoredItselfAreLeftToTheRecord)
{
    addResults({{kResPlace, "", "7.5", "3", 0}, {kResPlace, "", "2", "4", 0}});
    walk();
    columns.pointsWrittenElsewhere(1);
    columns.resolveStale();
    ResultColumns::Digits digits;
    EXPECT_FALSE(columns.shown(1, digits).known);
    const ResultColumns::Shown second = columns.shown(2, digits);
    ASSERT_TRUE(second.known);
    EXPECT_EQ(second.points, "");
    EXPECT_EQ(RESQ.at(2).POINTS, std::string_view(""));
}

TEST_F(ResultColumnsTest, ReadersFindTheColumnsOfTheLastWalkWhileTheyLast)
{
    addResults({{kResPlace, "", "", "1", 0}});
    {
        ResultColumns other;
        other.finish();
        EXPECT_EQ(ColumnsOfResults(), &other);
        walk();
        EXPECT_EQ(ColumnsOfResults(), &columns);
        other.finish();
    }
    EXPECT_EQ(ColumnsOfResults(), nullptr);
    walk();
    columns.resolveStale();
    EXPECT_TRUE(columns.factsCurrent());
    // A result rewritten outside the columns: they no longer stand.
    RESQ.change(1, [](ResRecord& res) { res.POSITION = "2"; });
    EXPECT_FALSE(columns.factsCurrent());
}

// A scoring's steps may rewrite results between the walk and the write-back (an automatic DNC gives
// a result a kind and a code): the facts no longer stand, but once the write-back has written every
// result after the last such change, the columns show the records again, kind and code included.
TEST_F(ResultColumnsTest, ResultsRewrittenBeforeTheWriteBackShowOnceEveryResultIsWritten)
{
    addResults({{kResNone, "", "", "", 0}, {kResPlace, "", "", "", 0}, {kResPlace, "", "", "", 0}});
    walk();
    RESQ.change(1, [](ResRecord& res) {
        res.RESTYPE = kResCode;
        res.CODE = "DNC";
    });
    EXPECT_FALSE(columns.shownCurrent());
    ResultColumns::Written w;
    w.points = true;
    w.pointsValue = 4;
    w.position = true;
    w.positionValue = 3;
    columns.write(1, w);
    w.pointsValue = 1;
    w.positionValue = 1;
    columns.write(2, w);
    EXPECT_FALSE(columns.shownCurrent()); // the third is still to be written
    RESQ.change(2, [](ResRecord& res) { res.RATING2 = "1.0"; });
    columns.resolveStale(); // writes the third, but the second was written before the last change
    EXPECT_FALSE(columns.shownCurrent());
    EXPECT_FALSE(columns.factsCurrent());

    // The next scoring: the same change before the write-back, then every result written after it.
    walk();
    RESQ.change(3, [](ResRecord& res) {
        res.RESTYPE = kResCode;
        res.CODE = "DNF";
    });
    for (long p = 1; p <= 3; ++p) {
        w.pointsValue = static_cast<double>(p);
        w.positionValue = static_cast<std::int32_t>(p);
        columns.write(p, w);
    }
    EXPECT_FALSE(columns.factsCurrent());
    ASSERT_TRUE(columns.shownCurrent());
    ResultColumns::Digits digits;
    EXPECT_EQ(columns.shown(3, digits).kind, kResCode);
    EXPECT_EQ(columns.shown(3, digits).code, "DNF");
    for (long p = 1; p <= 3; ++p) {
        const ResultColumns::Shown shown = columns.shown(p, digits);
        const ResultColumns::Shown recorded = ScoresOfResult(RESQ.at(p));
        ASSERT_TRUE(shown.known);
        EXPECT_EQ(shown.kind, recorded.kind);
        EXPECT_EQ(shown.code, recorded.code);
        EXPECT_EQ(shown.points, recorded.points);
        EXPECT_EQ(shown.position, recorded.position);
    }
    RESQ.change(2, [](ResRecord& res) { res.RATING2 = "1.0"; });
    EXPECT_FALSE(columns.shownCurrent());
}

} // namespace
} // namespace km::series
