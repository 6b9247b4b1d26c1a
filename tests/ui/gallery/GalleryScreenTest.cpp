// The Live Wallpapers page as a person sees and uses it, in a real window on the private display: the hero plays
// the featured presets and moves on every 8 s of the gallery's clock or at an arrow; the chips filter the grid; a
// card shows its category's placeholder until its poster is made, and under a resting pointer its veil and then its
// moving preview; clicks play or open the detail sheet, whose buttons follow the wallpaper and which closes without
// holding up the page (for a preset whose video is missing, closing is all its "Set as Desktop Wallpaper" does);
// and everything rests while the window can't be seen, the screen is locked or the display sleeps. Read by pixels,
// driven by the pointer and keys through the X server; the gallery's timers and the previews' clock move only when
// the test says.
#include "tests/support/WaitUntil.h"
#include "tests/ui/gallery/GalleryGeometry.h"
#include "tests/ui/gallery/GalleryScene.h"
#include "tests/ui/support/SteppedAnimations.h"

#include <QMouseEvent>
#include <QThread>
#include <array>
#include <gtest/gtest.h>

namespace dp {
namespace {

using namespace test::gallery;
using test::GalleryScene;
using test::isCloseTo;

const int chipMiddle = chipTop + chipHeight / 2;
const int aboveChipLabels = chipTop + 4; // the chips' fill only, between their ends
const QPoint pointerAway(845, 795); // below the last card of the short second row
const QRect heroPicture(0, 0, pageWidth, heroHeight);
const QPoint leftArrow(32, 210);
const QPoint rightArrow = heroRightArrow();
const QPoint heroDetailsButton = heroDetails();
// The top edge of the hero's white "Set as Wallpaper" capsule, in the row of "Details": white only once a new
// caption has risen and faded in all the way.
const QPoint heroButtonsTop(70, 355);
const QRect sheet = sheetRect(GalleryScene::pageSize);
const QPoint sheetSetButton(sheet.left() + 30, sheet.top() + 467);
const QPoint sheetTurnOffButton(sheet.left() + 30, sheet.top() + 517);
const QPoint sheetClose = sheetCloseButton(GalleryScene::pageSize);

// Where the window last saw the pointer move to.
class PointerWatch : public QObject {
public:
    QPoint last;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent*>(event)->position().toPoint();
        return QObject::eventFilter(watched, event);
    }
};

// A point of the white capsule of "Set Wallpaper" on a card's veil, left of its symbol.
QPoint veilButton(QRect media)
{
    return media.center() - QPoint(64, 0);
}
// A point of the info button in a card's bottom right corner, where it sits while the card is lifted.
QPoint infoButton(QRect media)
{
    return media.center() + QPoint(int((media.width() / 2.0) * 1.04) - 16, int(70 * 1.04) - 16);
}

bool isBlack(QColor c)
{
    return std::max({c.red(), c.green(), c.blue()}) <= 3;
}
bool isWhite(QColor c)
{
    return std::min({c.red(), c.green(), c.blue()}) >= 235;
}
QColor mix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}
// The largest difference between two pictures of the same size in any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}
// `shown` taken as `from` and `to` mixed in one proportion everywhere: the share of `to` that fits best (least
// squares over every channel of every pixel), and how far `shown` is from that mixture on average, in levels of a
// channel.
struct Mixture {
    double share = 0;
    double misfit = 0;
};
Mixture mixtureOf(const QImage& from, const QImage& to, const QImage& shown)
{
    const auto channels = [](QRgb c) {
        return std::array<double, 3>{double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
    };
    const auto eachChannel = [&](const auto& take) {
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const auto a = channels(from.pixel(x, y));
                const auto b = channels(to.pixel(x, y));
                const auto s = channels(shown.pixel(x, y));
                for (int c = 0; c < 3; ++c)
                    take(a[c], b[c], s[c]);
            }
    };
    double along = 0, length = 0;
    eachChannel([&](double a, double b, double s) {
        along += (s - a) * (b - a);
        length += (b - a) * (b - a);
    });
    Mixture mixture;
    mixture.share = length > 0 ? along / length : 0;
    double off = 0;
    eachChannel([&](double a, double b, double s) { off += std::abs(s - a - mixture.share * (b - a)); });
    mixture.misfit = off / (3.0 * shown.width() * shown.height());
    return mixture;
}
// Moves the page's animations on by `milliseconds`, 20 at a time.
void animate(test::SteppedAnimations& animations, int milliseconds)
{
    for (int step = 0; step < milliseconds; step += 20)
        animations.advance(20);
}

