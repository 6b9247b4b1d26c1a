#include "platform/foundation/FileUserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace dp {

FileUserDefaults::FileUserDefaults(QString filePath, Logger log) : filePath_(std::move(filePath)), log_(std::move(log))
{
    load();
}

void FileUserDefaults::load()
{
    QFile file(filePath_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        log_(QStringLiteral("Driftpane: could not read the settings file %1: %2").arg(filePath_, file.errorString()));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        values_ = document.object();
        stored_ = values_;
        return;
    }
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = filePath_ + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = filePath_ + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(filePath_, aside)) {
        movedAside_ = aside;
        log_(QStringLiteral("Driftpane: the settings file could not be read and was moved to %1; starting with defaults")
                 .arg(aside));
    } else {
        log_(QStringLiteral("Driftpane: the settings file %1 could not be read; starting with defaults").arg(filePath_));
    }
}

void FileUserDefaults::didChange()
{
    // A removal of an absent key, or a value set again unchanged, leaves the file as it is (each write is synced
    // to the disk, and a first launch removes many keys that were never there).
    if (values_ == stored_)
        return;
    const QFileInfo info(filePath_);
    if (!QDir().mkpath(info.absolutePath())) {
        log_(QStringLiteral("Driftpane: could not create the folder of %1").arg(filePath_));
        return;
    }
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly)) {
        log_(QStringLiteral("Driftpane: could not write %1: %2").arg(filePath_, file.errorString()));
        return;
    }
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        log_(QStringLiteral("Driftpane: could not write %1: %2").arg(filePath_, file.errorString()));
        return;
    }
    stored_ = values_;
}

} // namespace dp
