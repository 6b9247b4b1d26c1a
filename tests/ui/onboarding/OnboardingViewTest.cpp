/*
 * Checks the real QML onboarding view on screen. Screenshots of an OnboardingWindow are read back
 * with readPage and compared with the expected texts, dots, buttons, symbol gradient and
 * background glow. Clicks go through xdotool to the X server, and the pager's delays are crossed
 * by advancing the window's manual clock: 0.2 for the entrance, 0.15 per step. A press therefore
 * needs settleClicks before the clock moves. The last test checks that a root building its own
 * pager takes it down with it.
 */
#include "tests/support/WaitUntil.h"
#include "tests/ui/onboarding/OnboardingWindow.h"
#include "tests/ui/onboarding/PageReading.h"
#include "ui/QmlModules.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dp;
using test::PageReading;

namespace {

// One page as expected. `first` and `second` are the symbol's gradient ends and also the glow's
// two colours.
struct ExpectedPage {
    QString title;
    QStringList subtitle;
    QColor first;
    QColor second;
};

// The pages as a person should see them; the colours are the desktop's named colours in the dark appearance.
const ExpectedPage expectedPages[] = {
    {"Welcome to Driftpane",
     {"Set any video as your live desktop wallpaper.", "Beautiful, smooth, and built for Linux."},
     QColor(10, 132, 255), QColor(191, 90, 242)},
    {"Your Videos, Your Desktop",
     {"Drop in any MP4, MOV or M4V \u2014 up to 4K and beyond \u2014", "and watch your desktop come alive."},
     QColor(191, 90, 242), QColor(255, 55, 95)},
    {"Easy on Your Battery",
     {"Driftpane pauses by itself when the screen is locked,", "asleep, or when a window covers the desktop."},
     QColor(100, 210, 255), QColor(10, 132, 255)},
    {"Effects & Controls",
     {"Moods, blur, tint, playlists and schedules.", "It lives in your system tray, out of the way."},
     QColor(255, 159, 10), QColor(255, 55, 95)},
    {"Ready to Go",
     {"Pick a wallpaper from the gallery or open your own.", "Your desktop will never be the same."},
     QColor(50, 215, 75), QColor(102, 212, 207)},
};

// The application font at a pixel size and weight, matching the view's texts for width checks.
QFont interfaceFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Sum of the absolute RGB differences, with alpha ignored. For example, (10,132,255) against
// (191,90,242) gives 181 + 42 + 13 = 236.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether the ink of a centred line of text is as wide as the text drawn in `font` (its edges fade into the
// background, so the ink may be a little narrower).
QString checkLine(const char* what, QRect ink, const QString& text, const QFont& font)
{
    // The ink may be up to 4 px narrower than the font's tight width, because its edges fade, and
    // at most 1 px wider. A width of 200.3 accepts ink from 197 to 201.
    const double width = QFontMetricsF(font).tightBoundingRect(text).width();
    if (ink.width() < width - 4 || ink.width() > width + 1)
        return QStringLiteral("%1 is %2 wide, \"%3\" would be %4").arg(what).arg(ink.width()).arg(text).arg(width);
    // center() is an integer pixel, so 0.5 moves it to the pixel's middle. 260 is half the
    // 520-wide window.
    if (std::abs(ink.center().x() + 0.5 - 260) > 2)
        return QStringLiteral("%1 is not centred (%2)").arg(what).arg(ink.center().x());
    return QString();
}

// What differs between the screen and page `index` at rest; empty when nothing does.
QString differences(const PageReading& page, int index)
{
    if (!page.problem.isEmpty())
        return page.problem;
    const ExpectedPage& expected = expectedPages[index];
    if (!page.hasSymbol)
        return QStringLiteral("no symbol");
    // The left third must be nearer the first colour than the right third is, and the right third
    // nearer the second colour than the left is.
    if (distance(page.symbolLeft, expected.first) >= distance(page.symbolRight, expected.first) ||
        distance(page.symbolRight, expected.second) >= distance(page.symbolLeft, expected.second))
        return QStringLiteral("the symbol does not run from the first colour to the second");
    for (const QString& problem :
         {checkLine("the title", page.title, expected.title, interfaceFont(28, QFont::Bold)),
          checkLine("the first line", page.subtitleLines[0], expected.subtitle[0], interfaceFont(15, QFont::Normal)),
          checkLine("the second line", page.subtitleLines[1], expected.subtitle[1], interfaceFont(15, QFont::Normal))})
        if (!problem.isEmpty())
            return problem;
    // All five dots must be present, with only the one for `index` marked current.
    if (page.dots.size() != 5 || test::currentDot(page) != index)
        return QStringLiteral("the dots do not show page %1").arg(index);
    const QString button = index == 4 ? QStringLiteral("Get Started") : QStringLiteral("Continue");
    // The button is its label's advance plus 56 px of padding, within 3 px.
    const double buttonWidth = QFontMetricsF(interfaceFont(14, QFont::DemiBold)).horizontalAdvance(button) + 56;
    if (std::abs(page.mainButton.width() - buttonWidth) > 3)
        return QStringLiteral("the main button is %1 wide, with \"%2\" it would be %3")
            .arg(page.mainButton.width())
            .arg(button)
            .arg(buttonWidth);
    // A Back label is expected on every page except the first.
    if (page.backLabel.isEmpty() != (index == 0))
        return index == 0 ? QStringLiteral("a Back button on the first page") : QStringLiteral("no Back button");
    return QString();
}

QString glowDifferences(const QImage& shot, int index)
{
    // The glow is sampled at four points spread from near the centre to the corners, within a
    // distance of 3 from the computed colour.
    for (QPoint at : {QPoint(40, 40), QPoint(150, 356), QPoint(260, 470), QPoint(480, 520)}) {
        const QColor expected = test::expectedGlow(at, expectedPages[index].first, expectedPages[index].second);
        const QColor shown = shot.pixelColor(at);
        if (distance(shown, expected) > 3)
            return QStringLiteral("the glow at %1,%2 is %3, not %4")
                .arg(at.x())
                .arg(at.y())
                .arg(shown.name())
                .arg(expected.name());
    }
    return QString();
}

void xdotool(const QStringList& arguments)
{
    // The ASSERT only leaves this helper; the failure names the command's arguments.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << qPrintable(arguments.join(' '));
}

// A click through the X server; the window lies at the screen's top-left corner.
void click(QPoint at)
{
    // Because the window sits at the screen's origin, window coordinates equal screen coordinates.
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

class OnboardingView : public ::testing::Test {
public:
    // Spies use SIGNAL strings because backgroundPressed and finished are signals of the QML root,
    // with no C++ member pointers.
    void SetUp() override
    {
        ASSERT_TRUE(window.isShown()) << qPrintable(window.errors());
        background = std::make_unique<QSignalSpy>(window.root(), SIGNAL(backgroundPressed()));
        finished = std::make_unique<QSignalSpy>(window.root(), SIGNAL(finished()));
    }
    // Any QML warning during a test, such as a binding loop, fails it.
    void TearDown() override { EXPECT_TRUE(window.warnings().isEmpty()) << qPrintable(window.warnings().join('\n')); }

    // Waits until the screen shows page `index` at rest; the last reading when it does not.
    ::testing::AssertionResult showsPage(int index)
    {
        QString problem;
        QImage shot;
        // Polls fresh screenshots. The glow is checked only once the layout matches, and the last
        // shot is kept so a failure can be saved to the temp directory.
        const bool shown = test::waitUntil([&] {
            shot = window.shot();
            latest = test::readPage(shot);
            problem = differences(latest, index);
            if (problem.isEmpty())
                problem = glowDifferences(shot, index);
            return problem.isEmpty();
        });
        if (shown)
            return ::testing::AssertionSuccess();
        const QString path = QDir::temp().filePath(QStringLiteral("onboarding-page-%1.png").arg(index));
        shot.save(path);
        return ::testing::AssertionFailure() << "page " << index << ": " << problem.toStdString() << " (see "
                                             << path.toStdString() << ")";
    }

    // Clicks the background, then waits until the view has seen it: every click before it has been handled.
    void settleClicks()
    {
        // X delivers clicks in order, so once this background click has been counted, every
        // earlier click has been handled.
        const int before = background->count();
        click(QPoint(20, 20));
        ASSERT_TRUE(test::waitUntil([&] { return background->count() == before + 1; }));
    }

    // The click positions come from `latest`, so a reading must have been taken first, in appear()
    // or showsPage().
    void pressContinue() { click(latest.mainButton.center()); }
    void pressBack() { click(latest.backLabel.center()); }

    // The first page once its symbol has come in.
    void appear()
    {
        window.clock().advance(0.2);
        ASSERT_TRUE(showsPage(0));
    }

    // A press, and the step that follows it to page `toIndex`.
    void step(void (OnboardingView::*press)(), int toIndex)
    {
        (this->*press)();
        settleClicks();
        // 0.15 is the pager's step delay, so the step falls due exactly here.
        window.clock().advance(0.15);
        ASSERT_TRUE(showsPage(toIndex));
    }

    test::OnboardingWindow window;
    std::unique_ptr<QSignalSpy> background;
    std::unique_ptr<QSignalSpy> finished;
    PageReading latest;
};

} // namespace

TEST_F(OnboardingView, TheFirstPageShowsItsSymbolAMomentAfterAppearing)
{
    // Waits only for a readable layout; the symbol is not expected yet.
    ASSERT_TRUE(test::waitUntil([&] {
        latest = test::readPage(window.shot());
        return latest.problem.isEmpty();
    }));
    EXPECT_FALSE(latest.hasSymbol);
    EXPECT_EQ(test::currentDot(latest), 0);
    EXPECT_TRUE(latest.backLabel.isEmpty());

    window.clock().advance(0.2);
    EXPECT_TRUE(showsPage(0));
}

TEST_F(OnboardingView, EveryPageShowsItsTextsDotsButtonsAndGlowAndGetStartedFinishesOnce)
{
    appear();
    for (int index = 1; index < 5; ++index)
        step(&OnboardingView::pressContinue, index);
    EXPECT_EQ(finished->count(), 0);

    // Two presses on the last page finish once. A further second of clock time still shows page 4
    // and no second finish.
    pressContinue();
    pressContinue();
    settleClicks();
    EXPECT_EQ(finished->count(), 1);
    window.clock().advance(1.0);
    EXPECT_TRUE(showsPage(4));
    EXPECT_EQ(finished->count(), 1);
}

TEST_F(OnboardingView, BackReturnsToThePreviousPage)
{
    appear();
    step(&OnboardingView::pressContinue, 1);
    step(&OnboardingView::pressContinue, 2);
    step(&OnboardingView::pressBack, 1);
    step(&OnboardingView::pressBack, 0);
}

TEST_F(OnboardingView, ASecondPressBeforeThePageMovesIsIgnored)
{
    appear();
    pressContinue();
    pressContinue();
    step(&OnboardingView::pressContinue, 1); // the third press comes while the first still waits
    window.clock().advance(1.0);
    EXPECT_TRUE(showsPage(1));

    step(&OnboardingView::pressContinue, 2);
    // With a Back step pending, this step's Back is dropped, so 2 goes only to 1.
    pressBack();
    step(&OnboardingView::pressBack, 1);

    // Continue starts a step to 2; the Back in step() is ignored while it waits.
    pressContinue();
    step(&OnboardingView::pressBack, 2);
}

TEST_F(OnboardingView, PressesBesideTheButtonsAreBackgroundPresses)
{
    appear();
    step(&OnboardingView::pressContinue, 1);
    const int before = background->count();
    // The bottom-right corner, the title, the symbol and a dot all fall outside the buttons.
    for (QPoint at : {QPoint(500, 540), latest.title.center(), latest.symbol.center(), latest.dots[2].box.center()})
        click(at);
    ASSERT_TRUE(test::waitUntil([&] { return background->count() == before + 4; }));

    pressContinue();
    pressBack();
    settleClicks();
    // The two button clicks add nothing; only settleClicks' own background click is counted.
    EXPECT_EQ(background->count(), before + 5) << "only the background click after the buttons";
}

TEST(OnboardingRoot, ItsOwnPagerGoesWithIt)
{
    QQmlEngine engine;
    ui::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData("import Driftpane.Onboarding\nOnboardingRoot {}", QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << qPrintable(component.errorString());
    // Created with no pager given, the root holds one as a child; the QPointer clears when that
    // pager is deleted.
    const QPointer<OnboardingPager> pager = root->findChild<OnboardingPager*>();
    ASSERT_FALSE(pager.isNull());
    root.reset();
    EXPECT_TRUE(pager.isNull());
}
