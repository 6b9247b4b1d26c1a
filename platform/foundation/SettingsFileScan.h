#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace dp {

// A settings file (one JSON object) with its data values ({"data":"<base64>"}, written compact) found without
// parsing them, so that a large one need not become a JSON value when it is read.
struct ScannedSettingsFile {
    struct DataValue {
        QString key;
        qsizetype keyStart = 0;  // the key's opening quote
        qsizetype valueStart = 0; // the value's opening brace
        qsizetype valueEnd = 0;   // just past its closing brace
    };
    // The file with each of those values replaced by null: valid JSON exactly when the file is.
    QByteArray rest;
    QList<DataValue> dataValues;
};

// Nothing when the file holds no such value, or has a form the scan leaves to the JSON parser (a key with escapes,
// a key given twice, anything but an object at the top).
std::optional<ScannedSettingsFile> scanSettingsFile(QByteArrayView file);

} // namespace dp
