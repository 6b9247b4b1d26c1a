#pragma once

#include "platform/desktop/DesktopPictures.h"
#include "platform/foundation/Locations.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/x11/Screens.h"

#include <QString>
#include <QStringList>

namespace dp {

// Removes, once per user, the folders, images and settings that older versions left behind. Runs first thing
// at launch, before anything reads a setting. Main thread only.
class LegacyCleanup {
public:
    LegacyCleanup(UserDefaults& defaults, const Locations& locations, SystemLog& log, const Screens& screens,
                  const DesktopPictures& desktopPictures);

    static QString markerKey() { return QStringLiteral("driftpane_legacy_cleanup_v3_1"); }
    static QStringList obsoleteDefaultsKeys();

    void runIfNeeded();

    void removeLockScreenPosters();
    void removeObsoleteDefaults();
    void removeObsoleteCaches();

private:
    UserDefaults& defaults_;
    const Locations& locations_;
    SystemLog& log_;
    const Screens& screens_;
    const DesktopPictures& desktopPictures_;
};

} // namespace dp
