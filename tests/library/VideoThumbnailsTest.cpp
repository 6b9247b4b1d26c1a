/*
 * Tests for VideoThumbnails, run against a FakeMediaEngine that shares the fake scheduler, with a
 * fake background queue. request() drives one generateThumbnail call through posted main-thread
 * work, then background work, then the posted completion, and returns what arrived. The tests
 * check the frame request's size, tolerances and time, a cache keyed by the URL as given and
 * capped at cacheLimit, that failures are not cached, and what happens when the maker is destroyed
 * or a request is cancelled at each stage.
 */
#include "library/VideoThumbnails.h"
#include "platform/media/FakeMedia.h"
#include "tests/support/FakeFoundation.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

using media::FakeAsset;
using media::MediaTime;
using media::PlayableAndDuration;
using media::Result;

// A solid image of the given size, which the fake asset returns as its frame.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

class VideoThumbnailsTest : public ::testing::Test {
protected:
    QUrl video(const QString& name) { return QUrl::fromLocalFile(QStringLiteral("/videos/") + name); }

    // A video at `url` with this duration whose frame can be made.
    void provide(const QUrl& url, Result<PlayableAndDuration> duration, QSize size = QSize(640, 360))
    {
        // Setup keyed by local file path; it runs for every asset the engine opens for that file,
        // so each retry gets the same duration and frame.
        engine.assetSetup[url.toLocalFile()] = [duration, size](FakeAsset& asset) {
            asset.playableAndDuration = duration;
            asset.image = picture(size);
        };
    }

    // Asks for a thumbnail and runs the work it starts; gives what arrived (nothing when nothing arrived).
    std::optional<std::optional<QImage>> request(const QUrl& url, double maxSize = 640)
    {
        // The outer optional stays empty if the callback never ran; the inner one is empty when
        // the callback was given no image.
        std::optional<std::optional<QImage>> result;
        thumbnails->generateThumbnail(url, maxSize, [&](std::optional<QImage> image) { result = image; });
        // Completions are posted back after the background work, so the scheduler is drained both
        // before and after the background queue.
        services.scheduler.runPosted();
        services.background.runAll();
        services.scheduler.runPosted();
        return result;
    }

    test::FakeFoundation services;
    media::FakeMediaEngine engine{&services.scheduler};
    std::unique_ptr<VideoThumbnails> thumbnails =
        std::make_unique<VideoThumbnails>(engine, services.scheduler, services.background);
};

TEST_F(VideoThumbnailsTest, makesTheFrameWithTheBoundAndTolerances)
{
    const QUrl url = video(QStringLiteral("beach.mov"));
    provide(url, PlayableAndDuration{true, MediaTime::fromSeconds(20, 600)});
    const auto result = request(url);
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->size(), QSize(640, 360));

    ASSERT_EQ(engine.assets.size(), 1u);
    ASSERT_EQ(engine.assets[0]->imageRequests.size(), 1u);
    const media::ImageRequest& asked = engine.assets[0]->imageRequests[0];
    // The bound is a square of maxSize on each side.
    EXPECT_EQ(asked.maximumSize, QSize(640, 640));
    EXPECT_EQ(asked.toleranceBefore, 1.0);
    EXPECT_EQ(asked.toleranceAfter, 1.0);
    EXPECT_TRUE(asked.appliesPreferredTransform);
    // A 20 s clip's third is about 6.7 s, which is capped at 1 s, i.e. 600 on a 600 timescale.
    EXPECT_EQ(asked.time.timescale, 600);
    EXPECT_EQ(asked.time.value, 600);
}

TEST_F(VideoThumbnailsTest, secondRequestComesFromTheCacheWithoutOpeningTheFile)
{
    const QUrl url = video(QStringLiteral("beach.mov"));
    provide(url, PlayableAndDuration{true, MediaTime::fromSeconds(20, 600)});
    ASSERT_TRUE(request(url)->has_value());
    std::optional<QImage> again;
    thumbnails->generateThumbnail(url, 640, [&](std::optional<QImage> image) { again = image; });
    // A cached thumbnail is handed over synchronously, with no posted or background work run
    // first.
    ASSERT_TRUE(again.has_value()); // at once, before any work runs
    EXPECT_EQ(again->size(), QSize(640, 360));
    EXPECT_EQ(engine.assets.size(), 1u);
}

struct TimeCase {
    const char* name;
    Result<PlayableAndDuration> duration;
    MediaTime expected;
};

