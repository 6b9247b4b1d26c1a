/*
 * Checks WallpaperRenderer built through its create factory on fakes. A FakeDesktopWindowFactory
 * supplies the window, FakeMediaEngine the players, ManualAnimationClock the animation time and
 * ManualScheduler the main-queue posts. Each test starts with a renderer for a 1000 × 600 screen
 * at scale 2. play() starts a generation and returns its fake player, ready() reports readiness
 * and runs the posted reveal, and playShown() also moves the clock past the crossfade. The tests
 * cover layers and layout, the look, the clock text, fades, occlusion, closing, generations
 * replacing each other, the play rule, failures, ends and redraws.
 */
#include "engine/WallpaperRenderer.h"
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/foundation/DateFormats.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/media/FakeMedia.h"
#include "platform/x11/FakeDesktopWindow.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace dp {
namespace {

using media::FakeQueuePlayer;
using media::MediaTime;

class WallpaperRendererTest : public ::testing::Test {
protected:
    // Builds a renderer on the fixture's fakes. Tests call it again to get a renderer for another
    // screen, or for a window that starts covered.
    std::shared_ptr<WallpaperRenderer> make(const ScreenInfo& info)
    {
        return WallpaperRenderer::create(info, RendererEnvironment{windows, media, clock, scheduler, &formats});
    }
    // The first window the factory made. Tests that make a second renderer reach its window
    // through windows.back() instead.
    FakeDesktopWindow& window() { return *windows.windows.front(); }
    std::shared_ptr<media::PlayerItem> newItem() { return std::make_shared<media::PlayerItem>(media.makeAsset("/v.mp4")); }
    // Starts a generation and gives its player.
    std::shared_ptr<FakeQueuePlayer> play(double crossfade = 0.7, bool loop = true, bool fromStart = true,
                                          MediaTime resume = MediaTime::zero())
    {
        renderer->play(newItem(), loop, resume, fromStart, crossfade);
        // The cast relies on the fake engine making FakeQueuePlayer objects. slot always holds the
        // newest generation.
        return std::static_pointer_cast<FakeQueuePlayer>(renderer->slot->player);
    }
    void ready(const std::shared_ptr<FakeQueuePlayer>& player, QColor colour = Qt::red)
    {
        // Readiness is handed to the main queue, so the reveal happens only once runPosted runs
        // the post.
        player->becomeReady(colour);
        scheduler.runPosted();
    }
    // A generation that is on screen, with its fade over.
    std::shared_ptr<FakeQueuePlayer> playShown(double crossfade = 0.7)
    {
        auto player = play(crossfade);
        ready(player);
        // Going 0.01 s past the crossfade lets the fade animation finish and leaves it off the
        // layer.
        clock.advance(crossfade + 0.01);
        return player;
    }

