/*
 * Finds the smaller preview copies beside a video by file name and picks which file to decode for
 * a target pixel size. The lookup lists the video's folder once, parses the size out of each
 * matching name and sorts the copies by area. The pick walks that list smallest first and takes
 * the first copy within the enlargement limit.
 */
#include "ui/gallery/PreviewRenditions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace dp {

namespace {

// A copy may be stretched by at most this factor, up to 10%, to fill the target.
constexpr double kLargestEnlargement = 1.1;

} // namespace

QList<PreviewRendition> previewRenditionsOf(const QString& videoPath)
{
    const QFileInfo video(videoPath);
    // completeBaseName drops only the last suffix, so "a.b.mp4" looks for names starting
    // "a.b.preview-".
    const QString prefix = video.completeBaseName() + QStringLiteral(".preview-");
    const QString suffix = QLatin1Char('.') + video.suffix();
    // Each side has one to five digits with no leading zero, so parsed sizes run from 1 to 99999
    // and are never empty.
    static const QRegularExpression sizePattern(QStringLiteral("^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$"));

    QList<PreviewRendition> renditions;
    const QFileInfoList entries = QDir(video.path()).entryInfoList(QDir::Files);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // A name with nothing between prefix and suffix, such as "clip.preview-.mp4" for
        // "clip.mp4", is skipped.
        if (!name.startsWith(prefix) || !name.endsWith(suffix) || name.size() <= prefix.size() + suffix.size())
            continue;
        const QRegularExpressionMatch size =
            sizePattern.match(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()));
        if (size.hasMatch())
            renditions.append({entry.filePath(), QSize(size.captured(1).toInt(), size.captured(2).toInt())});
    }
    std::sort(renditions.begin(), renditions.end(), [](const PreviewRendition& a, const PreviewRendition& b) {
        // Areas are computed in 64 bits: 99999 × 99999 overflows int.
        return qint64(a.size.width()) * a.size.height() < qint64(b.size.width()) * b.size.height();
    });
    return renditions;
}

QString previewSourceFor(const QString& videoPath, const QList<PreviewRendition>& renditions, QSize pixelSize)
{
    if (pixelSize.isEmpty())
        return videoPath;
    for (const PreviewRendition& rendition : renditions) {
        // An empty size would mean a division by zero; parsed copies never have one, but callers
        // may pass any list.
        if (rendition.size.isEmpty())
            continue;
        // Aspect fill must cover both sides, so the larger ratio counts. For a 1920×1080 target, a
        // 1280×720 copy needs 1.5 and is passed over; a 1760×990 copy needs about 1.09 and is
        // taken.
        const double enlargement = std::max(double(pixelSize.width()) / rendition.size.width(),
                                            double(pixelSize.height()) / rendition.size.height());
        if (enlargement <= kLargestEnlargement)
            return rendition.path;
    }
    return videoPath;
}

} // namespace dp
