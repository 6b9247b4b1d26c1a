#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace dp {

// What the pages ask of the program's shell (the application delegate, which the views can't see): each call
// becomes a signal that the shell answers.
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

signals:
    // Local files as paths, anything else as its URL.
    void openVideosRequested(const QStringList& urls);
    void chooseVideosRequested();
    void showInFileManagerRequested(const QString& path);
};

} // namespace dp
