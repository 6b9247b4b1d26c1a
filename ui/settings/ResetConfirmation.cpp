#include "ui/settings/ResetConfirmation.h"

#include <QPushButton>

namespace dp {

ResetConfirmation::ResetConfirmation(QObject* parent) : QObject(parent) {}

ResetConfirmation::~ResetConfirmation()
{
    if (box_) {
        box_->disconnect(this);
        delete box_;
    }
}

void ResetConfirmation::open()
{
    if (box_) {
        box_->raise();
        box_->activateWindow();
        return;
    }
    auto* box = new QMessageBox;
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
    connect(box, &QMessageBox::buttonClicked, this, [this, reset](QAbstractButton* button) {
        if (button == reset)
            emit confirmed();
    });
    connect(box, &QObject::destroyed, this, &ResetConfirmation::isOpenChanged);
    box_ = box;
    emit isOpenChanged();
    box->open();
    box->raise();
    box->activateWindow();
}

} // namespace dp
