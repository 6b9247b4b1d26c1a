#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace dp {

// Where a window with a remembered frame goes: the frame as it was while it still lies (in part) on one of the
// `screens`; otherwise, and without a frame, a window of `size` (no larger than the primary screen allows, no
// smaller than `minimum`) centred on the primary screen, the first of `screens`.
QRect placeWindow(const std::optional<QRect>& remembered, const QList<QRect>& screens, QSize size, QSize minimum);

// A frame as the user defaults keep it, "x y width height", and back; nothing for text that isn't one.
QString frameText(const QRect& frame);
std::optional<QRect> frameFromText(const QString& text);

} // namespace dp
