#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dp {

enum class MoodPreset;

// The symbol a mood's tile shows.
QString moodSymbolName(MoodPreset mood);

// The moods as the views show them: Moods.names (the eight raw values in order) and Moods.symbol(name).
class Moods : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)
public:
    using QObject::QObject;

    static QStringList names();
    // The symbol of the mood whose raw value is `name`; empty for any other text.
    Q_INVOKABLE QString symbol(const QString& name) const;
};

} // namespace dp
