/*
 * Builds the message that tells the user which stored data couldn't be read at start and where its
 * old copy was kept.
 */
#include "engine/UnreadableSettingsMessage.h"

namespace dp {

QString unreadableSettingsMessage(const UnreadableSettings& found)
{
    if (!found.settingsMovedTo.isEmpty())
        return QStringLiteral("Your settings file couldn't be read, so Driftpane started with its defaults. The old "
                              "file was kept as ") +
               found.settingsMovedTo + QLatin1Char('.');
    // With no settings file name, the message says "the settings" instead.
    if (!found.libraryKeptAs.isEmpty())
        return QStringLiteral("Your library couldn't be read, so Driftpane started with an empty one. The old library "
                              "was kept under the name ") +
               QChar(0x201C) + found.libraryKeptAs + QChar(0x201D) + QStringLiteral(" in ") +
               (found.settingsFile.isEmpty() ? QStringLiteral("the settings") : found.settingsFile) + QLatin1Char('.');
    // An empty result means there is nothing to tell.
    return {};
}

} // namespace dp
