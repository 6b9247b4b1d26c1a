#include "platform/foundation/FileUserDefaults.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/FreshPages.h"
#include "platform/foundation/SettingsFileScan.h"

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

constexpr QByteArrayView kDataOpen(R"({"data":")");
constexpr QByteArrayView kDataClose(R"("})");

// `"key":{"data":"<base64 of bytes>"}`, base64 needing no escapes, made in `storage` when it has room.
QByteArray dataMember(const QByteArray& keyPart, QByteArrayView bytes, QByteArray storage = {})
{
    QByteArray member = std::move(storage);
    member.resize(0);
    const qsizetype size = keyPart.size() + kDataOpen.size() + (bytes.size() + 2) / 3 * 4 + kDataClose.size();
    if (member.capacity() < size) {
        member.reserve(size);
        populatePages(member.data(), size);
    }
    member.append(keyPart).append(kDataOpen);
    base64::append(member, bytes);
    member.append(kDataClose);
    return member;
}

// The same from base64 text.
QByteArray dataMemberOfText(const QByteArray& keyPart, QByteArrayView encoded)
{
    QByteArray member;
    member.reserve(keyPart.size() + kDataOpen.size() + encoded.size() + kDataClose.size());
    member.append(keyPart).append(kDataOpen).append(encoded).append(kDataClose);
    return member;
}

// The whole of an open file, read into pages made present at once.
QByteArray readWhole(QFile& file)
{
    QByteArray bytes(file.size(), Qt::Uninitialized);
    populatePages(bytes.data(), bytes.size());
    const qint64 read = file.read(bytes.data(), bytes.size());
    bytes.resize(std::max<qint64>(read, 0));
    bytes.append(file.readAll()); // what the file grew by meanwhile
    return bytes;
}

} // namespace

FileUserDefaults::FileUserDefaults(QString filePath, Logger log, Executor* writer,
                                   AtomicFileWriter::WriteFile writeFile)
    : filePath_(std::move(filePath)), log_(std::move(log)), writer_(filePath_, log_, writer, std::move(writeFile))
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
    QByteArray bytes = readWhole(file);
    file.close();
    // Data values are taken from the file as they stand, the largest in the file's own storage; the JSON parser
    // reads the rest.
    const std::optional<ScannedSettingsFile> scanned = scanSettingsFile(bytes);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(scanned ? scanned->rest : bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        values_ = document.object();
        if (scanned)
            keepDataValues(*scanned, std::move(bytes));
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

void FileUserDefaults::keepDataValues(const ScannedSettingsFile& scanned, QByteArray file)
{
    const auto largest = std::max_element(
        scanned.dataValues.begin(), scanned.dataValues.end(),
        [](const auto& a, const auto& b) { return a.valueEnd - a.valueStart < b.valueEnd - b.valueStart; });
    for (auto value = scanned.dataValues.begin(); value != scanned.dataValues.end(); ++value) {
        const QByteArray keyPart = compactKey(value->key);
        const QByteArrayView inFile = QByteArrayView(file).sliced(value->keyStart, value->valueEnd - value->keyStart);
        QByteArray member;
        const bool contiguous = inFile.startsWith(keyPart)
                                && inFile.size() - keyPart.size() == value->valueEnd - value->valueStart;
        if (value == largest && contiguous) {
            member = std::move(file); // the file's storage, cut down to the member without copying
            member.remove(0, value->keyStart);
            member.truncate(inFile.size());
        } else {
            member = keyPart;
            member.append(QByteArrayView(file).sliced(value->valueStart, value->valueEnd - value->valueStart));
        }
        members_.insert(value->key, std::move(member));
        dataTextStarts_.insert(value->key, keyPart.size() + kDataOpen.size());
    }
}

QJsonValue FileUserDefaults::value(const QString& key) const
{
    if (dataTextStarts_.contains(key))
        return dataObjectOfBase64(dataTextOf(key).toByteArray());
    return MemoryUserDefaults::value(key);
}

const QJsonObject& FileUserDefaults::values() const
{
    if (dataTextStarts_.isEmpty())
        return values_;
    shownValues_ = values_;
    for (auto it = dataTextStarts_.constBegin(); it != dataTextStarts_.constEnd(); ++it)
        shownValues_.insert(it.key(), value(it.key()));
    return shownValues_;
}

std::optional<QByteArray> FileUserDefaults::dataValue(const QString& key) const
{
    if (dataTextStarts_.contains(key))
        return base64::decode(dataTextOf(key));
    return MemoryUserDefaults::dataValue(key);
}

QByteArrayView FileUserDefaults::dataTextOf(const QString& key) const
{
    const QByteArray& member = *members_.constFind(key);
    const qsizetype start = dataTextStarts_.value(key);
    return QByteArrayView(member).sliced(start, member.size() - start - kDataClose.size());
}

void FileUserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    const bool valueChanged = this->value(key) != value;
    dataTextStarts_.remove(key);
    MemoryUserDefaults::setValue(key, value);
    if (valueChanged)
        members_.remove(key);
    writeAfterChange(valueChanged);
}

