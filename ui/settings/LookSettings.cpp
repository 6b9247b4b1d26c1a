/*
 * Tracks which mood the controller's look matches by recomputing on each look property's change
 * signal. It passes mood choices and the reset back to the controller. When the controller is
 * replaced, only the old controller's connections to this object are dropped.
 */
#include "ui/settings/LookSettings.h"

namespace dp {

LookSettings::LookSettings(QObject* parent) : QObject(parent) {}

void LookSettings::setController(WallpaperController* controller)
{
    if (controller == controller_)
        return;
    if (controller_)
        controller_->disconnect(this);
    controller_ = controller;
    if (controller) {
        // Any of these seven changes can make the look match a mood or leave one, so each one
        // recomputes the name.
        for (auto changed : {&WallpaperController::wallpaperBrightnessChanged, &WallpaperController::blurRadiusChanged,
                             &WallpaperController::saturationChanged, &WallpaperController::grainAmountChanged,
                             &WallpaperController::vignetteAmountChanged, &WallpaperController::tintColorHexChanged,
                             &WallpaperController::tintIntensityChanged})
            connect(controller, changed, this, &LookSettings::refresh);
    }
    emit controllerChanged();
    refresh();
}

void LookSettings::refresh()
{
    std::optional<MoodPreset> mood = controller_ ? controller_->matchingMood() : std::nullopt;
    QString name = mood ? rawValue(*mood) : QString();
    // Emits only on a real change. For example, moving from one unmatched look to another keeps
    // the empty name and sends nothing.
    if (name == matchingMood_)
        return;
    matchingMood_ = std::move(name);
    emit matchingMoodChanged();
}

void LookSettings::applyMood(const QString& name)
{
    if (const std::optional<MoodPreset> mood = moodFromRawValue(name); mood && controller_)
        controller_->applyMood(*mood);
}

void LookSettings::resetLook()
{
    if (!controller_)
        return;
    controller_->applyMood(MoodPreset::original);
    controller_->setWallpaperOpacity(1.0);
}

} // namespace dp