class GalleryScreen : public ::testing::Test {
protected:
    explicit GalleryScreen(const QStringList& missing = {}) : g(missing) {}

    void SetUp() override
    {
        // Frames are drawn from the event loop itself, never from a loop nested in a handler (a blocking dialog).
        QObject::connect(&g.scene.view(), &QQuickWindow::frameSwapped, &g.context,
                         [this] { deepestDrawingLoop = std::max(deepestDrawingLoop, QThread::currentThread()->loopLevel()); },
                         Qt::DirectConnection);
        ASSERT_TRUE(g.load()) << g.scene.errors().toStdString();
        g.scene.moveMouse(pointerAway);
        ASSERT_TRUE(waitForWideDot(0));
    }
    void TearDown() override { EXPECT_EQ(deepestDrawingLoop, 0) << "a frame was drawn inside a nested event loop"; }

    // The page dot drawn wide (white, 18 long); -1 when not exactly one is.
    static int wideDot(const QImage& page)
    {
        int wide = -1;
        for (int k = 0; k < 4; ++k)
            if (isWhite(page.pixelColor(410 + 10 * k, 405)))
                wide = wide == -1 ? k : -2;
        return wide < 0 ? -1 : wide;
    }
    bool waitForWideDot(int k)
    {
        return g.scene.waitFor([&](const QImage& page) { return wideDot(page) == k; });
    }
    // The wide dot once the dots have stopped moving.
    int settledDot() { return wideDot(settled()); }
    // Where the hero's title ends: its rightmost white pixel.
    static int titleRight(const QImage& page)
    {
        int right = -1;
        for (int y = 275; y < 310; ++y)
            for (int x = 36; x < pageWidth; ++x)
                if (isWhite(page.pixelColor(x, y)))
                    right = std::max(right, x);
        return right;
    }
    // The chips, in order, as found on the screen: from their left end to their right.
    static std::vector<std::pair<int, int>> chips(const QImage& page)
    {
        std::vector<std::pair<int, int>> found;
        int start = -1;
        for (int x = 0; x <= pageWidth; ++x) {
            const bool on = x < pageWidth && !isBlack(page.pixelColor(x, aboveChipLabels));
            if (on && start < 0)
                start = x;
            if (!on && start >= 0) {
                found.emplace_back(start, x - 1);
                start = -1;
            }
        }
        return found;
    }
    // Which chips are drawn selected (filled white), as a string of 0 and 1.
    static QString chipsSelected(const QImage& page)
    {
        QString selected;
        for (const auto& [left, right] : chips(page))
            selected += isWhite(page.pixelColor((left + right) / 2, aboveChipLabels)) ? u'1' : u'0';
        return selected;
    }
    // Which of the grid's first six places show a card, as a string of 0 and 1 (row by row).
    static QString cardsShown(const QImage& page)
    {
        QString shown;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const QRect media = cardMedia(column, row);
                shown += isBlack(page.pixelColor(media.left() + 20, media.top() + 20)) ? u'0' : u'1';
            }
        return shown;
    }
    bool waitForCards(const QString& pattern)
    {
        return g.scene.waitFor([&](const QImage& page) { return cardsShown(page) == pattern; });
    }
    // What the window shows once it has drawn all it had to.
    QImage settled()
    {
        g.scene.waitUntilStill(300);
        return g.scene.grab();
    }
    QImage settled(QRect area) { return settled().copy(area); }
    // Whether `area` changes when the previews' clock moves on by a second.
    bool movesWithTheClock(QRect area)
    {
        const QImage before = settled(area);
        g.clock->advance(1);
        return g.scene.waitFor([&](const QImage& page) { return page.copy(area) != before; });
    }
    // Whether `area` stays as it is while the previews' clock moves on by a second.
    bool holdsWithTheClock(QRect area)
    {
        const QImage before = settled(area);
        g.clock->advance(1);
        return settled(area) == before;
    }
    QString presetPath(const QString& title) const
    {
        for (const LivePreset& preset : g.fakes.fixture.presets.presets())
            if (preset.title == title)
                return g.gallery->videoPath(preset).value_or(QString());
        return {};
    }
    bool waitForWallpaper(const QString& path)
    {
        return test::waitUntil([&] {
            g.fakes.fixture.settle();
            return g.fakes.controller->currentVideoURL() == path;
        });
    }
    bool waitForHeroButtonsInPlace()
    {
        return g.scene.waitFor([&](const QImage& page) { return isWhite(page.pixelColor(heroButtonsTop)); });
    }
    bool waitForSheet(bool shown)
    {
        return g.scene.waitFor([&](const QImage& page) { return isWhite(page.pixelColor(sheetSetButton)) == shown; });
    }
    static bool turnOffShown(const QImage& page)
    {
        return isCloseTo(page.pixelColor(sheetTurnOffButton), QColor(15, 15, 15), 3);
    }
    bool waitForTurnOff(bool shown)
    {
        return g.scene.waitFor([&](const QImage& page) { return turnOffShown(page) == shown; });
    }
    // Rests the pointer on a card until its veil is in and the card has stopped lifting, its poster under them.
    void restOn(QRect media, test::SteppedAnimations& animations)
    {
        g.scene.moveMouse(media.topLeft() + QPoint(30, 60));
        ASSERT_TRUE(g.scene.waitFor([&](const QImage& page) {
            animate(animations, 20);
            return isWhite(page.pixelColor(veilButton(media)));
        })) << "the veil";
        animate(animations, 400);
    }
    // Lets the card's preview start, a quarter of a second after the pointer came to rest, and waits for its
    // first picture to begin fading in.
    void startPreview(QRect area, test::SteppedAnimations& animations)
    {
        const QImage before = settled(area);
        g.fakes.fixture.fakes.scheduler.advance(0.25);
        ASSERT_TRUE(g.scene.waitFor([&](const QImage& page) {
            animate(animations, 20);
            return page.copy(area) != before;
        })) << "the preview comes";
    }

    GalleryScene g;
    int deepestDrawingLoop = 0;
};

