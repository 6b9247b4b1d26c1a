#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The number of a playlist row: the one-based position with at least two digits ("01", "10", "100").
QString playlistRowNumber(qint64 index);

// The texts of the shared controls for QML: ControlTexts.playlistRowNumber(index).
class ControlTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString playlistRowNumber(qint64 index) const { return dp::playlistRowNumber(index); }
};

} // namespace dp
