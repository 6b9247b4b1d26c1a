/*
 * Names stills by a hash of their video's path, and normalizes paths and file URLs so that stills
 * can be found and compared.
 */
#include "engine/StillFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace dp {

QString stillFileName(const QString& standardizedVideoPath)
{
    const QByteArray digest = QCryptographicHash::hash(standardizedVideoPath.toUtf8(), QCryptographicHash::Sha256);
    // 8 bytes become 16 hex digits, which is exactly what isStillFileName's pattern accepts.
    return QStringLiteral("still-") + QString::fromLatin1(digest.left(8).toHex()) + QStringLiteral(".jpg");
}

bool isStillFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^still-[0-9a-f]{16}\\.jpg$"));
    return pattern.match(name).hasMatch();
}

QString standardizedPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

std::optional<QString> standardizedLocalPath(const QString& fileURL)
{
    const QUrl url(fileURL);
    // Invalid text, non-file schemes and empty local paths all give nothing.
    if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
        return std::nullopt;
    return standardizedPath(url.toLocalFile());
}

QString fileURLText(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace dp
