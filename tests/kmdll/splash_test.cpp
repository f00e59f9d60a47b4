#include "kmdll/kmdll.h"
#include "kmdll/splash_font.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

namespace {

const QString kCaption = QStringLiteral("Keelmark Scoring Software");

// The splash window, when one is shown.
QWidget* ShownSplash()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == kCaption) {
            return w;
        }
    }
    return nullptr;
}

void RunQueuedWork()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class Splash : public ::testing::Test {
protected:
    void TearDown() override
    {
        ShowSplash(0);
        RunQueuedWork();
    }
};

TEST_F(Splash, CloseWithoutSplashDoesNothing)
{
    const auto before = QApplication::topLevelWidgets().size();
    EXPECT_EQ(ShowSplash(0), 0);
    EXPECT_EQ(ShowSplash(-5), 0);
    EXPECT_EQ(ShownSplash(), nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST_F(Splash, ShowsAtOnceOnTheGuiThreadThenCloses)
{
    EXPECT_EQ(ShowSplash(1), 0);
    QWidget* splash = ShownSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isWindow());
    EXPECT_EQ(splash->parentWidget(), nullptr);
    EXPECT_FALSE(splash->windowIcon().isNull());
    const auto* icon = splash->findChild<QLabel*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_TRUE(splash->geometry().contains(icon->geometry().translated(splash->pos())));

    EXPECT_EQ(ShowSplash(0), 0);
    EXPECT_EQ(ShownSplash(), nullptr);
}

TEST_F(Splash, ShowingTwiceKeepsOneSplash)
{
    ShowSplash(1);
    ShowSplash(2);
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += (w->isVisible() && w->windowTitle() == kCaption) ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
    ShowSplash(0);
    EXPECT_EQ(ShownSplash(), nullptr);
}

TEST_F(Splash, RequestFromAnotherThreadIsShownOnTheGuiThread)
{
    std::thread([] { EXPECT_EQ(ShowSplash(1), 0); }).join();
    RunQueuedWork();
    QWidget* splash = ShownSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->thread(), QApplication::instance()->thread());

    std::thread([] { ShowSplash(0); }).join();
    RunQueuedWork();
    EXPECT_EQ(ShownSplash(), nullptr);
}

TEST_F(Splash, CloseRequestedBeforeTheSplashAppearedStillEndsIt)
{
    std::thread([] {
        ShowSplash(1);
        ShowSplash(0);
    }).join();
    RunQueuedWork();
    EXPECT_EQ(ShownSplash(), nullptr);
}

TEST_F(Splash, CloseOnTheGuiThreadCancelsAShowStillQueued)
{
    std::thread([] { ShowSplash(1); }).join();
    ShowSplash(0);
    RunQueuedWork();
    EXPECT_EQ(ShownSplash(), nullptr);
}

struct FontCase {
    int pixelsPerInch;
    int height;
};

class SplashFontHeightCases : public ::testing::TestWithParam<FontCase> {};

TEST_P(SplashFontHeightCases, IsEightPointsRoundedTowardZero)
{
    EXPECT_EQ(kmdll::SplashFontHeight(GetParam().pixelsPerInch), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(SplashFontHeight, SplashFontHeightCases,
                         ::testing::Values(FontCase{96, -10}, FontCase{120, -13}, FontCase{144, -16}, FontCase{72, -8},
                                           FontCase{100, -11}, FontCase{0, 0}));

} // namespace
