#pragma once

#include "platform/desktop/FileManager.h"

#include <QStringList>

namespace dp {

// Remembers what it was asked to show.
class FakeFileManager final : public FileManager {
public:
    void showItem(const QString& path) override { shown << path; }
    QStringList shown;
};

} // namespace dp
