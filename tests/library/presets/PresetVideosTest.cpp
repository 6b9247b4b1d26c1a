/*
 * Checks the preset video files in the bundle folder named by DRIFTPANE_BUNDLE_DIR against the
 * PresetLibrary catalogue. The helpers work out each preset's preview sizes from the build's
 * DRIFTPANE_PRESET_SIZE and name the preview files. They also run ffprobe and ffmpeg as child
 * processes and walk an MP4's top-level boxes. One test compares the folder's file list with the
 * catalogue, one probes each file's stream format, frame count and box order, and one decodes each
 * clip's last and first two seconds to check the loop point. All three read the same catalogue and
 * folder, so a preset added to one must be added to the other.
 */
#include "library/PresetLibrary.h"
#include "platform/foundation/Locations.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace dp;

namespace {

QString bundleDirectory()
{
    // Empty when the variable is unset; the first test asserts it is set, since the paths built
    // from it would otherwise point at /LivePresets at the file system root.
    return qEnvironmentVariable("DRIFTPANE_BUNDLE_DIR");
}

QString presetsDirectory()
{
    return bundleDirectory() + QStringLiteral("/LivePresets");
}

std::string text(const QString& value)
{
    return value.toStdString();
}

// Runs a program to completion and returns its standard output. Any of these records a non-fatal
// test failure with the program's standard error and returns an empty array: a start failure, a
// run longer than 60 seconds, a crash or a non-zero exit code. Callers then go on with empty data
// and fail their own checks.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << text(program) << " failed: " << process.readAllStandardError().toStdString();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// The names of the top-level boxes of an MP4 file, in order.
QStringList topLevelBoxes(const QString& path)
{
    QFile file(path);
    QStringList boxes;
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    qint64 offset = 0;
    // Each box starts with a 32-bit big-endian size that counts its own header, then a
    // four-character type; a size of 1 means a 64-bit size follows in bytes 8 to 16, which is why
    // 16 bytes are read. The loop needs 8 bytes left for a header.
    while (offset + 8 <= file.size()) {
        file.seek(offset);
        const QByteArray header = file.read(16);
        quint64 size = qFromBigEndian<quint32>(header.constData());
        // The 64-bit size is used only when all 16 bytes were read; otherwise size stays 1 and the
        // walk stops below.
        if (size == 1 && header.size() == 16)
            size = qFromBigEndian<quint64>(header.constData() + 8);
        boxes.append(QString::fromLatin1(header.mid(4, 4)));
        // A size of 0 (a box running to the end of the file) or anything under the 8-byte header
        // cannot move the offset forward, so the walk stops after recording that box's name.
        if (size < 8)
            break;
        offset += qint64(size);
    }
    return boxes;
}

QSize presetSize()
{
    // The macro is a "<width>x<height>" string; a missing part reads as 0 through value() and
    // toInt().
    const QStringList size = QStringLiteral(DRIFTPANE_PRESET_SIZE).split(QLatin1Char('x'));
    return QSize(size.value(0).toInt(), size.value(1).toInt());
}

// The preview copies the build makes of each preset: its shape at 1080, 540 and 270 pixels high, those below its
// own height, widths rounded to even.
QList<QSize> previewSizes()
{
    QList<QSize> sizes;
    const QSize preset = presetSize();
    // Width keeps the preset's aspect ratio, halved, rounded and doubled so it is even: a 1000x700
    // preset at 270 high gives 1000·270/700 = 385.7, half is 192.9, rounded 193, so 386. Heights
    // at or above the preset's own are skipped.
    for (const int height : {1080, 540, 270}) {
        if (height < preset.height())
            sizes.append(QSize(int(std::lround(double(preset.width()) * height / preset.height() / 2)) * 2, height));
    }
    return sizes;
}

// "<name>.preview-<W>x<H>.mp4" for a preset file "<name>.mp4".
QString previewFileName(const LivePreset& preset, QSize size)
{
    // The size goes between name and extension: "sky.mp4" at 960x540 gives
    // "sky.preview-960x540.mp4".
    return splitExtension(preset.filename).name + QStringLiteral(".preview-%1x%2.").arg(size.width()).arg(size.height())
           + splitExtension(preset.filename).extension;
}

} // namespace

TEST(PresetVideos, TheBundleHoldsExactlyTheCataloguesFilesAndTheirPreviewCopies)
{
    ASSERT_FALSE(bundleDirectory().isEmpty());
    // QDir::Hidden counts hidden files too, so a stray dot file in the folder fails the
    // comparison.
    const QStringList found = QDir(presetsDirectory()).entryList(QDir::Files | QDir::Hidden);
    const PresetLibrary catalogue;
    // Every catalogue file plus one preview per size; comparing sets catches both missing and
    // extra files, and the joined list in the message shows what was found.
    QSet<QString> expected;
    for (const LivePreset& preset : catalogue.presets()) {
        expected.insert(preset.filename);
        for (const QSize size : previewSizes())
            expected.insert(previewFileName(preset, size));
    }
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), expected) << text(found.join(QStringLiteral(" / ")));
    // Ties the count to the preset height: a preset taller than 1080 gets all three previews, one
    // between 540 and 1080 gets the 540 and 270 copies.
    EXPECT_EQ(previewSizes().size(), presetSize().height() > 1080 ? 3 : 2);

    // Only the bundle directory is given; each preset's URL must come out as the plain path of its
    // file in LivePresets under it.
    const Locations locations(QString(), QString(), bundleDirectory(), QString());
    for (const LivePreset& preset : catalogue.presets())
        EXPECT_EQ(preset.url(locations), presetsDirectory() + QLatin1Char('/') + preset.filename) << text(preset.title);
}

