#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

// The stored JSON form shared by everything the program persists: dates as seconds since 2001-01-01 UTC with
// fraction, UUIDs as their upper-case 36-character text, bytes as base64, absent optionals left out, compact output.
namespace dp::json {

QJsonValue fromDate(Date date);
QJsonValue fromUuid(const QUuid& uuid);
QJsonValue fromBytes(const QByteArray& bytes);

// Readers: nothing when the value is absent or of the wrong type.
std::optional<Date> toDate(const QJsonValue& value);
std::optional<QUuid> toUuid(const QJsonValue& value);
std::optional<QByteArray> toBytes(const QJsonValue& value);
std::optional<QString> toString(const QJsonValue& value);
std::optional<bool> toBool(const QJsonValue& value);

QByteArray compact(const QJsonObject& object);
QByteArray compact(const QJsonArray& array);

// The parsed top-level value, nothing when the bytes are not JSON.
std::optional<QJsonValue> parse(const QByteArray& bytes);

} // namespace dp::json
