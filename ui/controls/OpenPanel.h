#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QFileDialog>
#include <QtQml/qqmlregistration.h>

namespace dp {

// A dialog for choosing video files that never blocks: open() shows it and returns; the choice comes later as
// `chosen`. It belongs to whoever made it: when that goes, the dialog goes with it and reports nothing.
//
//     OpenPanel { id: panel; prompt: "Add"; onChosen: (paths) => library.add(paths) }
class OpenPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER title_)
    Q_PROPERTY(QString message MEMBER message_)
    Q_PROPERTY(QString prompt MEMBER prompt_)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
public:
    explicit OpenPanel(QObject* parent = nullptr);
    ~OpenPanel() override;

    void setTitle(const QString& title) { title_ = title; }
    void setMessage(const QString& message) { message_ = message; }
    void setPrompt(const QString& prompt) { prompt_ = prompt; }
    bool isOpen() const { return dialog_ != nullptr; }
    // The dialog while it is open, for tests.
    QFileDialog* dialog() const { return dialog_; }

    // The filters the dialog offers, the first chosen when it opens: every video file the program takes (MPEG-4 and
    // QuickTime named first), then any file.
    static QStringList nameFilters();

    // Shows the dialog (brings it forward when it is open already).
    Q_INVOKABLE void open();
    // Closes it as if cancelled.
    Q_INVOKABLE void close();

signals:
    // The files the user confirmed, as absolute paths, in the order chosen.
    void chosen(const QStringList& paths);
    void cancelled();
    void isOpenChanged();

private:
    QString title_ = QStringLiteral("Choose Videos");
    QString message_;
    QString prompt_ = QStringLiteral("Open");
    QPointer<QFileDialog> dialog_;
};

} // namespace dp
