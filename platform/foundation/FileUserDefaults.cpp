#include "platform/foundation/FileUserDefaults.h"

#include "platform/foundation/Base64.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <algorithm>

namespace dp {
namespace {

const QLatin1StringView kDataKey("data");

// The compact JSON of an object of one member, without its braces: `"key":value`, as QJsonDocument writes it.
QByteArray compactMember(const QString& key, const QJsonValue& value)
{
    const QByteArray object = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
    return object.sliced(1, object.size() - 2);
}

// `"key":`
QByteArray compactKey(const QString& key)
{
    QByteArray member = compactMember(key, QJsonValue(QJsonValue::Null));
    member.chop(4); // null
    return member;
}

bool isBase64Text(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/'
               || u == '=';
    });
}

// `"key":{"data":"<encoded>"}`: base64 text needs no escapes.
QByteArray dataMember(const QString& key, QByteArrayView encoded)
{
    const QByteArray keyPart = compactKey(key);
    constexpr QByteArrayView open(R"({"data":")"), close(R"("})");
    QByteArray member;
    member.reserve(keyPart.size() + open.size() + encoded.size() + close.size());
    member.append(keyPart).append(open).append(encoded).append(close);
    return member;
}

} // namespace

FileUserDefaults::FileUserDefaults(QString filePath, Logger log, Executor* writer)
    : filePath_(std::move(filePath)), log_(std::move(log)), writer_(filePath_, log_, writer)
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

void FileUserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    const bool valueChanged = values_.value(key) != value;
    MemoryUserDefaults::setValue(key, value);
    changed(key, valueChanged);
}

void FileUserDefaults::remove(const QString& key)
{
    const bool valueChanged = values_.contains(key);
    MemoryUserDefaults::remove(key);
    changed(key, valueChanged);
}

void FileUserDefaults::setData(const QString& key, const QByteArray& bytes)
{
    const QByteArray encoded = base64::encode(bytes);
    QByteArray member = dataMember(key, encoded);
    const QJsonValue value = dataObjectOfBase64(encoded);
    const auto known = members_.constFind(key);
    const bool valueChanged = known != members_.constEnd() ? *known != member : values_.value(key) != value;
    MemoryUserDefaults::setValue(key, value);
    changed(key, valueChanged, std::move(member));
}

void FileUserDefaults::changed(const QString& key, bool valueChanged, std::optional<QByteArray> member)
{
    // A removal of an absent key, or a value set again unchanged, leaves the file as it is (each write is synced
    // to the disk, and a first launch removes many keys that were never there).
    if (!valueChanged && !writer_.lastWriteFailed())
        return;
    if (member)
        members_.insert(key, std::move(*member));
    else
        members_.remove(key);
    writer_.write(fileContents());
}

QByteArray FileUserDefaults::fileContents()
{
    // The keys in the object's own order, which is the order QJsonDocument writes them in.
    qsizetype size = 2 + values_.size();
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it) {
        auto member = members_.find(it.key());
        if (member == members_.end())
            member = members_.insert(it.key(), memberOf(it.key(), it.value()));
        size += member->size();
    }
    QByteArray contents;
    contents.reserve(size);
    contents.append('{');
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it) {
        if (it != values_.constBegin())
            contents.append(',');
        contents.append(members_.value(it.key()));
    }
    contents.append('}');
    return contents;
}

QByteArray FileUserDefaults::memberOf(const QString& key, const QJsonValue& value) const
{
    // A large data value is made from its text, without a JSON document of its own.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QJsonValue encoded = object.value(kDataKey);
        if (object.size() == 1 && encoded.isString()) {
            const QString text = encoded.toString();
            if (isBase64Text(text))
                return dataMember(key, text.toLatin1());
        }
    }
    return compactMember(key, value);
}

} // namespace dp