class ThumbnailTimeTest : public VideoThumbnailsTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ThumbnailTimeTest, frameIsAThirdOfTheDurationAtMostOneSecond)
{
    const QUrl url = video(QStringLiteral("clip.mp4"));
    provide(url, GetParam().duration);
    ASSERT_TRUE(request(url)->has_value());
    const MediaTime asked = engine.assets[0]->imageRequests.at(0).time;
    EXPECT_EQ(asked.value, GetParam().expected.value);
    EXPECT_EQ(asked.timescale, GetParam().expected.timescale);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, ThumbnailTimeTest,
    ::testing::Values(
        TimeCase{"shortClip", PlayableAndDuration{true, MediaTime::fromSeconds(0.6, 600)}, {120, 600, 1}},
        TimeCase{"oneAndAHalf", PlayableAndDuration{true, MediaTime::fromSeconds(1.5, 600)}, {300, 600, 1}},
        TimeCase{"tenMinutes", PlayableAndDuration{true, MediaTime::fromSeconds(600, 600)}, {600, 600, 1}},
        TimeCase{"indefinite", PlayableAndDuration{true, MediaTime::indefiniteTime()}, {600, 600, 1}},
        TimeCase{"unloadable", Result<PlayableAndDuration>::failure(QStringLiteral("unreadable")), {600, 600, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoThumbnailsTest, failureGivesNoneAndIsNotRemembered)
{
    // No setup for this file, so opening fails; the callback gets no image and nothing is cached.
    const QUrl url = video(QStringLiteral("notes.txt"));
    const auto first = request(url);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->has_value());
    EXPECT_EQ(thumbnails->cachedCount(), 0);

    provide(url, PlayableAndDuration{true, MediaTime::fromSeconds(3, 600)});
    const auto second = request(url);
    ASSERT_TRUE(second->has_value());
    // The second request opens the file again, because the failure was not remembered.
    EXPECT_EQ(engine.assets.size(), 2u); // tried again
}

TEST_F(VideoThumbnailsTest, cacheKeysAreTheUrlsAsGiven)
{
    const QUrl plain(QStringLiteral("file:///videos/a.mp4"));
    // The "./" spelling is not standardized, so it gets its own asset and its own cache slot.
    const QUrl other(QStringLiteral("file:///videos/./a.mp4"));
    provide(plain, PlayableAndDuration{true, MediaTime::fromSeconds(3, 600)});
    provide(other, PlayableAndDuration{true, MediaTime::fromSeconds(3, 600)});
    ASSERT_TRUE(request(plain)->has_value());
    ASSERT_TRUE(request(other)->has_value());
    EXPECT_EQ(engine.assets.size(), 2u);
    EXPECT_EQ(thumbnails->cachedCount(), 2);
}

TEST_F(VideoThumbnailsTest, cacheHoldsAtMostItsLimit)
{
    // Five more distinct URLs than the limit; the cache size must stay at exactly cacheLimit.
    for (int i = 0; i < VideoThumbnails::cacheLimit + 5; ++i) {
        const QUrl url = video(QStringLiteral("clip-%1.mp4").arg(i));
        provide(url, PlayableAndDuration{true, MediaTime::fromSeconds(3, 600)}, QSize(64, 36));
        ASSERT_TRUE(request(url)->has_value());
    }
    EXPECT_EQ(thumbnails->cachedCount(), VideoThumbnails::cacheLimit);
}

TEST_F(VideoThumbnailsTest, nothingArrivesOnceTheMakerIsGone)
{
    const QUrl url = video(QStringLiteral("beach.mov"));
    provide(url, PlayableAndDuration{true, MediaTime::fromSeconds(20, 600)});
    bool called = false;
    thumbnails->generateThumbnail(url, 640, [&](std::optional<QImage>) { called = true; });
    services.scheduler.runPosted();
    // Destroying the maker after its posted work has run but before the background work means the
    // callback is never called.
    thumbnails.reset();
    services.background.runAll();
    services.scheduler.runPosted();
    EXPECT_FALSE(called);
}

TEST_F(VideoThumbnailsTest, aCalledOffRequestSkipsTheWorkNotYetBegun)
{
    const QUrl url = video(QStringLiteral("beach.mov"));
    provide(url, PlayableAndDuration{true, MediaTime::fromSeconds(20, 600)});
    bool called = false;
    const auto done = [&](std::optional<QImage>) { called = true; };

    // Called off before it starts: the video is not even opened.
    auto cancelled = std::make_shared<std::atomic<bool>>(true);
    thumbnails->generateThumbnail(url, 640, done, cancelled);
    EXPECT_TRUE(engine.assets.empty());

    // Called off while the video is being opened: no frame is made.
    cancelled = std::make_shared<std::atomic<bool>>(false);
    thumbnails->generateThumbnail(url, 640, done, cancelled);
    ASSERT_EQ(engine.assets.size(), 1u);
    *cancelled = true;
    services.scheduler.runPosted();
    services.background.runAll();
    services.scheduler.runPosted();
    EXPECT_TRUE(engine.assets[0]->imageRequests.empty());
    EXPECT_FALSE(called);

    // Called off while the frame is made: it is kept for later, but not given.
    cancelled = std::make_shared<std::atomic<bool>>(false);
    thumbnails->generateThumbnail(url, 640, done, cancelled);
    services.scheduler.runPosted();
    services.background.runAll();
    *cancelled = true;
    services.scheduler.runPosted();
    EXPECT_EQ(engine.assets.back()->imageRequests.size(), 1u);
    EXPECT_FALSE(called);
    EXPECT_TRUE(thumbnails->isCached(url));
}

} // namespace
} // namespace dp
