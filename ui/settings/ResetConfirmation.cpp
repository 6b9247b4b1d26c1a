#include "ui/settings/ResetConfirmation.h"

#include <QApplication>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWindow>

namespace dp {

namespace {

// The program's widget that is this top-level window; null when it is a window of its own (a bare Qt Quick view).
QWidget* widgetOf(QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

} // namespace

ResetConfirmation::ResetConfirmation(QObject* parent) : QObject(parent) {}

ResetConfirmation::~ResetConfirmation()
{
    if (box_ && ownsBox_) {
        box_->disconnect(this); // no "closed" from a half-destroyed object
        delete box_;
    }
}

QWindow* ResetConfirmation::ownerWindow() const
{
    auto* item = qobject_cast<QQuickItem*>(parent());
    QWindow* window = item ? item->window() : nullptr;
    // A view inside a widget window (the dashboard's) is a child of that window.
    while (window && window->parent())
        window = window->parent();
    return window;
}

void ResetConfirmation::open()
{
    if (box_) {
        box_->raise();
        box_->activateWindow();
        return;
    }
    QWindow* owner = ownerWindow();
    QWidget* ownerWidget = owner ? widgetOf(owner) : nullptr;
    // With a widget for a parent the warning is transient for its window and goes with it.
    auto* box = new QMessageBox(ownerWidget);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QStringLiteral("Driftpane"));
    box->setText(QStringLiteral("Reset all settings?"));
    box->setInformativeText(QStringLiteral("Playback, look and automation settings go back to their defaults. "
                                           "Your video library stays as it is."));
    QPushButton* reset = box->addButton(QStringLiteral("Reset"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(reset);
    // The answer is the warning's own: it holds on to the controller, not to this object.
    connect(box, &QMessageBox::buttonClicked, box, [controller = controller_, reset](QAbstractButton* button) {
        if (button == reset && controller)
            controller->resetAllSettings();
    });
    connect(box, &QObject::destroyed, this, &ResetConfirmation::isOpenChanged);
    if (owner && !ownerWidget) {
        box->winId();
        box->windowHandle()->setTransientParent(owner);
        connect(owner, &QObject::destroyed, box, [box] { delete box; });
    }
    ownsBox_ = owner == nullptr;
    box_ = box;
    emit isOpenChanged();
    // show(), not QDialog::open(): that would make it modal for its parent window alone.
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace dp