// The preview copies too: they must hold the same frames at the same times, or a preview's loop would not match.
TEST(PresetVideos, AreH264At30FramesASecondForTheirListedLength)
{
    // Each file to probe, with the preset it belongs to and the frame size it must have: the
    // preset size for the main file, the preview size for each copy.
    struct File {
        LivePreset preset;
        QString filename;
        QSize size;
    };
    QList<File> files;
    const PresetLibrary catalogue;
    for (const LivePreset& preset : catalogue.presets()) {
        files.append({preset, preset.filename, presetSize()});
        for (const QSize size : previewSizes())
            files.append({preset, previewFileName(preset, size), size});
    }
    for (const auto& [preset, filename, size] : files) {
        SCOPED_TRACE(text(filename));
        const QString path = presetsDirectory() + QLatin1Char('/') + filename;
        // The "file:" prefix makes ffprobe read the argument as a local path; -count_packets fills
        // nb_read_packets by reading the whole stream.
        const QJsonObject probe = QJsonDocument::fromJson(
                                      run(QStringLiteral("ffprobe"),
                                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_packets"),
                                           QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"),
                                           QStringLiteral("file:") + path}))
                                      .object();
        const QJsonArray streams = probe.value(QStringLiteral("streams")).toArray();
        // An ASSERT here returns from the whole test body, so one bad file stops the checks of the
        // files after it.
        ASSERT_EQ(streams.size(), 1) << "one video stream, no sound";
        const QJsonObject video = streams[0].toObject();
        // The listed duration is text such as "20s": without the 's' it reads as 20 seconds, so
        // 600 packets are expected at 30 frames a second. Text that does not parse gives 0.
        const int seconds = QString(preset.duration).remove(QLatin1Char('s')).toInt();
        EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
        EXPECT_EQ(video.value(QStringLiteral("pix_fmt")).toString(), QStringLiteral("yuv420p"));
        EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), size.width());
        EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), size.height());
        EXPECT_EQ(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("30/1"));
        // ffprobe writes the packet count as a JSON string, hence toString before toInt.
        EXPECT_EQ(video.value(QStringLiteral("nb_read_packets")).toString().toInt(), seconds * 30);

        const QStringList boxes = topLevelBoxes(path);
        ASSERT_TRUE(boxes.contains(QStringLiteral("moov")) && boxes.contains(QStringLiteral("mdat")));
        // With moov first a player has the index before the media data; a missing box would give
        // indexOf −1, which the ASSERT above rules out.
        EXPECT_LT(boxes.indexOf(QStringLiteral("moov")), boxes.indexOf(QStringLiteral("mdat"))) << "faststart";
    }
}

// Each clip is periodic over its length: the step from its last frame back to its first is no bigger than the
// steps between neighbouring frames around it, and the picture does move. The first and last two seconds are
// compared, small and grey.
TEST(PresetVideos, LoopWithoutAJump)
{
    // Bytes per decoded frame: 64×36 one-byte grey pixels.
    constexpr int side = 64 * 36;
    const PresetLibrary catalogue;
    for (const LivePreset& preset : catalogue.presets()) {
        SCOPED_TRACE(text(preset.title));
        // The "file:" form keeps ffmpeg from reading the path as another protocol.
        const QString path = QStringLiteral("file:") + presetsDirectory() + QLatin1Char('/') + preset.filename;
        // The last two seconds, then the first two.
        const QByteArray frames = run(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-sseof"), QStringLiteral("-2"),
             QStringLiteral("-i"), path, QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-i"), path,
             QStringLiteral("-filter_complex"),
             QStringLiteral("[0][1]concat=n=2:v=1:a=0,scale=64:36,format=gray"), QStringLiteral("-f"),
             QStringLiteral("rawvideo"), QStringLiteral("-")});
        // -sseof -2 starts the first input two seconds before its end and -t 2 keeps the first two
        // seconds of the second. At 30 frames a second that is 60 + 60 frames, so frame 59 is the
        // clip's last and frame 60 its first. Integer division drops any partial trailing frame.
        const qsizetype count = frames.size() / side;
        ASSERT_EQ(count, 120);
        // Mean absolute grey difference between two frames, from 0 to 255.
        auto difference = [&](qsizetype a, qsizetype b) {
            double sum = 0;
            for (int i = 0; i < side; ++i)
                sum += std::abs(int(quint8(frames[a * side + i])) - int(quint8(frames[b * side + i])));
            return sum / side;
        };
        double largestStep = 0;
        // The step from 59 to 60 is the wrap itself, so it stays out of the steps it is measured
        // against.
        for (qsizetype i = 0; i + 1 < count; ++i) {
            if (i != 59)
                largestStep = std::max(largestStep, difference(i, i + 1));
        }
        // A still clip gives 0 for every step and would pass the wrap check trivially.
        EXPECT_GT(largestStep, 0.05) << "the picture moves";
        // Allows a quarter more than the largest ordinary step plus half a grey level: with a
        // largest step of 2.0 the wrap may differ by up to 3.0.
        EXPECT_LE(difference(59, 60), 1.25 * largestStep + 0.5) << "from the last frame to the first";
    }
}
