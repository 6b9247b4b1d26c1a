#pragma once

#include "platform/desktop/FileManager.h"

#include <QDBusConnection>
#include <QObject>
#include <QUrl>
#include <functional>

namespace dp {

// Shows files through the org.freedesktop.FileManager1 service of the session bus (Nautilus, Dolphin, Nemo,
// Thunar and others answer it). When no file manager answers, or the call fails, the file's folder is handed to
// `openFolder`, which opens it with the desktop's default handler. Main thread only; answers arrive later.
class FreedesktopFileManager final : public QObject, public FileManager {
    Q_OBJECT
public:
    static const QString service;
    static const QString objectPath;
    static const QString interface;
    // How long a file manager may take to start and answer.
    static constexpr int answerTimeoutMs = 15000;

    FreedesktopFileManager(QDBusConnection bus, std::function<void(const QUrl& folder)> openFolder,
                           QObject* parent = nullptr);

    void showItem(const QString& path) override;

private:
    void openFolderOf(const QString& path);

    QDBusConnection bus_;
    std::function<void(const QUrl&)> openFolder_;
};

} // namespace dp
