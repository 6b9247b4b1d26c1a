/*
 * Tests FfmpegAsset on generated clips and damaged files. Loads run as jobs on the fake
 * foundation's background executor and answer through its scheduler, so complete() drives both
 * queues before it reads a result. The tests cover metadata and a first image for each supported
 * codec and container, fractional frame rates, rotation, audio-only files and bad inputs, as well
 * as protocol-like names and video compositions. They also check the asset's prepareToPlay path,
 * with its single prepared session, and the engine handing back an asset that is still waiting for
 * a player.
 */
#include "platform/media/FfmpegAsset.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/PlaybackSession.h"
#include "platform/media/PlayerItem.h"
#include "tests/support/FakeFoundation.h"
#include "tests/support/VideoClips.h"

#include <QDir>
#include <gtest/gtest.h>

namespace dp::media {
namespace {

using test::ClipSpec;

// Runs one asynchronous load to its completion on the main thread and gives its result.
template <typename T, typename Start>
Result<T> complete(test::FakeFoundation& services, Start start)
{
    // Stays empty if the callback never runs, which the EXPECT below reports.
    std::optional<Result<T>> result;
    start([&](Result<T> value) { result = std::move(value); });
    // Background jobs run before posted main-thread work, so a completion that a job posts is
    // delivered within this call.
    services.background.runAll();
    services.scheduler.runPosted();
    EXPECT_TRUE(result.has_value());
    // A failure stands in for a missing answer, so callers can go on without crashing.
    return result ? *result : Result<T>::failure(QStringLiteral("never completed"));
}

class FfmpegAssetTest : public ::testing::Test {
protected:
    std::shared_ptr<FfmpegAsset> open(const QString& path)
    {
        // The asset uses the fixture's scheduler and executor, which are the queues complete()
        // runs.
        return std::make_shared<FfmpegAsset>(path, services.scheduler, services.background);
    }
    Result<PlayableAndDuration> playableAndDuration(Asset& asset)
    {
        // The lambda captures by reference, and complete() has finished with it before returning,
        // so asset outlives every use.
        return complete<PlayableAndDuration>(services, [&](auto done) { asset.loadPlayableAndDuration(done); });
    }
    Result<std::vector<VideoTrackInfo>> tracks(Asset& asset)
    {
        return complete<std::vector<VideoTrackInfo>>(services, [&](auto done) { asset.loadVideoTracks(done); });
    }
    Result<VideoTrackInfo> trackProperties(Asset& asset, int index)
    {
        return complete<VideoTrackInfo>(services,
                                        [&](auto done) { asset.loadTrackProperties(index, done); });
    }