TEST_F(GalleryScreen, TheHeroPlaysTheFirstFeaturedPresetAndMovesOnEveryEightSecondsAndAtTheArrows)
{
    // "Racing at Dusk" with its white "Set as Wallpaper" capsule; its picture moves as the preview's clock does.
    EXPECT_TRUE(isWhite(g.scene.pixel(QPoint(42, 371))));
    const int firstTitle = titleRight(settled());
    EXPECT_TRUE(movesWithTheClock(heroPicture)) << "the preview";

    g.advance(7.9);
    EXPECT_EQ(settledDot(), 0);
    g.advance(0.1);
    EXPECT_TRUE(waitForWideDot(1)) << "8 s on";
    EXPECT_TRUE(g.scene.waitFor([&](const QImage& page) {
        const int right = titleRight(page);
        return right > 0 && right < firstTitle - 40;
    }))
        << "\"Anime Gaze\" is shorter than \"Racing at Dusk\"";

    // An arrow moves at once, and the next step comes a full 8 s after it.
    g.advance(5);
    g.scene.click(rightArrow);
    EXPECT_TRUE(waitForWideDot(2));
    g.advance(7.9);
    EXPECT_EQ(settledDot(), 2);
    g.advance(0.1);
    EXPECT_TRUE(waitForWideDot(3));
    g.scene.click(rightArrow);
    EXPECT_TRUE(waitForWideDot(0)) << "right from the last shows the first";
    g.scene.click(leftArrow);
    EXPECT_TRUE(waitForWideDot(3)) << "left from the first shows the last";

    // One timer only: after many arrows, 8 s bring exactly one step.
    for (int i = 0; i < 3; ++i)
        g.scene.click(leftArrow);
    ASSERT_TRUE(waitForWideDot(0));
    g.advance(8);
    EXPECT_TRUE(waitForWideDot(1));
    g.advance(7.9);
    EXPECT_EQ(settledDot(), 1);
}

