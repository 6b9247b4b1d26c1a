#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace dp {

// A smaller copy of a video that the build put beside it for previews: "<name>.preview-<W>x<H>.<extension>" in
// the video's folder, with the same frames at the same times.
struct PreviewRendition {
    QString path;
    QSize size;

    friend bool operator==(const PreviewRendition&, const PreviewRendition&) = default;
};

// The preview copies of the video at `videoPath`, smallest first; none for a video without any.
QList<PreviewRendition> previewRenditionsOf(const QString& videoPath);

// The file to decode to show a video filling `pixelSize` (aspect fill): the smallest copy that needs no more than
// a tenth of enlargement to fill it, else the video itself (which is larger than all its copies). An empty size
// gives the video itself.
QString previewSourceFor(const QString& videoPath, const QList<PreviewRendition>& renditions, QSize pixelSize);

} // namespace dp
