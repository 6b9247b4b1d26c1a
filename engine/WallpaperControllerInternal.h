/*
 * Holds the writeDefault overloads, which pick the typed UserDefaults setter from the setting's
 * type, and the bodies of the three state-assignment templates. storeSetting is the only one that
 * persists; assignState and stageState only change fields and signal.
 */
#pragma once

// Shared by the files that implement WallpaperController.
#include "engine/WallpaperController.h"

namespace dp {

inline void writeDefault(UserDefaults& defaults, const QString& key, double value)
{
    defaults.setDouble(key, value);
}
inline void writeDefault(UserDefaults& defaults, const QString& key, bool value)
{
    defaults.setBool(key, value);
}
inline void writeDefault(UserDefaults& defaults, const QString& key, qint64 value)
{
    defaults.setInteger(key, value);
}
inline void writeDefault(UserDefaults& defaults, const QString& key, const QString& value)
{
    defaults.setString(key, value);
}

template <typename T>
bool WallpaperController::storeSetting(T& field, const T& value, const QString& key,
                                       void (WallpaperController::*notify)())
{
    // Whether it changed is taken before the assignment. The value is written to the defaults even
    // when it is equal.
    const bool changed = field != value;
    field = value;
    if (changed)
        emit(this->*notify)();
    writeDefault(foundation_.defaults, key, value);
    return changed;
}

template <typename T>
bool WallpaperController::assignState(T& field, const T& value, void (WallpaperController::*notify)())
{
    if (field == value)
        return false;
    field = value;
    emit(this->*notify)();
    return true;
}

template <typename T>
void WallpaperController::stageState(T& field, const T& value, StateSignal notify, std::vector<StateSignal>& untold)
{
    if (field == value)
        return;
    field = value;
    // The signal is only recorded; the caller sends it later through tell.
    untold.push_back(notify);
}

} // namespace dp
