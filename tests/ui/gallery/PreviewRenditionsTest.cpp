/*
 * Tests how a preview file is chosen and found. previewSourceFor picks from copies listed smallest
 * first the smallest one that fills the view, falling back to the video. previewRenditionsOf lists
 * the files beside a video named "<name>.preview-WxH.mp4", smallest first.
 */
#include "ui/gallery/PreviewRenditions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dp {
namespace {

TEST(PreviewRenditions, TheSmallestCopyThatFillsTheViewIsChosen)
{
    const QList<PreviewRendition> copies = {
        {QStringLiteral("s"), QSize(480, 270)}, {QStringLiteral("m"), QSize(960, 540)},
        {QStringLiteral("l"), QSize(1920, 1080)}};
    // Each copy is 16:9. Filling 850×420 needs 850×478, more than s but within m. 1000×420 needs
    // 1000×563, about 4 % over m, and is still given m. 1100×420 needs about 15 % more than m and
    // gets l. 2200×1000 is too big even for l and gets the video.
    const struct {
        QSize shown;
        const char* source;
    } cases[] = {
        {QSize(), "video"},
        {QSize(230, 130), "s"},   // a card
        {QSize(460, 260), "s"},   // a card on a screen of two pixels per point
        {QSize(480, 270), "s"},   // the detail sheet's header
        {QSize(850, 420), "m"},   // the hero: 850 × 478 of the picture fill it
        {QSize(1000, 420), "m"},  // enlarged by 4 %
        {QSize(1100, 420), "l"},  // 15 % would be too much
        {QSize(1700, 956), "l"},
        {QSize(100, 800), "l"},   // tall: the height decides
        {QSize(2200, 1000), "video"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(previewSourceFor(QStringLiteral("video"), copies, c.shown), QString::fromLatin1(c.source))
            << c.shown.width() << "x" << c.shown.height();
    // With no copies the video itself is decoded.
    EXPECT_EQ(previewSourceFor(QStringLiteral("video"), {}, QSize(230, 130)), QStringLiteral("video"));
}

TEST(PreviewRenditions, OnlyCopiesOfTheVideoBesideItAreFoundSmallestFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString car = QStringLiteral("Car 4k wallpaper");
    const QString eye = QStringLiteral("Anime Red Eye👁️ 4K Wallpaper | Intense Gaze For PC #eye");
    // Only two names match: a malformed size, a zero width, another extension, a trailing suffix,
    // a shorter base name and unrelated files are all skipped.
    for (const QString& name : {car + ".mp4", car + ".preview-960x540.mp4", car + ".preview-480x270.mp4",
                                car + ".preview-x.mp4", car + ".preview-0x270.mp4", car + ".preview-480x270.mov",
                                car + ".preview-480x270.mp4.partial", QStringLiteral("Car 4k.preview-240x135.mp4"),
                                QStringLiteral("Other.mp4"), eye + ".mp4", eye + ".preview-480x270.mp4"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(car + ".preview-240x135.mp4")); // a folder, not a copy

    // Sorted by size, although the 960×540 file was written first.
    const QList<PreviewRendition> expected = {
        {folder.filePath(car + ".preview-480x270.mp4"), QSize(480, 270)},
        {folder.filePath(car + ".preview-960x540.mp4"), QSize(960, 540)}};
    EXPECT_EQ(previewRenditionsOf(folder.filePath(car + ".mp4")), expected);
    EXPECT_EQ(previewRenditionsOf(folder.filePath(eye + ".mp4")),
              (QList<PreviewRendition>{{folder.filePath(eye + ".preview-480x270.mp4"), QSize(480, 270)}}));
    EXPECT_TRUE(previewRenditionsOf(folder.filePath(QStringLiteral("Other.mp4"))).isEmpty());
    // A folder that doesn't exist gives an empty list.
    EXPECT_TRUE(previewRenditionsOf(folder.filePath(QStringLiteral("missing/Other.mp4"))).isEmpty());
}

} // namespace
} // namespace dp
