#pragma once

#include <QString>

namespace dp {

// What couldn't be read at start, and where its old copy was kept.
struct UnreadableSettings {
    // The settings file the program reads; empty for settings kept without a file.
    QString settingsFile;
    // Where that file was moved because it couldn't be read; empty when it was read.
    QString settingsMovedTo;
    // The setting the stored library was kept under because it couldn't be read; empty when it was read.
    QString libraryKeptAs;
};

// The message that tells the user what couldn't be read and where the old copy is; empty when everything was read.
// An unreadable settings file is told first: nothing stored in it could be read.
QString unreadableSettingsMessage(const UnreadableSettings& found);

} // namespace dp
