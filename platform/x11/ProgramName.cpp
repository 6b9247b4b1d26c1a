/*
 * Picks a program's display name from a window's WM_CLASS and its titles, cleaning each candidate
 * the same way before comparing or returning it.
 */
#include "platform/x11/ProgramName.h"

#include <QList>

namespace dp {

namespace {

constexpr qsizetype longestName = 60;

QString plainText(const QString& text)
{
    QString plain = text;
    // Control, format and line or paragraph separator characters become spaces so that
    // simplified() folds them with the other blanks; cutting afterwards can leave a trailing
    // blank, hence trimmed().
    for (QChar& c : plain)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    plain = plain.simplified();
    if (plain.size() > longestName)
        plain = plain.left(longestName).trimmed();
    return plain;
}

} // namespace

QString programName(const QByteArray& wmClass, const QString& netWmName, const QString& wmName)
{
    // value() gives an empty array for a missing part, so a WM_CLASS without a class name falls
    // through to the titles.
    const QList<QByteArray> parts = wmClass.split('\0');
    const QString instance = plainText(QString::fromLatin1(parts.value(0)));
    const QString className = plainText(QString::fromLatin1(parts.value(1)));
    if (!instance.isEmpty() && instance.compare(className, Qt::CaseInsensitive) == 0)
        return instance;
    if (!className.isEmpty())
        return className;
    // When there is no class name, the instance comes last, after both titles.
    for (const QString& title : {netWmName, wmName, instance})
        if (const QString plain = plainText(title); !plain.isEmpty())
            return plain;
    return QString();
}

} // namespace dp
