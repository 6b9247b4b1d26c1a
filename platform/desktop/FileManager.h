#pragma once

#include <QString>
#include <QStringList>

namespace dp {

// The desktop's file manager, asked to show a file.
class FileManager {
public:
    virtual ~FileManager() = default;

    // Opens a file manager window on the folder of the file at `path` (an absolute path) with the file selected;
    // when no file manager can do that, the folder is opened in the desktop's default way. Never blocks.
    virtual void showItem(const QString& path) = 0;
};

} // namespace dp
