/*
 * Formats one-based playlist row numbers, zero-padded to two digits.
 */
#include "ui/controls/ControlTexts.h"

namespace dp {

QString playlistRowNumber(qint64 index)
{
    // Index 0 gives "01", index 99 gives "100".
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace dp
