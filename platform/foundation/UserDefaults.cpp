/*
 * Provides typed reads and the data-value encoding on top of a store's raw value() and setValue().
 * Also holds the in-memory store, which keeps a QJsonObject and counts its writes.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Base64.h"

#include <cmath>
#include <limits>

namespace dp {

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const QJsonValue v = value(key);
    if (v.isBool())
        return v.toBool();
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const QJsonValue v = value(key);
    if (v.isDouble())
        return v.toDouble();
    return std::nullopt;
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    constexpr double limit = 9223372036854775808.0; // 2^63
    // Refuses fractions, non-finite values and anything outside qint64's range. 2^63 itself is
    // out, because the largest qint64 is one below it, while -2^63 is in.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -limit || d >= limit)
        return std::nullopt;
    // The checked double converts exactly; for example, 42.0 gives 42. It is also passed as
    // toInteger's default.
    return v.toInteger(static_cast<qint64>(d));
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    const QJsonValue v = value(key);
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    const QJsonValue v = value(key);
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject object = v.toObject();
    const QJsonValue encoded = object.value(QStringLiteral("data"));
    // Only an object with the single key "data" holding a string counts. Extra keys, or a "data"
    // that is not a string, give nothing.
    if (object.size() != 1 || !encoded.isString())
        return std::nullopt;
    return base64::decode(encoded.toString().toLatin1());
}

QJsonValue UserDefaults::dataObject(const QByteArray& bytes)
{
    return dataObjectOfBase64(base64::encode(bytes));
}

QJsonValue UserDefaults::dataObjectOfBase64(const QByteArray& encoded)
{
    // The base64 bytes become the string directly, read as Latin-1.
    return QJsonObject{{QStringLiteral("data"), QJsonValue(QLatin1StringView(encoded))}};
}

void UserDefaults::setData(const QString& key, const QByteArray& bytes)
{
    setValue(key, dataObject(bytes));
}

QJsonValue MemoryUserDefaults::value(const QString& key) const
{
    return values_.value(key);
}

void MemoryUserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    values_.insert(key, value);
    // Every set counts, even one that stores the value already there. Removing an absent key
    // counts too.
    ++writeCount_;
}

void MemoryUserDefaults::remove(const QString& key)
{
    values_.remove(key);
    ++writeCount_;
}

} // namespace dp
