#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace dp {

// The shell's own settings, which the Settings page changes beside the controller's: the login item and the switch
// of the global keyboard shortcuts.
class ShellSwitches {
public:
    virtual ~ShellSwitches() = default;

    // Whether the session opens the program at login.
    virtual bool launchAtLogin() const = 0;
    // Nothing on success; on failure the message for the user.
    virtual std::optional<QString> setLaunchAtLogin(bool on) = 0;
    virtual bool globalHotkeysEnabled() const = 0;
    // Stores the switch, then grabs the keys again, or releases them all.
    virtual void setGlobalHotkeysEnabled(bool on) = 0;
};

// What the pages ask of the program's shell (the application delegate, which the views can't see): each call
// becomes a signal that the shell answers. The shell's own settings are read and changed through its switches.
class ShellActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the program makes the shell's actions")
public:
    using QObject::QObject;

    // Plays what the user dropped or opened (a drop's `urls` as they come): one alone, several as a playlist;
    // nothing playable becomes the controller's error text.
    Q_INVOKABLE void openVideos(const QList<QUrl>& urls)
    {
        QStringList texts;
        for (const QUrl& url : urls)
            texts << (url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
        emit openVideosRequested(texts);
    }
    // The "Choose Videos" panel, whose chosen files are played like openVideos.
    Q_INVOKABLE void chooseVideos() { emit chooseVideosRequested(); }
    // Opens the desktop's file manager on the video's folder with the video selected.
    Q_INVOKABLE void showInFileManager(const QString& path) { emit showInFileManagerRequested(path); }

    // The shell's switches; null until the shell gives them.
    ShellSwitches* switches() const { return switches_; }
    void setSwitches(ShellSwitches* switches) { switches_ = switches; }

signals:
    // Local files as paths, anything else as its URL.
    void openVideosRequested(const QStringList& urls);
    void chooseVideosRequested();
    void showInFileManagerRequested(const QString& path);

private:
    ShellSwitches* switches_ = nullptr;
};

} // namespace dp