TEST_F(GalleryScreen, TheChipsFilterTheGrid)
{
    const QImage page = settled();
    const std::vector<std::pair<int, int>> chipSpans = chips(page);
    ASSERT_EQ(chipSpans.size(), 6u);
    EXPECT_EQ(chipsSelected(page), QStringLiteral("100000"));
    EXPECT_TRUE(waitForCards(QStringLiteral("111110"))) << "All: five";

    // Cars, Nature, Motorsport, Anime, Celebrity, Cars again (no change), All.
    const struct {
        int chip;
        const char* cards;
    } steps[] = {{2, "110000"}, {1, "000000"}, {5, "100000"}, {3, "100000"},
                 {4, "100000"}, {2, "110000"}, {2, "110000"}, {0, "111110"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.chip);
        const auto [left, right] = chipSpans[size_t(step.chip)];
        g.scene.click(QPoint((left + right) / 2, chipMiddle));
        EXPECT_TRUE(waitForCards(QString::fromLatin1(step.cards)));
        QString selected(6, u'0');
        selected[step.chip] = u'1';
        EXPECT_TRUE(g.scene.waitFor([&](const QImage& shown) { return chipsSelected(shown) == selected; }));
    }

    // A chip chosen while the grid still moves from the last choice: no card of the earlier choice stays behind.
    const auto click = [&](int chip) {
        g.scene.click(QPoint((chipSpans[size_t(chip)].first + chipSpans[size_t(chip)].second) / 2, chipMiddle));
    };
    click(2);
    click(1);
    EXPECT_EQ(cardsShown(settled()), QStringLiteral("000000"));
    click(0);
    click(2);
    EXPECT_EQ(cardsShown(settled()), QStringLiteral("110000"));
}

TEST_F(GalleryScreen, ACardShowsItsPlaceholderUntilItsPosterIsMade)
{
    // "Racing at Dusk": the cars placeholder from 0d1117 at the top left to 1c2a4a at the bottom right, with the
    // car symbol in white at 0.2 in the middle.
    const QRect media = cardMedia(0);
    const QColor first(0x0d, 0x11, 0x17);
    const QColor second(0x1c, 0x2a, 0x4a);
    const QPoint nearFirst = media.topLeft() + QPoint(14, 14);
    const QPoint nearSecond = media.bottomRight() - QPoint(14, 14);
    const QImage page = g.scene.grab();
    EXPECT_TRUE(isCloseTo(page.pixelColor(nearFirst), mix(first, second, 0.1), 4)) << page.pixelColor(nearFirst).name().toStdString();
    EXPECT_TRUE(isCloseTo(page.pixelColor(nearSecond), mix(first, second, 0.9), 4)) << page.pixelColor(nearSecond).name().toStdString();
    const QColor middle = mix(first, second, 0.5);
    int symbolPixels = 0;
    for (int y = -13; y <= 13; ++y)
        for (int x = -13; x <= 13; ++x)
            symbolPixels += page.pixelColor(media.center() + QPoint(x, y)).value() > middle.value() + 25;
    EXPECT_GT(symbolPixels, 30) << "the symbol";

    g.makePosters();
    EXPECT_TRUE(g.scene.waitFor([&](const QImage& shown) {
        return !isCloseTo(shown.pixelColor(nearFirst), mix(first, second, 0.1), 30);
    })) << "the poster";
}

