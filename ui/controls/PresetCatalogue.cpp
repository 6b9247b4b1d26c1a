/*
 * Gives the preset library to QML and resolves video titles against the bundle directory given at
 * construction.
 */
#include "ui/controls/PresetCatalogue.h"

#include "library/PresetLibrary.h"

#include <QUrl>

namespace dp {

PresetCatalogue::PresetCatalogue(const PresetLibrary& presets, QString bundleDirectory, QObject* parent)
    : QObject(parent), presets_(presets), bundleDirectory_(std::move(bundleDirectory))
{
}

QString PresetCatalogue::titleForVideo(const QString& url) const
{
    const QUrl asUrl(url);
    // File URLs become local paths; any other text, plain paths included, passes through
    // unchanged.
    const QString path = asUrl.isLocalFile() ? asUrl.toLocalFile() : url;
    return presets_.titleForVideo(path, bundleDirectory_);
}

} // namespace dp
