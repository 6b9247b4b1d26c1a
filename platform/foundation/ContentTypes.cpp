/*
 * Answers content-type questions: a static test for movie types, the MIME-database lookups by
 * content and by name, and a fallback that tries the file's content first and then its name's
 * extension. The fallback calls the two virtual lookups, so every subclass gets it.
 */
#include "platform/foundation/ContentTypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace dp {

bool ContentTypes::isMovieType(const QString& type)
{
    static const QStringList extra = {QStringLiteral("application/mp4"), QStringLiteral("video/quicktime"),
                                      QStringLiteral("video/mp4"), QStringLiteral("video/x-m4v")};
    return type.startsWith(QLatin1String("video/")) || extra.contains(type);
}

std::optional<QString> ContentTypes::typeOfFileOrName(const QString& path) const
{
    if (auto type = typeOfFile(path))
        return type;
    return typeForFileName(QFileInfo(path).fileName());
}

std::optional<QString> MimeContentTypes::typeOfFile(const QString& path) const
{
    const QFileInfo info(path);
    // A directory is looked up even when it can't be read; any other file that is missing or
    // unreadable gives nothing, so typeOfFileOrName falls back to its name.
    if (!info.exists() || (!info.isDir() && !info.isReadable()))
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchDefault);
    if (!type.isValid())
        return std::nullopt;
    return type.name();
}

std::optional<QString> MimeContentTypes::typeForFileName(const QString& fileName) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // Matching by extension alone gives the default type for an unknown extension; that counts as
    // no type.
    if (!type.isValid() || type.isDefault())
        return std::nullopt;
    return type.name();
}

} // namespace dp