TEST_F(GalleryScreen, APointerRestingOnACardShowsItsVeilThenItsMovingPreviewUntilItLeaves)
{
    g.makePosters();
    const QRect media = cardMedia(1);
    const QRect upper = media;
    const QPoint button = veilButton(media);
    ASSERT_TRUE(g.scene.waitFor([&](const QImage& page) { return !isWhite(page.pixelColor(button)); }));

    g.scene.moveMouse(media.topLeft() + QPoint(30, 60));
    EXPECT_TRUE(g.scene.waitForColour(button, QColor(255, 255, 255), 10)) << "the veil's \"Set Wallpaper\"";
    // The poster stays while the pointer has rested less than a quarter of a second.
    g.fakes.fixture.fakes.scheduler.advance(0.2);
    EXPECT_TRUE(holdsWithTheClock(upper));

    const QImage poster = settled(upper);
    g.fakes.fixture.fakes.scheduler.advance(0.05);
    EXPECT_TRUE(g.scene.waitFor([&](const QImage&) { return g.scene.grab(upper) != poster; })) << "the preview comes";
    EXPECT_TRUE(movesWithTheClock(upper)) << "and moves";

    g.scene.moveMouse(pointerAway);
    EXPECT_TRUE(g.scene.waitFor([&](const QImage& page) { return !isWhite(page.pixelColor(button)); }));
    EXPECT_EQ(g.fakes.fixture.fakes.scheduler.pendingWorkCount(), 0);
    EXPECT_TRUE(holdsWithTheClock(upper)) << "the poster again";
}

TEST_F(GalleryScreen, ACardsPreviewFadesInOverItsPoster)
{
    g.makePosters();
    const QRect media = cardMedia(2);
    // The picture's upper left part, clear of the veil's button and the info button.
    const QRect picture(media.left() + 16, media.top() + 16, 60, 40);
    test::SteppedAnimations animations;
    restOn(media, animations);
    const QImage poster = settled(picture);

    // The veil and the lift hold still from here on: only the preview changes the picture.
    startPreview(picture, animations);
    animate(animations, 60);
    const QImage fading = settled(picture);
    animate(animations, 400);
    const QImage previewing = settled(picture);
    ASSERT_GT(largestDifference(poster, previewing), 20) << "the preview's first picture is not the poster";
    const Mixture mixture = mixtureOf(poster, previewing, fading);
    EXPECT_GT(mixture.share, 0.05) << "on its way in";
    EXPECT_LT(mixture.share, 0.95) << "on its way in";
    EXPECT_LT(mixture.misfit, 2.0) << "the preview's picture over the poster and nothing else, at a share of "
                                   << mixture.share;
}

TEST_F(GalleryScreen, ACardsPreviewFadesOutOverItsPosterWhenThePointerLeaves)
{
    // "Racing at Dusk", whose poster here is its category's dark placeholder (none is made), far from the glow of
    // the horizon at the middle of its preview's picture.
    const QRect media = cardMedia(0);
    // The picture's upper left part, clear of the veil's button and the info button.
    const QRect picture(media.left() + 16, media.top() + 16, 60, 40);
    // The four pixels at the middle of the picture: the lift scales the card about there, so it moves nothing
    // there, and the veil's button, which covers them under the pointer, has faded out 0.15 s after the pointer
    // left. From then on only the preview's fade changes them.
    const QRect middle(media.left() + media.width() / 2 - 1, media.top() + media.height() / 2 - 1, 2, 2);
    const QImage poster = settled(picture);
    const QImage posterMiddle = settled(middle);
    test::SteppedAnimations animations;
    restOn(media, animations);
    startPreview(picture, animations);
    animate(animations, 400);
    const QImage previewing = settled(picture);

    PointerWatch pointer;
    g.scene.view().installEventFilter(&pointer);
    g.scene.moveMouse(pointerAway);
    ASSERT_TRUE(test::waitUntil([&] { return pointer.last == pointerAway; })) << "the pointer has left";
    EXPECT_EQ(settled(picture), previewing) << "the preview's last picture stays as it starts to fade out";
    animate(animations, 160);
    const QImage early = settled(middle);
    animate(animations, 20);
    const QImage late = settled(middle);
    EXPECT_GT(largestDifference(early, posterMiddle), 20) << "not at once";
    EXPECT_GT(largestDifference(early, late), 10) << "it fades";
    EXPECT_LT(largestDifference(late, posterMiddle), largestDifference(early, posterMiddle)) << "towards the poster";
    animate(animations, 300);
    EXPECT_EQ(settled(picture), poster) << "the poster again";
    EXPECT_LE(largestDifference(settled(middle), posterMiddle), 3) << "the poster again";
}

