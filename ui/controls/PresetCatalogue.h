#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dp {

class PresetLibrary;

// The preset catalogue as the views see it, with the bundle it lies in.
class PresetCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the program makes the catalogue")
public:
    PresetCatalogue(const PresetLibrary& presets, QString bundleDirectory, QObject* parent = nullptr);

    const PresetLibrary& presets() const { return presets_; }

    // The title a video (a path or a file URL) goes by: a preset's title for a preset file of the bundle, else
    // its file name without the extension.
    Q_INVOKABLE QString titleForVideo(const QString& url) const;

private:
    const PresetLibrary& presets_;
    QString bundleDirectory_;
};

} // namespace dp
