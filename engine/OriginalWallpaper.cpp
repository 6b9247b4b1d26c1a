/*
 * Turns a map of original desktop-picture records, keyed by text, into compact JSON and back. Each
 * record is a JSON object holding a URL and, only when they are set, the scaling, the clipping
 * flag, the dark URL and the style. Decoding treats a missing or null optional field as absent,
 * and rejects the whole input if any record or field has the wrong type.
 */
#include "engine/OriginalWallpaper.h"

#include "platform/foundation/StoredJson.h"

#include <QJsonObject>
#include <cmath>

namespace dp {

namespace {
const QString urlKey = QStringLiteral("url");
const QString scalingKey = QStringLiteral("scaling");
const QString allowClippingKey = QStringLiteral("allowClipping");
const QString darkURLKey = QStringLiteral("darkURL");
const QString styleKey = QStringLiteral("style");

// A whole number from 0 up that fits in 64 bits.
std::optional<quint64> toUnsigned(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Rejects NaN, infinities, negative numbers and fractions; the limit is 2^64, the first double
    // too large for quint64.
    if (!std::isfinite(number) || number < 0 || std::trunc(number) != number || number >= 18446744073709551616.0)
        return std::nullopt;
    return static_cast<quint64>(number);
}
} // namespace

QByteArray encodeOriginalWallpapers(const OriginalWallpapers& originals)
{
    QJsonObject object;
    for (const auto& [key, original] : originals) {
        QJsonObject record{{urlKey, original.url}};
        if (original.scaling)
            record.insert(scalingKey, static_cast<qint64>(*original.scaling));
        if (original.allowClipping)
            record.insert(allowClippingKey, *original.allowClipping);
        if (original.darkURL)
            record.insert(darkURLKey, *original.darkURL);
        if (original.style)
            record.insert(styleKey, *original.style);
        // Each map key becomes one key of the object, with its record as the value.
        object.insert(key, record);
    }
    return json::compact(object);
}

std::optional<OriginalWallpapers> decodeOriginalWallpapers(const QByteArray& bytes)
{
    const std::optional<QJsonValue> parsed = json::parse(bytes);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    OriginalWallpapers originals;
    const QJsonObject object = parsed->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One bad record fails the whole decode instead of being skipped, so the caller gets all
        // records or none.
        if (!it->isObject())
            return std::nullopt;
        const QJsonObject record = it->toObject();
        OriginalWallpaper original;
        const std::optional<QString> url = json::toString(record.value(urlKey));
        if (!url)
            return std::nullopt;
        original.url = *url;
        // A null field counts as a missing one, so an explicit null scaling decodes as absent, not
        // as an error.
        if (const QJsonValue scaling = record.value(scalingKey); !scaling.isUndefined() && !scaling.isNull()) {
            original.scaling = toUnsigned(scaling);
            if (!original.scaling)
                return std::nullopt;
        }
        if (const QJsonValue clipping = record.value(allowClippingKey); !clipping.isUndefined() && !clipping.isNull()) {
            original.allowClipping = json::toBool(clipping);
            if (!original.allowClipping)
                return std::nullopt;
        }
        // The two optional text fields go through the same check by way of member pointers, with
        // the same null and type rules.
        for (const auto& [key, field] : {std::pair{darkURLKey, &OriginalWallpaper::darkURL},
                                         std::pair{styleKey, &OriginalWallpaper::style}}) {
            if (const QJsonValue text = record.value(key); !text.isUndefined() && !text.isNull()) {
                original.*field = json::toString(text);
                if (!(original.*field))
                    return std::nullopt;
            }
        }
        // The keys of a JSON object are unique, so each key gets exactly one record.
        originals.emplace(it.key(), std::move(original));
    }
    return originals;
}

} // namespace dp
