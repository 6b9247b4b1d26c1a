#pragma once

#include <QByteArray>
#include <QString>

namespace dp {

// The name that best tells the user which program made a window, from what the window says of itself: its
// WM_CLASS (instance and class name, each ended by a zero byte), its _NET_WM_NAME and its WM_NAME. The instance
// name when it is the class name in other letters (pcmanfm, Pcmanfm), else the class name, which names the
// program rather than one of its windows (desktop_window, Caja); without a class, the window's title. Another
// program's text: control characters become spaces, blanks are folded, and it is cut to 60 characters. Empty
// when nothing names it.
QString programName(const QByteArray& wmClass, const QString& netWmName, const QString& wmName);

} // namespace dp
