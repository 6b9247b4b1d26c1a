/*
 * Places a window from a remembered frame and converts frames to and from the text "x y width
 * height". placeWindow treats the first rectangle in screens as the primary one, and frameFromText
 * accepts only four integers with a positive width and height.
 */
#include "app/WindowFrame.h"

#include <QStringList>
#include <algorithm>

namespace dp {

QRect placeWindow(const std::optional<QRect>& remembered, const QList<QRect>& screens, QSize size, QSize minimum)
{
    // A remembered frame that overlaps any screen at all is kept unchanged, including its size.
    if (remembered)
        for (const QRect& screen : screens)
            if (screen.intersects(*remembered))
                return *remembered;
    // With no screens, only the size is kept, placed at the origin; the minimum is not applied
    // here.
    if (screens.isEmpty())
        return QRect(QPoint(0, 0), remembered ? remembered->size() : size);
    const QRect primary = screens.front();
    const QSize wanted = remembered ? remembered->size() : size;
    // The minimum wins over the screen: 3000x2000 wanted on a 1920x1080 primary gives 1920x1080,
    // but a 640x480 primary with an 800x600 minimum gives 800x600.
    const QSize fitted = wanted.boundedTo(primary.size()).expandedTo(minimum);
    QRect frame(QPoint(0, 0), fitted);
    frame.moveCenter(primary.center());
    return frame;
}

QString frameText(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> frameFromText(const QString& text)
{
    // The text is split on single spaces, so "1  2 3 4" yields five parts and is rejected.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // A zero or negative size is rejected, for example "10 20 0 5".
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace dp
