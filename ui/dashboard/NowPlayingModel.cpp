/*
 * Follows a controller and a library, either of which may be null or replaced at any time, to keep
 * two values for the now-playing view: whether the current video is a favourite, and which mood
 * preset the current look matches. Each setter drops the old connections, connects the new
 * object's change signals to the matching update, and recomputes at once. The updates emit only
 * when their value changes.
 */
#include "ui/dashboard/NowPlayingModel.h"

#include "engine/MoodPreset.h"
#include "engine/WallpaperController.h"
#include "library/VideoLibraryManager.h"
#include "ui/dashboard/NowPlayingTexts.h"

namespace dp {

NowPlayingModel::NowPlayingModel(QObject* parent) : QObject(parent) {}

void NowPlayingModel::setController(WallpaperController* controller)
{
    if (controller_ == controller)
        return;
    // std::exchange empties the list while its old connections are cut, so a new controller starts
    // with only its own.
    for (const QMetaObject::Connection& connection : std::exchange(controllerConnections_, {}))
        disconnect(connection);
    controller_ = controller;
    if (controller_) {
        using C = WallpaperController;
        controllerConnections_ << connect(controller_, &C::currentVideoURLChanged, this, &NowPlayingModel::updateFavorite);
        // The settings that make the look.
        for (auto changed : {&C::wallpaperBrightnessChanged, &C::blurRadiusChanged, &C::saturationChanged,
                             &C::grainAmountChanged, &C::vignetteAmountChanged, &C::tintColorHexChanged,
                             &C::tintIntensityChanged})
            controllerConnections_ << connect(controller_, changed, this, &NowPlayingModel::updateMood);
    }
    emit controllerChanged();
    updateFavorite();
    updateMood();
}

void NowPlayingModel::setLibrary(VideoLibraryManager* library)
{
    if (library_ == library)
        return;
    disconnect(libraryConnection_);
    library_ = library;
    if (library_)
        libraryConnection_ = connect(library_, &VideoLibraryManager::itemsChanged, this, &NowPlayingModel::updateFavorite);
    emit libraryChanged();
    updateFavorite();
}

QString NowPlayingModel::moodName() const
{
    // An empty match stands for no preset; the name for that case comes from moodName given
    // nullopt.
    return matchingMood_.isEmpty() ? dp::moodName(std::nullopt) : matchingMood_;
}

QString NowPlayingModel::favoriteIcon() const
{
    return isFavorite_ ? QStringLiteral("heart.fill") : QStringLiteral("heart");
}

void NowPlayingModel::toggleFavorite()
{
    // Does nothing without both objects or without a current video.
    if (controller_ && library_ && !controller_->currentVideoURL().isEmpty())
        library_->toggleFavorite(controller_->currentVideoURL());
}

void NowPlayingModel::applyMood(const QString& name)
{
    // Text that is not a mood's raw value is ignored.
    if (const std::optional<MoodPreset> mood = moodFromRawValue(name); mood && controller_)
        controller_->applyMood(*mood);
}

void NowPlayingModel::updateFavorite()
{
    bool favorite = false;
    if (controller_ && library_ && !controller_->currentVideoURL().isEmpty())
        if (const std::optional<qsizetype> index = library_->index(controller_->currentVideoURL()))
            favorite = library_->items().at(*index).isFavorite;
    // Emits only on a real change, so repeated controller or library signals don't set off the
    // view's bindings again.
    if (favorite == isFavorite_)
        return;
    isFavorite_ = favorite;
    emit isFavoriteChanged();
}

void NowPlayingModel::updateMood()
{
    const std::optional<MoodPreset> mood = controller_ ? controller_->matchingMood() : std::nullopt;
    const QString name = mood ? rawValue(*mood) : QString();
    if (name == matchingMood_)
        return;
    matchingMood_ = name;
    emit moodNameChanged();
}

} // namespace dp
