#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The warning that asks before every setting goes back to its default. It never blocks: open() shows it, modal
// for the whole application, and returns; "Reset" (the default button) comes later as `confirmed`, anything else
// does nothing. It belongs to whoever made it: when that goes, the warning goes with it and reports nothing.
//
//     ResetConfirmation { id: confirm; onConfirmed: controller.resetAllSettings() }
class ResetConfirmation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
public:
    explicit ResetConfirmation(QObject* parent = nullptr);
    ~ResetConfirmation() override;

    bool isOpen() const { return box_ != nullptr; }
    // The warning while it is open, for tests.
    QMessageBox* box() const { return box_; }

    // Shows the warning (brings it forward when it is open already).
    Q_INVOKABLE void open();

signals:
    void confirmed();
    void isOpenChanged();

private:
    QPointer<QMessageBox> box_;
};

} // namespace dp