    // Display ID 7, a 1000 × 600 frame and a scale of 2.0. The tests expect this ID and the 2000 ×
    // 1200 pixel size that follows from it.
    ScreenInfo screen{7, QRect(0, 0, 1000, 600), 2.0, QStringLiteral("Test"), std::nullopt};
    FakeDesktopWindowFactory windows;
    media::FakeMediaEngine media;
    ManualAnimationClock clock;
    ManualScheduler scheduler;
    // A fixed locale and UTC make the clock text the same on every machine.
    DateFormats formats{"en_US", "UTC"};
    // Declared last, because its initializer uses every fake above, and members are built in order
    // of declaration.
    std::shared_ptr<WallpaperRenderer> renderer = make(screen);
};

// --- creation, layers, layout

TEST_F(WallpaperRendererTest, CreationBuildsTheWindowAndTheLayerTreeForTheScreen)
{
    EXPECT_EQ(renderer->displayID, 7u);
    EXPECT_EQ(window().frame(), screen.frame);
    EXPECT_TRUE(window().orderedIn);
    EXPECT_EQ(renderer->stage->opacity(), 0);
    EXPECT_TRUE(renderer->stage->masksToBounds());
    EXPECT_TRUE(renderer->clockContainer->isHidden());
    EXPECT_EQ(renderer->dimLayer->opacity(), 0);
    EXPECT_EQ(renderer->dimLayer->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(renderer->backdrop->backgroundColor(), QColor(Qt::black));
    // The stage's children from back to front, with the clock on top. Video generations live
    // inside videoContainer.
    const std::vector<std::shared_ptr<Layer>> order{renderer->backdrop,     renderer->videoContainer,
                                                    renderer->vignetteLayer, renderer->tintLayer,
                                                    renderer->dimLayer,      renderer->clockContainer};
    EXPECT_EQ(renderer->stage->sublayers(), order);
    EXPECT_EQ(renderer->clockContainer->sublayers().front(), renderer->clockTime);
    // The clock text is drawn at the screen's scale of 2.0.
    EXPECT_EQ(renderer->clockTime->contentsScale(), 2.0);
    EXPECT_EQ(renderer->clockTime->fontSize(), 96);
    EXPECT_EQ(renderer->clockDate->fontSize(), 22);
    EXPECT_DOUBLE_EQ(renderer->clockDate->opacity(), 0.85);
    EXPECT_DOUBLE_EQ(renderer->clockTime->shadowOpacity(), 0.45);
    EXPECT_EQ(renderer->stage->frame(), QRectF(0, 0, 1000, 600));
    EXPECT_TRUE(renderer->isVisible);
    EXPECT_NE(renderer->occlusionObserver, nullptr);
    EXPECT_EQ(renderer->gravity, media::VideoGravity::resizeAspectFill);
    EXPECT_TRUE(renderer->isMuted);
    EXPECT_EQ(renderer->volume, 0.0f);
}

TEST_F(WallpaperRendererTest, TheClockColumnSitsFiftySixPointsFromTheRightUnderTheTop)
{
    struct Case {
        int width;
        double columnWidth;
        double timeX;
    };
    // The column is 620 wide and sits 56 from the right edge, but never closer than 56 to the left
    // edge. At a width of 1000 it starts at 1000 − 56 − 620 = 324. At 732 it starts at 56, and at
    // 700 it shrinks to 700 − 2 × 56 = 588.
    for (const Case c : {Case{1000, 620, 324}, Case{732, 620, 56}, Case{1920, 620, 1244}, Case{700, 588, 56}}) {
        auto other = make(ScreenInfo{1, QRect(0, 0, c.width, 800), 1.0, {}, {}});
        // y counts up from the bottom, so the time's frame ends at 800 − 206 + 116 = 710, which is
        // 90 below the top edge.
        EXPECT_EQ(other->clockTime->frame(), QRectF(c.timeX, 800 - 206, c.columnWidth, 116)) << c.width;
        EXPECT_EQ(other->clockDate->frame(), QRectF(c.timeX, 800 - 234, c.columnWidth - 6, 30)) << c.width;
    }
}

TEST_F(WallpaperRendererTest, ResizingTheWindowLaysOutEveryLayerWithoutAnimation)
{
    auto player = play();
    window().setFrame(QRect(0, 0, 1200, 700), true);
    EXPECT_EQ(renderer->dimLayer->frame(), QRectF(0, 0, 1200, 700));
    EXPECT_EQ(renderer->slot->layer->frame(), QRectF(0, 0, 1200, 700));
    // The player's output size is in pixels: 1200 × 700 at scale 2 gives 2400 × 1400.
    EXPECT_EQ(player->outputSize, QSize(2400, 1400));
    EXPECT_EQ(renderer->clockTime->frame().x(), 1200 - 56 - 620);
    // Layout changes are made without animation, so the clock has nothing to tick.
    EXPECT_FALSE(clock.isTicking());
}

// --- look

TEST_F(WallpaperRendererTest, ApplyLookClampsItsValues)
{
    struct Case {
        OverlayLook look;
        double outerAlpha; // vignette edge
        double tintAlpha;
        double dim;
    };
    const QColor blue(0, 0, 255);
    // The look's fields are dim, tint colour, tint strength, vignette strength and stage opacity.
    // Each strength is clamped to 0…1 before use, so vignette 0.5 gives an outer alpha of 0.92 ×
    // 0.5, and vignette 1.7 gives 0.92.
    for (const Case& c : {Case{{0.2, blue, 0.25, 0.5, 1}, 0.92 * 0.5, 0.25, 0.2},
                          Case{{0, blue, -0.3, 1.7, 1}, 0.92, 0, 0},
                          Case{{-1, blue, 1.5, -0.2, 1}, 0, 1, 0},
                          Case{{2, blue, 0, 0, 1}, 0, 0, 1}}) {
        renderer->applyLook(c.look, false);
        const auto colours = renderer->vignetteLayer->colors();
        ASSERT_EQ(colours.size(), 3u);
        EXPECT_EQ(colours[0].alpha(), 0);
        // The vignette's middle stop carries a quarter of the outer alpha.
        EXPECT_NEAR(colours[1].alphaF(), c.outerAlpha / 0.92 * 0.25, 0.003);
        EXPECT_NEAR(colours[2].alphaF(), c.outerAlpha, 0.003);
        EXPECT_NEAR(renderer->tintLayer->backgroundColor().alphaF(), c.tintAlpha, 0.003);
        EXPECT_EQ(renderer->tintLayer->backgroundColor().rgb(), blue.rgb());
        EXPECT_DOUBLE_EQ(renderer->dimLayer->opacity(), c.dim);
        EXPECT_FALSE(clock.isTicking());
    }
}

TEST_F(WallpaperRendererTest, IdleDimmingKeepsADimmerLookDimmer)
{
    struct Case {
        double dim;
        double idle;
    };
    // The expected values fit 0.6 + 0.4 × the dim clamped to 0…1. For example, 0.5 gives 0.8, −3
    // gives 0.6 and 4 gives 1. Without idle dimming, the dim is just clamped.
    for (const Case c : {Case{0, 0.6}, Case{0.5, 0.8}, Case{1, 1}, Case{-3, 0.6}, Case{4, 1}}) {
        renderer->idleDimmed = true;
        renderer->applyLook(OverlayLook{c.dim, Qt::black, 0, 0, 1}, false);
        EXPECT_NEAR(renderer->dimLayer->opacity(), c.idle, 1e-12) << c.dim;
        renderer->idleDimmed = false;
        renderer->applyLook(OverlayLook{c.dim, Qt::black, 0, 0, 1}, false);
        EXPECT_NEAR(renderer->dimLayer->opacity(), std::clamp(c.dim, 0.0, 1.0), 1e-12);
    }
}

TEST_F(WallpaperRendererTest, AnAnimatedLookMovesOverAThirdOfASecond)
{
    renderer->applyLook(OverlayLook{0.4, Qt::black, 0, 0, 1}, true);
    // An animated look runs under the property key "opacity" for 0.35 s. Once the time is up, the
    // animation is removed from the layer.
    const BasicAnimation* animation = renderer->dimLayer->animation("opacity");
    ASSERT_NE(animation, nullptr);
    EXPECT_DOUBLE_EQ(animation->duration, 0.35);
    EXPECT_DOUBLE_EQ(renderer->dimLayer->presentationOpacity(), 0.0);
    clock.advance(0.35);
    EXPECT_DOUBLE_EQ(renderer->dimLayer->presentationOpacity(), 0.4);
    EXPECT_FALSE(renderer->dimLayer->hasAnimations());
}

TEST_F(WallpaperRendererTest, TheStageStaysHiddenUntilTheFirstRevealThenShowsAtLeastFivePercent)
{
    renderer->applyLook(OverlayLook{0, Qt::black, 0, 0, 0.5}, false);
    // Before the first reveal the stage stays at 0 whatever the look asks. After it, the look's
    // opacity is clamped to 0.05…1.
    EXPECT_EQ(renderer->stage->opacity(), 0);
    playShown(0);
    EXPECT_DOUBLE_EQ(renderer->stage->opacity(), 0.5);
    renderer->applyLook(OverlayLook{0, Qt::black, 0, 0, 0.01}, false);
    EXPECT_DOUBLE_EQ(renderer->stage->opacity(), 0.05);
    renderer->applyLook(OverlayLook{0, Qt::black, 0, 0, 3}, false);
    EXPECT_DOUBLE_EQ(renderer->stage->opacity(), 1.0);
}

TEST_F(WallpaperRendererTest, SetGravityReachesTheCurrentSlotOnly)
{
    auto first = play(0);
    ready(first);
    auto second = play(0.5);
    renderer->setGravity(media::VideoGravity::resize);
    EXPECT_EQ(renderer->gravity, media::VideoGravity::resize);
    EXPECT_EQ(second->gravity, media::VideoGravity::resize);
    // The first generation is already retiring, so it keeps its gravity. The current slot and
    // every later play take the new one.
    EXPECT_EQ(first->gravity, media::VideoGravity::resizeAspectFill);
    auto third = play(0.5);
    EXPECT_EQ(third->gravity, media::VideoGravity::resize);
}

// --- clock

class ClockTextTest : public WallpaperRendererTest {
protected:
    void SetUp() override
    {
        // A fixed instant, so with the fixture's locale and time zone the time and date strings
        // are known.
        scheduler.setNow(Date::fromDateTime(QDateTime(QDate(2024, 1, 9), QTime(21, 41, 30), QTimeZone::utc())));
    }
};

TEST_F(ClockTextTest, UpdateClockDoesNothingWhileTheClockIsOff)
{
    renderer->updateClock();
    // While showsClock is off, updateClock writes neither string.
    EXPECT_TRUE(renderer->clockTime->string().isEmpty());
    EXPECT_TRUE(renderer->clockDate->string().isEmpty());
}

TEST_F(ClockTextTest, UpdateClockWritesTimeAndDateAtOnce)
{
    renderer->showsClock = true;
    renderer->updateClock();
    EXPECT_EQ(renderer->clockTime->string(), QStringLiteral("9:41"));
    EXPECT_EQ(renderer->clockDate->string(), QStringLiteral("Tuesday, January 9"));
    // The text changes at once, without a transition animation.
    EXPECT_FALSE(renderer->clockTime->hasAnimations());
}

// --- fades

TEST_F(WallpaperRendererTest, FadeOpacityAnimatesUnderTheFadeKeyFromWhatIsOnScreen)
{
    auto& layer = *renderer->tintLayer;
    // The model value jumps to the target at once. Only the presentation value moves, under the
    // "fade" key, with ease in and ease out, so halfway through it is at 0.5.
    renderer->fadeOpacity(layer, 0.0f, 1.0);
    EXPECT_EQ(layer.opacity(), 0);
    ASSERT_NE(layer.animation("fade"), nullptr);
    EXPECT_EQ(layer.animation("fade")->timing, TimingFunction::easeInEaseOut);
    EXPECT_EQ(layer.animationKeys(), std::vector<std::string>{"fade"});
    clock.advance(0.5);
    EXPECT_NEAR(layer.presentationOpacity(), 0.5, 1e-4);
    // A new fade starts from the value on screen and replaces the running one.
    renderer->fadeOpacity(layer, 1.0f, 1.0);
    EXPECT_NEAR(std::get<double>(layer.animation("fade")->from), 0.5, 1e-4);
    // A fade of 0.01 s or less is immediate and cancels the running one.
    for (const double duration : {0.01, 0.0}) {
        // A fade of 0.01 s or less is as immediate as one of 0 s.
        renderer->fadeOpacity(layer, 0.3f, 1.0);
        renderer->fadeOpacity(layer, 0.2f, duration);
        EXPECT_FALSE(layer.hasAnimations());
        EXPECT_NEAR(layer.presentationOpacity(), 0.2, 1e-6);
    }
}

// --- occlusion

TEST_F(WallpaperRendererTest, CoveringPausesAndUncoveringResumesUntilTheObserverIsRemoved)
{
    auto player = playShown();
    EXPECT_EQ(player->rate(), 1.0f);
    // pauseWhenHidden is expected to be on by default, so covering the window stops the player.
    window().setVisibleForTest(false);
    EXPECT_FALSE(renderer->isVisible);
    EXPECT_EQ(player->rate(), 0.0f);
    window().setVisibleForTest(true);
    EXPECT_TRUE(renderer->isVisible);
    EXPECT_EQ(player->rate(), 1.0f);
    // Once the observer is released, the window has no observers left and visibility changes no
    // longer reach the renderer.
    renderer->occlusionObserver.reset();
    EXPECT_EQ(window().observerCount(), 0);
    window().setVisibleForTest(false);
    EXPECT_TRUE(renderer->isVisible);
    EXPECT_EQ(player->rate(), 1.0f);
}

TEST_F(WallpaperRendererTest, ARendererMadeForACoveredWindowStartsInvisibleAndPaused)
{
    // The next window the factory makes starts covered, so the new renderer begins invisible and
    // its first player is made paused.
    windows.nextWindowVisible = false;
    renderer = make(screen);
    EXPECT_FALSE(renderer->isVisible);
    auto player = play();
    EXPECT_EQ(player->rate(), 0.0f);
    windows.windows.back()->setVisibleForTest(true);
    EXPECT_EQ(player->rate(), 1.0f);
}

TEST_F(WallpaperRendererTest, ADesktopDrawnOverPausesWhateverPauseWhenHiddenSaysAndIsToldOnce)
{
    std::vector<QString> told;
    renderer->onDesktopDrawnOver = [&](const QString& program) { told.push_back(program); };
    auto player = playShown();
    // Another program drawing over the desktop counts as not visible and pauses playback whatever
    // pauseWhenHidden says. The program's name is reported once per change. told is cleared at the
    // start of each pass, because clearing the drawn-over state lets the next pass report again.
    for (const bool pauseWhenHidden : {true, false}) {
        SCOPED_TRACE(pauseWhenHidden ? "pausing when hidden" : "not pausing when hidden");
        told.clear();
        renderer->pauseWhenHidden = pauseWhenHidden;
        window().setDesktopDrawnOverForTest(QStringLiteral("pcmanfm"));
        EXPECT_EQ(renderer->desktopDrawnOver, QStringLiteral("pcmanfm"));
        EXPECT_FALSE(renderer->isVisible);
        EXPECT_EQ(player->rate(), 0.0f);
        // updatePlayback on its own does not restart the player while the desktop is drawn over.
        renderer->updatePlayback();
        EXPECT_EQ(player->rate(), 0.0f);
        window().setDesktopDrawnOverForTest(QStringLiteral("pcmanfm")); // unchanged: not told again
        window().setDesktopDrawnOverForTest(std::nullopt);
        EXPECT_EQ(renderer->desktopDrawnOver, std::nullopt);
        EXPECT_EQ(player->rate(), 1.0f);
        EXPECT_EQ(told, std::vector<QString>{QStringLiteral("pcmanfm")});
    }
}

TEST_F(WallpaperRendererTest, ARendererMadeUnderAnotherDesktopStartsPausedAndKnowsWhoseItIs)
{
    windows.nextWindowDesktopDrawnOver = QStringLiteral("xfdesktop");
    renderer = make(screen);
    EXPECT_EQ(renderer->desktopDrawnOver, QStringLiteral("xfdesktop"));
    // Pausing does not depend on pauseWhenHidden here either, because the desktop is drawn over
    // from the start.
    renderer->pauseWhenHidden = false;
    auto player = play();
    EXPECT_EQ(player->rate(), 0.0f);
}

// --- close

TEST_F(WallpaperRendererTest, CloseTearsDownEverySlotAndClosesTheWindow)
{
    auto first = play(0);
    ready(first);
    auto second = play(0.5);
    auto third = play(0.5);
    // Closing has to stop and empty every player: the current one, the shown one and the
    // superseded one. It also removes their handlers and every video layer, and closes the window.
    renderer->close();
    for (const auto& player : {first, second, third}) {
        EXPECT_EQ(player->rate(), 0.0f);
        EXPECT_EQ(player->currentItem(), nullptr);
        EXPECT_FALSE(player->hasReadyHandler());
        EXPECT_FALSE(player->hasStatusHandler());
    }
    EXPECT_EQ(renderer->slot, nullptr);
    EXPECT_TRUE(renderer->retiring.empty());
    EXPECT_TRUE(renderer->videoContainer->sublayers().empty());
    EXPECT_TRUE(window().isClosed());
    EXPECT_FALSE(window().orderedIn);
    // Once the window is closed, even flush(true) reports that nothing was drawn.
    EXPECT_FALSE(window().flush(true));
}

// --- play

TEST_F(WallpaperRendererTest, PlaySetsUpAPlayerWithTheRenderersSoundAndRateHiddenUntilReady)
{
    renderer->volume = 0.6f;
    renderer->isMuted = false;
    renderer->rate = 1.5f;
    // A looping play advances into a looping item and needs no end handler. It starts at the
    // renderer's rate, but its layer stays hidden until ready.
    auto looping = play(0.7, true);
    EXPECT_EQ(looping->volume(), 0.6f);
    EXPECT_FALSE(looping->isMuted());
    EXPECT_EQ(looping->actionAtItemEnd(), media::ActionAtItemEnd::advance);
    EXPECT_NE(looping->loopingItem(), nullptr);
    EXPECT_FALSE(looping->hasEndHandler());
    EXPECT_EQ(looping->rate(), 1.5f); // the play rule starts it, hidden until ready
    EXPECT_EQ(renderer->slot->layer->opacity(), 0);
    // The output size is the 1000 × 600 screen at scale 2.
    EXPECT_EQ(looping->outputSize, QSize(2000, 1200));
    EXPECT_EQ(looping->gravity, media::VideoGravity::resizeAspectFill);

    // A single play pauses at the item's end and installs an end handler, which reports the end.
    auto once = play(0.7, false);
    EXPECT_EQ(once->actionAtItemEnd(), media::ActionAtItemEnd::pause);
    EXPECT_EQ(once->loopingItem(), nullptr);
    EXPECT_NE(once->currentItem(), nullptr);
    EXPECT_TRUE(once->hasEndHandler());
}

TEST_F(WallpaperRendererTest, PlaySeeksExactlyOnlyPastFiveHundredthsOfASecondAndNotFromStart)
{
    struct Case {
        bool fromStart;
        MediaTime time;
        bool seeks;
    };
    // A seek happens only when fromStart is off and the time is valid, finite and more than 0.05
    // s. Exactly 0.05 s does not seek, but 0.06 s does. The seek is exact, with zero tolerance on
    // both sides.
    for (const Case c : {Case{true, MediaTime::fromSeconds(12, 600), false},
                         Case{false, MediaTime::fromSeconds(0.05, 600), false},
                         Case{false, MediaTime::fromSeconds(0.06, 600), true},
                         Case{false, MediaTime::invalid(), false}, Case{false, MediaTime::indefiniteTime(), false},
                         Case{false, MediaTime::fromSeconds(12, 600), true}}) {
        auto player = play(0.7, true, c.fromStart, c.time);
        ASSERT_EQ(player->seeks.size(), c.seeks ? 1u : 0u) << c.time.seconds();
        if (c.seeks) {
            EXPECT_EQ(player->seeks[0].time.value, c.time.value);
            EXPECT_EQ(player->seeks[0].toleranceBefore.seconds(), 0);
            EXPECT_EQ(player->seeks[0].toleranceAfter.seconds(), 0);
        }
    }
}

// On the first reveal the new layer shows at once and the whole stage fades from 0 to the look's
// 0.8 over the crossfade, so after 0.35 s of 0.7 it is at 0.4. Later reveals leave the stage alone
// and fade only the new layer in from 0.
TEST_F(WallpaperRendererTest, TheFirstRevealFadesTheStageInAndLaterOnesOnlyTheNewLayer)
{
    renderer->applyLook(OverlayLook{0, Qt::black, 0, 0, 0.8}, false);
    auto first = play(0.7);
    EXPECT_FALSE(renderer->stageShown);
    first->becomeReady(Qt::red);
    EXPECT_FALSE(renderer->slot->revealed); // handed to the main queue first
    scheduler.runPosted();
    EXPECT_TRUE(renderer->stageShown);
    EXPECT_TRUE(renderer->slot->revealed);
    EXPECT_EQ(renderer->slot->layer->opacity(), 1);
    EXPECT_FALSE(renderer->slot->layer->hasAnimations());
    EXPECT_FLOAT_EQ(renderer->stage->opacity(), 0.8f);
    ASSERT_NE(renderer->stage->animation("fade"), nullptr);
    EXPECT_DOUBLE_EQ(renderer->stage->animation("fade")->duration, 0.7);
    clock.advance(0.35);
    EXPECT_NEAR(renderer->stage->presentationOpacity(), 0.4, 1e-4);
    clock.advance(0.35);

    auto second = play(0.4);
    ready(second, Qt::blue);
    EXPECT_FLOAT_EQ(renderer->stage->presentationOpacity(), 0.8f);
    EXPECT_FALSE(renderer->stage->hasAnimations());
    const auto* fade = renderer->slot->layer->animation("fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration, 0.4);
    EXPECT_DOUBLE_EQ(std::get<double>(fade->from), 0.0);
    EXPECT_EQ(first->rate(), 1.0f); // the old video keeps running under the new one
}

TEST_F(WallpaperRendererTest, BeforeTheFirstRevealOnlyTheFirstDrawingIsMadeAsNothingElseShows)
{
    // This flush draws what lies behind the window, so the count below starts from a window that
    // is already drawn.
    window().flush(true); // what lies behind the window
    const int drawn = window().drawCount;
    auto player = play(0.7);
    renderer->applyLook(OverlayLook{0.3, Qt::blue, 0.5, 0.4, 0.9}, false);
    // Nothing shows while the stage is hidden, so neither the new player nor the look change
    // causes a redraw.
    EXPECT_FALSE(window().flush()) << "a player and a look under the hidden stage change nothing on screen";
    ready(player);
    clock.advance(0.05);
    EXPECT_TRUE(window().flush()) << "the stage fading in is drawn";
    // One tick of the stage fade gives exactly one draw.
    EXPECT_EQ(window().drawCount, drawn + 1);
}

TEST_F(WallpaperRendererTest, TwoQuickPlaysRevealOnlyTheSecondAndRetireBothOthersAtTheEndOfItsFade)
{
    auto shown = playShown();
    auto superseded = play(0.5);
    auto latest = play(0.5);
    // The shown generation and the superseded one both wait in retiring.
    ASSERT_EQ(renderer->retiring.size(), 2u);
    ready(superseded);
    // The superseded player became ready, but it is no longer current, so its layer is never
    // revealed.
    EXPECT_FALSE(renderer->retiring[1]->revealed);
    EXPECT_EQ(renderer->videoContainer->sublayers().size(), 3u);
    ready(latest, Qt::blue);
    // Revealing the latest generation takes everything out of retiring. Their layers stay in the
    // container until the new layer's 0.5 s fade ends, and they are then stopped, emptied and
    // removed together.
    EXPECT_TRUE(renderer->retiring.empty());
    clock.advance(0.49);
    EXPECT_EQ(renderer->videoContainer->sublayers().size(), 3u);
    EXPECT_EQ(shown->rate(), 1.0f);
    clock.advance(0.01);
    EXPECT_EQ(renderer->videoContainer->sublayers().size(), 1u);
    EXPECT_EQ(renderer->videoContainer->sublayers().front(), renderer->slot->layer);
    for (const auto& old : {shown, superseded}) {
        EXPECT_EQ(old->rate(), 0.0f);
        EXPECT_EQ(old->currentItem(), nullptr);
    }
}

TEST_F(WallpaperRendererTest, NewerLayersStackAboveOlderOnes)
{
    playShown();
    play(0.5);
    const auto& layers = renderer->videoContainer->sublayers();
    ASSERT_EQ(layers.size(), 2u);
    // The newest generation's layer is the last child, which draws on top.
    EXPECT_EQ(layers.back(), renderer->slot->layer);
}

TEST_F(WallpaperRendererTest, ACrossfadeOfZeroSwitchesAtOnce)
{
    // A crossfade of 0.01 s is treated like 0: the new layer is fully shown at once and the old
    // generation is torn down in the same step.
    for (const double crossfade : {0.0, 0.01}) {
        auto old = playShown();
        auto next = play(crossfade);
        ready(next, Qt::blue);
        EXPECT_DOUBLE_EQ(renderer->slot->layer->presentationOpacity(), 1.0);
        EXPECT_EQ(renderer->videoContainer->sublayers().size(), 1u);
        EXPECT_EQ(old->currentItem(), nullptr);
    }
}

TEST_F(WallpaperRendererTest, ReadinessReportedAfterTheRendererIsGoneIsIgnored)
{
    auto player = play();
    const auto layer = renderer->slot->layer;
    player->becomeReady();
    renderer.reset();
    // The reveal was posted before the renderer was dropped. Destroying the renderer already
    // stopped and emptied the player, and the post then runs without effect.
    scheduler.runPosted();
    // Nothing was revealed: the layer stays hidden, no fade runs, and the player stays stopped and empty.
    EXPECT_EQ(layer->opacity(), 0);
    EXPECT_FALSE(clock.isTicking());
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_FALSE(player->hasStatusHandler());
}

TEST_F(WallpaperRendererTest, ARendererDroppedInTheMiddleOfACrossfadeStopsEveryPlayer)
{
    auto old = playShown();
    auto next = play(0.5);
    ready(next, Qt::blue);
    clock.advance(0.2);
    // Dropping the renderer in the middle of a fade stops both players. It leaves no animation for
    // the clock to tick later.
    renderer.reset();
    for (const auto& player : {old, next}) {
        EXPECT_EQ(player->rate(), 0.0f);
        EXPECT_EQ(player->currentItem(), nullptr);
    }
    clock.advance(1.0);
    EXPECT_FALSE(clock.isTicking());
}

TEST_F(WallpaperRendererTest, PlayAndRevealDoNothingOnceClosed)
{
    auto player = play();
    // Setting the flag directly shows that both the posted reveal and play() check it, without
    // going through close().
    renderer->closed = true;
    player->becomeReady();
    scheduler.runPosted();
    EXPECT_FALSE(renderer->stageShown);
    const auto before = media.players.size();
    renderer->play(newItem(), true, MediaTime::zero(), true, 0.7);
    // No player is made for a play after closing.
    EXPECT_EQ(media.players.size(), before);
}

// --- the play rule

TEST_F(WallpaperRendererTest, CoveredWithPauseWhenHiddenPausesEveryPlayerUntilItIsTurnedOff)
{
    auto old = playShown();
    // The current generation is not ready yet, so the old one is still retiring, and still on
    // screen.
    auto current = play(0.5); // not ready yet: the old one is still retiring, and on screen
    window().setVisibleForTest(false);
    EXPECT_EQ(current->rate(), 0.0f);
    EXPECT_EQ(old->rate(), 0.0f);
    renderer->pauseWhenHidden = false;
    renderer->rate = 0.5f;
    renderer->updatePlayback();
    // Turning the pause off restarts only the current player, at the renderer's new rate. The
    // retiring one stays paused.
    EXPECT_EQ(current->rate(), 0.5f);
    EXPECT_EQ(old->rate(), 0.0f);
}

TEST_F(WallpaperRendererTest, PlayRuleTable)
{
    struct Case {
        bool wants;
        bool visible;
        bool pauseWhenHidden;
        bool plays;
        bool desktopDrawnOver = false;
    };
    auto player = playShown();
    // A player runs only when playback is wanted, the desktop is not drawn over, and the window is
    // either visible or pauseWhenHidden is off.
    for (const Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{true, false, false, true},
                         Case{false, true, true, false}, Case{false, false, false, false},
                         Case{true, false, false, false, true}, Case{true, false, true, false, true}}) {
        renderer->wantsPlayback = c.wants;
        renderer->pauseWhenHidden = c.pauseWhenHidden;
        // The drawn-over state is applied before visibility, so each case's visibility is the last
        // thing set before updatePlayback.
        window().setDesktopDrawnOverForTest(c.desktopDrawnOver ? std::optional(QStringLiteral("caja")) : std::nullopt);
        window().setVisibleForTest(c.visible);
        renderer->updatePlayback();
        EXPECT_EQ(player->rate(), c.plays ? 1.0f : 0.0f)
            << c.wants << c.visible << c.pauseWhenHidden << c.desktopDrawnOver;
    }
}

TEST_F(WallpaperRendererTest, ARateChangeReachesTheCurrentPlayerOnlyAndOnlyWhenItDiffers)
{
    auto old = playShown();
    auto current = play(0.5);
    ready(current);
    const auto changes = current->rateHistory.size();
    renderer->updatePlayback();
    // An unchanged rate is not set again, so the player's rate history does not grow.
    EXPECT_EQ(current->rateHistory.size(), changes);
    renderer->rate = 2.0f;
    renderer->updatePlayback();
    EXPECT_EQ(current->rate(), 2.0f);
    // A rate change reaches only the current player. The retiring one keeps 1 while the crossfade
    // runs.
    EXPECT_EQ(old->rate(), 1.0f);
}

TEST_F(WallpaperRendererTest, UpdatePlaybackWithoutASlotDoesNothing)
{
    // With no generation started, updatePlayback has no player to touch and makes no slot.
    renderer->wantsPlayback = false;
    renderer->updatePlayback();
    EXPECT_EQ(renderer->slot, nullptr);
}

// --- failures and the end

TEST_F(WallpaperRendererTest, TheCurrentGenerationReportsItsFailure)
{
    std::vector<QString> messages;
    renderer->onFailure = [&](const QString& message) { messages.push_back(message); };
    auto player = play();
    // A failure without a message is reported as the default text, and only once the post has run.
    player->failCurrentItem();
    EXPECT_TRUE(messages.empty()); // on the main queue
    scheduler.runPosted();
    player->failCurrentItem(QStringLiteral("Unsupported codec"));
    scheduler.runPosted();
    EXPECT_EQ(messages, (std::vector<QString>{QStringLiteral("The video could not be decoded."),
                                              QStringLiteral("Unsupported codec")}));
    // A failed generation stays current until the next play replaces it.
    EXPECT_EQ(renderer->slot->player, player); // the failed generation stays until replaced
}

TEST_F(WallpaperRendererTest, FailuresOfSupersededOrTornDownGenerationsAreIgnored)
{
    int failures = 0;
    renderer->onFailure = [&](const QString&) { ++failures; };
    auto first = play();
    // Whether a failure is reported is decided when the post runs, not when the failure happens.
    // The first failure therefore goes unreported, and so does the one posted just before close().
    first->failCurrentItem(); // posted while current...
    auto second = play();     // ...but superseded before it runs
    scheduler.runPosted();
    first->failCurrentItem();
    scheduler.runPosted();
    EXPECT_EQ(failures, 0);
    second->failCurrentItem();
    renderer->close();
    scheduler.runPosted();
    EXPECT_EQ(failures, 0);
}

TEST_F(WallpaperRendererTest, ANonLoopingItemReportsItsEndOnceAndALoopingOneNever)
{
    int ends = 0;
    renderer->onPlayedToEnd = [&] { ++ends; };
    auto looping = play(0, true);
    ready(looping);
    // A looping item never reports an end, however often it plays through.
    looping->playToEnd();
    looping->playToEnd();
    EXPECT_EQ(ends, 0);
    auto once = play(0, false);
    ready(once);
    once->playToEnd();
    EXPECT_EQ(ends, 1);
    // A single play reports its end once and is left paused.
    EXPECT_EQ(once->rate(), 0.0f);
}

// --- drawing

TEST_F(WallpaperRendererTest, NothingIsDrawnWhileNothingChanges)
{
    auto player = playShown(0.2);
    window().flush();
    EXPECT_FALSE(window().flush());
    clock.advance(5);
    // Once the fade is over, time passing alone draws nothing and the clock stops ticking.
    EXPECT_FALSE(window().flush());
    EXPECT_FALSE(clock.isTicking());
    // A new video frame, here a new colour from the fake, causes a redraw.
    player->becomeReady(Qt::green); // a new frame
    EXPECT_TRUE(window().flush());
    renderer->wantsPlayback = false;
    renderer->updatePlayback();
    window().flush();
    EXPECT_FALSE(window().flush());
    renderer->applyLook(OverlayLook{0.3, Qt::black, 0, 0, 1}, false);
    EXPECT_TRUE(window().flush());
    // Point (1000, 600) is the centre of the 2000 × 1200 pixel surface. Green video dimmed by 0.3
    // leaves 255 × 0.7 ≈ 178.5 green and no red.
    EXPECT_EQ(window().surface.pixelColor(1000, 600).red(), 0); // green video, dimmed
    EXPECT_NEAR(window().surface.pixelColor(1000, 600).green(), 255 * 0.7, 1.5);
}

TEST_F(WallpaperRendererTest, AnimationsRedrawOnEveryTickAndStopWithTheFade)
{
    auto player = play(0.1);
    ready(player);
    int draws = 0;
    // Five ticks of 0.02 s fill the 0.1 s fade, and each tick draws once.
    for (int i = 0; i < 5; ++i) {
        clock.advance(0.02);
        draws += window().flush() ? 1 : 0;
    }
    EXPECT_EQ(draws, 5);
    // The fade ended on the fifth tick, so the clock stops and the next advance draws nothing.
    EXPECT_FALSE(clock.isTicking());
    clock.advance(0.02);
    EXPECT_FALSE(window().flush());
}

} // namespace
} // namespace dp