TEST_F(GalleryScreen, APosterThatCouldNotBeMadeIsTriedAgainWhenItNextComesIntoView)
{
    // The second card's video can't be read while its poster is made; then it is there again.
    const QRect media = cardMedia(1);
    const QString path = g.gallery->videoPath(g.fakes.fixture.presets.presets().at(1)).value_or(QString());
    const QString target = QFile::symLinkTarget(path);
    ASSERT_FALSE(target.isEmpty());
    ASSERT_TRUE(QFile::remove(path));
    {
        QFile broken(path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a video");
    }
    // Runs the posters' work until none is left, their answers included.
    const auto finishPosters = [&] {
        int idleRounds = 0;
        return test::waitUntil([&] {
            const int ran = g.mediaWork.runAll() + g.posterWork.runAll();
            idleRounds = ran > 0 ? 0 : idleRounds + 1;
            return idleRounds >= 10;
        }, 30000);
    };
    ASSERT_TRUE(finishPosters());
    const QImage placeholder = settled(media);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_TRUE(finishPosters());
    EXPECT_EQ(settled(media), placeholder) << "nothing tries again while the card stays as it is";

    // The pointer rests on the card until its preview plays, covering the poster, then leaves: the poster comes
    // back into view.
    g.scene.moveMouse(media.topLeft() + QPoint(30, 60));
    ASSERT_TRUE(g.scene.waitForColour(veilButton(media), QColor(255, 255, 255), 10));
    const QImage veiled = settled(media);
    g.fakes.fixture.fakes.scheduler.advance(0.25);
    ASSERT_TRUE(g.scene.waitFor([&](const QImage& page) { return page.copy(media) != veiled; })) << "the preview";
    ASSERT_TRUE(g.scene.waitUntilStill()) << "has faded in";
    g.scene.moveMouse(pointerAway);
    ASSERT_TRUE(g.scene.waitFor([&](const QImage& page) { return !isWhite(page.pixelColor(veilButton(media))); }));
    ASSERT_TRUE(finishPosters());
    EXPECT_NE(settled(media), placeholder) << "the poster this time";
}

TEST_F(GalleryScreen, APointerCrossingACardInATenthOfASecondLeavesNothingBehind)
{
    g.makePosters();
    const QRect media = cardMedia(2);
    const QRect upper = media;
    g.scene.moveMouse(media.topLeft() + QPoint(30, 60));
    ASSERT_TRUE(g.scene.waitForColour(veilButton(media), QColor(255, 255, 255), 10));
    g.advance(0.1);
    g.scene.moveMouse(pointerAway);
    ASSERT_TRUE(g.scene.waitFor([&](const QImage& page) { return !isWhite(page.pixelColor(veilButton(media))); }));
    EXPECT_EQ(g.fakes.fixture.fakes.scheduler.pendingWorkCount(), 0);
    g.advance(1);
    EXPECT_TRUE(holdsWithTheClock(upper)) << "no preview came";
}

TEST_F(GalleryScreen, ClicksOnACardPlayItAndItsInfoButtonOpensTheSheetWithoutPlaying)
{
    const QRect media = cardMedia(2);
    g.scene.click(media.topLeft() + QPoint(30, 20));
    EXPECT_TRUE(waitForWallpaper(presetPath(QStringLiteral("Skyline in Bloom"))));

    g.fakes.controller->turnOff(true, 0);
    g.fakes.fixture.settle();
    const QPoint info = infoButton(media);
    g.scene.moveMouse(info);
    ASSERT_TRUE(g.scene.waitForColour(veilButton(media), QColor(255, 255, 255), 10));
    g.scene.click(info);
    EXPECT_TRUE(waitForSheet(true));
    EXPECT_FALSE(g.fakes.controller->isActive()) << "the info button only opens the sheet";
    g.scene.typeKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(waitForSheet(false));

    // The veil's button plays once.
    g.scene.moveMouse(veilButton(media));
    ASSERT_TRUE(g.scene.waitForColour(veilButton(media), QColor(255, 255, 255), 10));
    g.scene.click(veilButton(media));
    EXPECT_TRUE(waitForWallpaper(presetPath(QStringLiteral("Skyline in Bloom"))));
}

TEST_F(GalleryScreen, TheSheetsButtonsFollowTheWallpaperAndEveryWayOfClosingItWorks)
{
    // Nothing plays: one button.
    g.scene.click(heroDetailsButton);
    ASSERT_TRUE(waitForSheet(true));
    EXPECT_FALSE(turnOffShown(settled()));
    // A wallpaper starts elsewhere: Turn Off appears while the sheet is open, and goes when it stops.
    g.fakes.play();
    EXPECT_TRUE(waitForTurnOff(true));
    g.fakes.controller->turnOff(true, 0);
    g.fakes.fixture.settle();
    EXPECT_TRUE(waitForTurnOff(false));

    // The close button, and the page goes on meanwhile (its hero moved while the sheet was open).
    g.advance(8);
    g.scene.click(sheetClose);
    EXPECT_TRUE(waitForSheet(false));
    EXPECT_TRUE(waitForWideDot(1));

    // "Set as Desktop Wallpaper" plays the preset shown and closes.
    ASSERT_TRUE(waitForHeroButtonsInPlace()) << "the new caption's buttons";
    g.scene.click(heroDetailsButton);
    ASSERT_TRUE(waitForSheet(true));
    g.scene.click(sheetSetButton);
    EXPECT_TRUE(waitForSheet(false));
    EXPECT_TRUE(waitForWallpaper(presetPath(QStringLiteral("Anime Gaze"))));

    // "Turn Off Live Wallpaper" turns it off and closes.
    g.scene.click(heroDetailsButton);
    ASSERT_TRUE(waitForSheet(true));
    ASSERT_TRUE(waitForTurnOff(true));
    g.scene.click(sheetTurnOffButton);
    EXPECT_TRUE(waitForSheet(false));
    EXPECT_TRUE(test::waitUntil([&] {
        g.fakes.fixture.settle();
        return !g.fakes.controller->isActive();
    }));
}

TEST_F(GalleryScreen, PreviewsAndTheHeroRestWhileTheWindowIsHiddenTheScreenLockedOrTheDisplayAsleep)
{
    const struct {
        const char* what;
        std::function<void(GalleryScene&)> rest;
        std::function<void(GalleryScene&)> wake;
        bool drawsWhileResting;
    } cases[] = {
        {"window hidden", [](GalleryScene& s) { s.scene.view().hide(); },
         [](GalleryScene& s) {
             s.scene.view().show();
             test::waitUntil([&] { return s.scene.view().isExposed(); });
         },
         false},
        {"screen locked", [](GalleryScene& s) { s.fakes.fixture.events.handlers.screenLocked(); },
         [](GalleryScene& s) { s.fakes.fixture.events.handlers.screenUnlocked(); }, true},
        {"display asleep", [](GalleryScene& s) { s.fakes.fixture.events.handlers.displaySlept(); },
         [](GalleryScene& s) { s.fakes.fixture.events.handlers.displayWoke(); }, true},
    };
    int dot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage before = settled(heroPicture);
        c.rest(g);
        test::waitUntil([] { return false; }, 100);
        g.advance(20);
        if (c.drawsWhileResting) {
            EXPECT_TRUE(holdsWithTheClock(heroPicture)) << "the preview holds its picture";
        }
        c.wake(g);
        EXPECT_TRUE(waitForWideDot(dot)) << "the hero did not move on while resting";
        EXPECT_EQ(settled(heroPicture), before) << "nor its preview";
        EXPECT_TRUE(movesWithTheClock(heroPicture)) << "which plays on after";
        g.advance(7);
        EXPECT_EQ(settledDot(), dot);
        g.advance(1);
        dot = (dot + 1) % 4;
        EXPECT_TRUE(waitForWideDot(dot)) << "and the hero moves on a full 8 s after";
    }
}