void FileUserDefaults::remove(const QString& key)
{
    const bool valueChanged = values_.contains(key);
    dataTextStarts_.remove(key);
    MemoryUserDefaults::remove(key);
    members_.remove(key);
    spareMembers_.remove(key);
    writeAfterChange(valueChanged);
}

void FileUserDefaults::setData(const QString& key, const QByteArray& bytes)
{
    // Made in the storage of the key's part before last, unless a write still holds it.
    QByteArray storage = spareMembers_.take(key);
    if (!storage.isDetached())
        storage = QByteArray();
    const QByteArray keyPart = compactKey(key);
    QByteArray member = dataMember(keyPart, bytes, std::move(storage));
    const qsizetype textStart = keyPart.size() + kDataOpen.size();

    const auto known = members_.find(key);
    bool valueChanged = true;
    if (known == members_.end()) {
        valueChanged = storedDataDiffers(
            key, QByteArrayView(member).sliced(textStart, member.size() - textStart - kDataClose.size()));
        members_.insert(key, std::move(member));
    } else if (*known != member) {
        std::swap(*known, member);
        spareMembers_.insert(key, std::move(member));
    } else {
        valueChanged = false;
        spareMembers_.insert(key, std::move(member)); // the part the file holds stays
    }
    MemoryUserDefaults::setValue(key, QJsonValue(QJsonValue::Null));
    dataTextStarts_.insert(key, textStart);
    writeAfterChange(valueChanged);
}

// Whether the key's value, as read from the file or set as a JSON value, is other than the data value `encoded`.
bool FileUserDefaults::storedDataDiffers(const QString& key, QByteArrayView encoded) const
{
    const QJsonValue stored = MemoryUserDefaults::value(key);
    const QJsonObject object = stored.toObject();
    const QJsonValue text = object.value(kDataKey);
    return !stored.isObject() || object.size() != 1 || !text.isString()
           || text.toString() != QLatin1StringView(encoded.data(), encoded.size());
}

void FileUserDefaults::writeAfterChange(bool valueChanged)
{
    // A removal of an absent key, or a value set again unchanged, leaves the file as it is (each write is synced
    // to the disk, and a first launch removes many keys that were never there).
    if (!valueChanged && !writer_.lastWriteFailed())
        return;
    writer_.write(fileContents());
}

QByteArrayList FileUserDefaults::fileContents()
{
    static const QByteArray open("{"), comma(","), close("}");
    // The keys in the object's own order, which is the order QJsonDocument writes them in.
    QByteArrayList pieces;
    pieces.reserve(values_.size() * 2 + 1);
    pieces.append(open);
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it) {
        if (it != values_.constBegin())
            pieces.append(comma);
        auto member = members_.find(it.key());
        if (member == members_.end())
            member = members_.insert(it.key(), memberOf(it.key(), it.value()));
        pieces.append(*member);
    }
    pieces.append(close);
    return pieces;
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
                return dataMemberOfText(compactKey(key), text.toLatin1());
        }
    }
    return compactMember(key, value);
}

} // namespace dp
