/*
 * Turns text into a local absolute path: text starting with a slash is taken as it is, anything
 * else is parsed strictly as a URL.
 */
#include "library/LocalFileUrl.h"

#include <QDir>
#include <QUrl>

namespace dp {

std::optional<QString> localFilePath(const QString& url)
{
    if (url.startsWith(QLatin1Char('/')))
        return url;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile())
        return std::nullopt;
    const QString host = parsed.host();
    // An empty host, or "localhost" in any case, counts as this machine.
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString path = parsed.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return path;
}

} // namespace dp