class GalleryWithAMissingPreset : public GalleryScreen {
protected:
    GalleryWithAMissingPreset() : GalleryScreen({QStringLiteral("Nissan Skyline Pink Petals 4K Live Wallpaper.mp4")}) {}
};

TEST_F(GalleryWithAMissingPreset, ItsCardKeepsThePlaceholderHasNoPreviewAndReportsTheFileOnNowPlaying)
{
    g.makePosters();
    const QRect media = cardMedia(2);
    const QRect upper = media;
    const QColor first(0x0d, 0x11, 0x17);
    const QColor second(0x1c, 0x2a, 0x4a);
    EXPECT_TRUE(isCloseTo(g.scene.pixel(media.topLeft() + QPoint(14, 14)), mix(first, second, 0.1), 4));

    g.scene.moveMouse(media.topLeft() + QPoint(30, 60));
    ASSERT_TRUE(g.scene.waitForColour(veilButton(media), QColor(255, 255, 255), 10)) << "the veil";
    g.advance(1);
    EXPECT_TRUE(holdsWithTheClock(upper)) << "no preview";

    g.fakes.play();
    const QString playing = g.fakes.controller->currentVideoURL();
    g.fakes.router.setSection(SidebarSection::liveWallpapers);
    g.scene.click(media.topLeft() + QPoint(30, 20));
    EXPECT_TRUE(test::waitUntil([&] { return g.fakes.router.section() == SidebarSection::nowPlaying; }));
    EXPECT_EQ(g.fakes.controller->lastError(),
              QStringLiteral("\u201CSkyline in Bloom\u201D is missing from this copy of Driftpane. "
                             "Reinstalling the app will bring it back."));
    g.fakes.fixture.settle();
    EXPECT_EQ(g.fakes.controller->currentVideoURL(), playing);
    EXPECT_TRUE(g.fakes.controller->isRunning());
}

TEST_F(GalleryWithAMissingPreset, SetAsDesktopWallpaperInItsSheetOnlyClosesTheSheet)
{
    g.fakes.play();
    const QString playing = g.fakes.controller->currentVideoURL();
    g.fakes.router.setSection(SidebarSection::liveWallpapers);
    const QRect media = cardMedia(2);
    g.scene.moveMouse(infoButton(media));
    ASSERT_TRUE(g.scene.waitForColour(veilButton(media), QColor(255, 255, 255), 10));
    g.scene.click(infoButton(media));
    ASSERT_TRUE(waitForSheet(true));

    g.scene.click(sheetSetButton);
    EXPECT_TRUE(waitForSheet(false));
    g.fakes.fixture.settle();
    EXPECT_EQ(g.fakes.router.section(), SidebarSection::liveWallpapers) << "the gallery stays";
    EXPECT_EQ(g.fakes.controller->lastError(), QString()) << "no message";
    EXPECT_EQ(g.fakes.controller->currentVideoURL(), playing);
    EXPECT_TRUE(g.fakes.controller->isRunning());
}

} // namespace
} // namespace dp