    test::FakeFoundation services;
};

struct FormatCase {
    const char* name;
    ClipSpec::Codec codec;
    const char* container;
};

class FfmpegAssetFormatTest : public FfmpegAssetTest, public ::testing::WithParamInterface<FormatCase> {};

// The expected 160x90 size, 1 s duration and 30 fps are what the default ClipSpec produces.
TEST_P(FfmpegAssetFormatTest, describesAndShowsEverySupportedFormat)
{
    ClipSpec spec;
    spec.codec = GetParam().codec;
    spec.container = QString::fromLatin1(GetParam().container);
    spec.colour = QColor(40, 160, 220);
    auto asset = open(test::clipPath(spec));

    auto loaded = playableAndDuration(*asset);
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    EXPECT_TRUE(loaded->isPlayable);
    EXPECT_NEAR(loaded->duration.seconds(), 1.0, 0.05);

    auto videoTracks = tracks(*asset);
    ASSERT_TRUE(videoTracks.ok());
    ASSERT_EQ(videoTracks->size(), 1u);
    auto properties = trackProperties(*asset, 0);
    ASSERT_TRUE(properties.ok());
    EXPECT_EQ(properties->naturalSize, QSizeF(160, 90));
    EXPECT_TRUE(properties->preferredTransform.isIdentity());
    EXPECT_NEAR(properties->nominalFrameRate, 30.0, 0.01);
    // There is one track, so index 1 is out of range and fails.
    EXPECT_FALSE(trackProperties(*asset, 1).ok());

    auto image = asset->copyImage(ImageRequest{});
    ASSERT_TRUE(image.ok()) << image.error().toStdString();
    EXPECT_EQ(image->size(), QSize(160, 90));
    // The image comes out as Format_RGB32, with the colour at the centre within 8 levels of the
    // encoded one to allow for codec loss.
    EXPECT_EQ(image->format(), QImage::Format_RGB32);
    const QColor centre = image->pixelColor(80, 45);
    EXPECT_NEAR(centre.red(), 40, 8);
    EXPECT_NEAR(centre.green(), 160, 8);
    EXPECT_NEAR(centre.blue(), 220, 8);
    // The top-left pixel is checked as well, so that alpha is full across the image and not only
    // at the centre.
    EXPECT_EQ(qAlpha(image->pixel(0, 0)), 255);
}

// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(Formats, FfmpegAssetFormatTest,
                         ::testing::Values(FormatCase{"h264_mp4", ClipSpec::Codec::h264, "mp4"},
                                           FormatCase{"h264_m4v", ClipSpec::Codec::h264, "m4v"},
                                           FormatCase{"hevc_mp4", ClipSpec::Codec::hevc, "mp4"},
                                           FormatCase{"hevc_mov", ClipSpec::Codec::hevc, "mov"},
                                           FormatCase{"prores_mov", ClipSpec::Codec::prores, "mov"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FfmpegAssetTest, fractionalFrameRateIsReportedAsNominal)
{
    ClipSpec spec;
    // 30000/1001 is about 29.97 fps, and it must be reported as that rather than rounded to 30.
    spec.frameRate = QStringLiteral("30000/1001");
    auto properties = trackProperties(*open(test::clipPath(spec)), 0);
    ASSERT_TRUE(properties.ok());
    EXPECT_NEAR(properties->nominalFrameRate, 29.97, 0.01);
}

TEST_F(FfmpegAssetTest, rotatedVideoHasAQuarterTurnAndComesOutUpright)
{
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::quadrants;
    spec.rotation = 90;
    auto asset = open(test::clipPath(spec));
    auto properties = trackProperties(*asset, 0);
    ASSERT_TRUE(properties.ok());
    EXPECT_EQ(properties->naturalSize, QSizeF(160, 90));
    // The preferred transform takes the 160x90 coded rectangle onto 90x160 at the origin: a
    // quarter turn with its offset folded in.
    EXPECT_EQ(properties->preferredTransform.mapRect(QRectF(0, 0, 160, 90)), QRectF(0, 0, 90, 160));

    // The red top-left quarter of the coded picture ends where ffmpeg itself shows it for this tag.
    auto image = asset->copyImage(ImageRequest{});
    ASSERT_TRUE(image.ok());
    ASSERT_EQ(image->size(), QSize(90, 160));
    // In the upright 90x160 image, (20, 140) lies in the lower-left quarter and (70, 20) in the
    // upper-right one.
    EXPECT_GT(image->pixelColor(20, 140).red(), 200);
    EXPECT_LT(image->pixelColor(70, 20).red(), 60);

    ImageRequest asCoded;
    asCoded.appliesPreferredTransform = false;
    // With the transform turned off, the picture keeps its coded size.
    EXPECT_EQ(asset->copyImage(asCoded)->size(), QSize(160, 90));
}

TEST_F(FfmpegAssetTest, audioOnlyFileHasNoVideoTrackAndNoPicture)
{
    ClipSpec spec;
    spec.video = false;
    spec.audio = true;
    auto asset = open(test::clipPath(spec));
    auto loaded = playableAndDuration(*asset);
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded->isPlayable);
    auto videoTracks = tracks(*asset);
    ASSERT_TRUE(videoTracks.ok());
    EXPECT_TRUE(videoTracks->empty());
    EXPECT_FALSE(trackProperties(*asset, 0).ok());
    EXPECT_FALSE(asset->copyImage(ImageRequest{}).ok());
    // Without a video track no composition is made, even with an empty handler.
    EXPECT_EQ(asset->makeVideoComposition({}), nullptr);
}

struct BadInput {
    const char* name;
    // The path is a function of the foundation so that cases can make files under the test's own
    // root.
    std::function<QString(test::FakeFoundation&)> path;
};

class FfmpegAssetBadInputTest : public FfmpegAssetTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(FfmpegAssetBadInputTest, everyLoadFailsWithAText)
{
    // Every entry point on a bad file must fail, and the failing ones that carry text must carry a
    // non-empty message.
    auto asset = open(GetParam().path(services));
    const auto loaded = playableAndDuration(*asset);
    ASSERT_FALSE(loaded.ok());
    EXPECT_FALSE(loaded.error().isEmpty());
    EXPECT_FALSE(tracks(*asset).ok());
    EXPECT_FALSE(trackProperties(*asset, 0).ok());
    EXPECT_FALSE(asset->videoTracks().ok());
    const auto image = asset->copyImage(ImageRequest{});
    ASSERT_FALSE(image.ok());
    EXPECT_FALSE(image.error().isEmpty());
    EXPECT_EQ(asset->makeVideoComposition({}), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FfmpegAssetBadInputTest,
    ::testing::Values(
        BadInput{"zeroBytes", [](auto&) { return test::damagedClipPath(test::DamagedClip::empty); }},
        BadInput{"truncated", [](auto&) { return test::damagedClipPath(test::DamagedClip::truncated); }},
        BadInput{"randomBytes", [](auto&) { return test::damagedClipPath(test::DamagedClip::randomBytes); }},
        BadInput{"hugePicture", [](auto&) { return test::damagedClipPath(test::DamagedClip::hugePicture); }},
        BadInput{"directory", [](test::FakeFoundation& s) { return s.root.path(); }},
        BadInput{"directoryNamedLikeAVideo",
                 [](test::FakeFoundation& s) {
                     // A directory whose name has a video extension, so that a check on the name
                     // alone would not reject it.
                     QDir().mkpath(s.root.filePath(QStringLiteral("folder.mp4")));
                     return s.root.filePath(QStringLiteral("folder.mp4"));
                 }},
        BadInput{"missing", [](test::FakeFoundation& s) { return s.root.filePath(QStringLiteral("gone.mp4")); }},
        BadInput{"empty path", [](auto&) { return QString(); }}),
    [](const auto& info) {
        std::string name = info.param.name;
        // gtest allows only letters, digits and underscores in parameter names, so "empty path"
        // becomes "empty_path".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(FfmpegAssetTest, protocolLikeFileNameIsReadAsAFile)
{
    // A relative name that looks like a protocol ("concat:…") must still be a plain file name.
    ClipSpec spec;
    const QString source = test::clipPath(spec);
    const QString folder = services.root.filePath(QStringLiteral("work"));
    QDir().mkpath(folder);
    // The copy sits inside the work folder under the name concat:clip.mp4.
    const QString odd = folder + QStringLiteral("/concat:clip.mp4");
    ASSERT_TRUE(QFile::copy(source, odd));
    const QString previous = QDir::currentPath();
    // The working directory changes so that the relative name resolves to the copy. It is put back
    // before any ASSERT can return early.
    QDir::setCurrent(folder);
    auto loaded = playableAndDuration(*open(QStringLiteral("concat:clip.mp4")));
    QDir::setCurrent(previous);
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    EXPECT_TRUE(loaded->isPlayable);
}

TEST_F(FfmpegAssetTest, compositionIsMadeOnlyForAVideo)
{
    auto asset = open(test::clipPath(ClipSpec{}));
    // A handler gives a filtering composition. An empty std::function still gives a composition,
    // but one that does not filter.
    auto filtering = asset->makeVideoComposition([](QImage&) {});
    ASSERT_NE(filtering, nullptr);
    EXPECT_TRUE(filtering->filtersFrames());
    auto plain = asset->makeVideoComposition({});
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->filtersFrames());
}

TEST_F(FfmpegAssetTest, loadsOfAnAssetThatIsGoneStillComplete)
{
    std::optional<Result<PlayableAndDuration>> result;
    // The asset is a temporary and is destroyed at the end of this statement, before its job runs,
    // yet the callback still comes with a good result.
    open(test::clipPath(ClipSpec{}))->loadPlayableAndDuration([&](auto value) { result = value; });
    services.background.runAll();
    services.scheduler.runPosted();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok());
}

TEST_F(FfmpegAssetTest, preparedToPlayItOpensTheFileOnceAndKeepsTheFirstPictureForOnePlayer)
{
    ClipSpec spec;
    spec.size = QSize(320, 180);
    auto asset = open(test::clipPath(spec));
    asset->prepareToPlay(QSize(160, 90), VideoGravity::resizeAspectFill);
    // The second call is ignored, so the first picture is made at 160x90 with aspect fill.
    asset->prepareToPlay(QSize(640, 360), VideoGravity::resize); // the first wish holds
    // The asset waits for a player as soon as preparation is asked for, before any job has run.
    EXPECT_TRUE(asset->awaitsPlayer());
    const auto loaded = playableAndDuration(*asset); // runs the preparation too
    ASSERT_TRUE(loaded.ok());
    // Once the load has completed, no job is left pending, preparation included.
    EXPECT_EQ(services.background.pendingCount(), 0);

    const auto session = asset->takePreparedSession();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->usable());
    ASSERT_TRUE(session->firstPicture.has_value());
    // The first picture has the size asked for (160x90), not the clip's 320x180, and it is the
    // frame at position 0.
    EXPECT_EQ(session->firstPicture->image.size(), QSize(160, 90));
    EXPECT_EQ(session->firstPicture->picture.position, 0);
    EXPECT_FALSE(asset->awaitsPlayer());
    // The session is handed over only once: after the first take, the asset no longer waits and a
    // second take gets null.
    EXPECT_EQ(asset->takePreparedSession(), nullptr) << "one player takes it";
}

TEST_F(FfmpegAssetTest, aFileThatCannotBePlayedPreparesNothing)
{
    const QString notAVideo = test::damagedClipPath(test::DamagedClip::randomBytes);
    auto asset = open(notAVideo);
    asset->prepareToPlay(QSize(160, 90), VideoGravity::resizeAspectFill);
    EXPECT_FALSE(playableAndDuration(*asset).ok());
    // A failed open leaves no session to take.
    EXPECT_EQ(asset->takePreparedSession(), nullptr);
}

TEST_F(FfmpegAssetTest, theEngineGivesTheAssetPreparedForAFileUntilAPlayerTookIt)
{
    // The engine gets no clock here, and an audio factory that returns no output.
    FfmpegMediaEngine engine(services.scheduler, services.background, nullptr,
                             [] { return std::unique_ptr<AudioOutput>(); });
    const QString clip = test::clipPath(ClipSpec{});
    const auto first = engine.makeAsset(clip);
    // Without a prepared asset, each makeAsset call for the same path gives a new object.
    EXPECT_NE(engine.makeAsset(clip), first) << "nothing prepared: a new asset";
    const auto prepared = engine.makeAsset(clip);
    prepared->prepareToPlay(QSize(160, 90), VideoGravity::resizeAspectFill);
    // An asset that has been asked to prepare is returned for its path both before and after its
    // job runs.
    EXPECT_EQ(engine.makeAsset(clip), prepared);
    services.background.runAll();
    EXPECT_EQ(engine.makeAsset(clip), prepared);

    // Once a player has taken the session, the engine makes new assets again.
    static_cast<FfmpegAsset&>(*prepared).takePreparedSession();
    EXPECT_NE(engine.makeAsset(clip), prepared);
}

} // namespace
} // namespace dp::media
