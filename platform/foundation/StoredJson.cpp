/*
 * Converts values to and from the stored JSON form. The readers return nothing, instead of a
 * default, when the value's JSON type or content does not fit.
 */
#include "platform/foundation/StoredJson.h"

#include <QJsonDocument>
#include <cmath>

namespace dp::json {

QJsonValue fromDate(Date date)
{
    return date.referenceSeconds();
}

QJsonValue fromUuid(const QUuid& uuid)
{
    // For example, 36 characters with dashes and the hex digits upper-cased.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QJsonValue fromBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<Date> toDate(const QJsonValue& value)
{
    // A non-finite number is refused, as is a value that is not a number.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return Date::fromReferenceSeconds(value.toDouble());
}

std::optional<QUuid> toUuid(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // Only the bare 36-character form is taken. A braced form, which fromString would also accept,
    // is longer and so is refused.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    // fromString gives the null UUID for unreadable text, so a null result is accepted only when
    // the text itself spells the null UUID.
    if (uuid.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

std::optional<QByteArray> toBytes(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // AbortOnBase64DecodingErrors makes invalid base64 fail instead of being skipped, and the
    // result then converts to false.
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QString> toString(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> toBool(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QJsonValue> parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // Only an array or an object at the top level is returned; any other document gives nothing.
    if (document.isArray())
        return QJsonValue(document.array());
    if (document.isObject())
        return QJsonValue(document.object());
    return std::nullopt;
}

} // namespace dp::json
