/*
 * Drives ShowSplash, where a positive number shows the splash and zero or a negative one closes
 * it, from the GUI thread and from others. On the GUI thread the effect is checked straight after
 * the call; a request from another thread is checked once RunQueuedWork has let the event loop
 * deliver it. ShowSplash hands back no window, so ShownSplash finds it by its caption among the
 * visible top-level widgets. The tests share one QApplication, which must exist before they run.
 */
#include "kmdll/kmdll.h"
#include "kmdll/splash_font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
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
    // A failed ASSERT leaves a test early, so the splash is closed here as well, or the next test
    // would find it still showing.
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
    // The icon's geometry is relative to the splash, so it is moved by the window's position
    // before the two are compared.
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
    // The GUI thread is blocked in join() here, so ShowSplash must return without waiting for it,
    // or both threads would hang.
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
    // No events run between the two calls, so the close acts while the show is still waiting; that
    // show must not bring up a window when it is delivered later.
    std::thread([] { ShowSplash(1); }).join();
    ShowSplash(0);
    RunQueuedWork();
    EXPECT_EQ(ShownSplash(), nullptr);
}

// The splash is 201 by 121 dialog units of its own font and its icon 80 by 45 at (60, 35): across a
// quarter of the average width of the alphabet's letters, down an eighth of the character height.
TEST_F(Splash, IsSizedInDialogUnitsOfItsFont)
{
    ASSERT_EQ(ShowSplash(1), 0);
    QWidget* splash = ShownSplash();
    ASSERT_NE(splash, nullptr);
    const auto* icon = splash->findChild<QLabel*>();
    ASSERT_NE(icon, nullptr);
    const QFontMetrics metrics(splash->font());
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average width is rounded to a whole pixel before it is quartered. Letters 364 pixels
    // wide together average 7, which makes a unit 1.75 and the splash 352 wide (351.75 rounded).
    const double across = std::round(letters / 52.0) / 4.0;
    const double down = metrics.height() / 8.0;
    ASSERT_GT(down, 1.0);
    EXPECT_EQ(splash->height(), std::lround(121 * down));
    EXPECT_EQ(splash->width(), std::lround(201 * across));
    EXPECT_EQ(icon->geometry(),
              QRect(static_cast<int>(std::lround(60 * across)), static_cast<int>(std::lround(35 * down)),
                    static_cast<int>(std::lround(80 * across)), static_cast<int>(std::lround(45 * down))));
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

// Eight points are 8/72 of an inch, and the height is given as a negative number: 96 pixels per
// inch make 10.67, which is cut to -10 where rounding to the nearest would give -11.
INSTANTIATE_TEST_SUITE_P(SplashFontHeight, SplashFontHeightCases,
                         ::testing::Values(FontCase{96, -10}, FontCase{120, -13}, FontCase{144, -16}, FontCase{72, -8},
                                           FontCase{100, -11}, FontCase{0, 0}));

} // namespace
