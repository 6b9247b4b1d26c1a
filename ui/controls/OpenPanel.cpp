/*
 * Builds the file dialog on demand and keeps at most one per panel through a guarded pointer. The
 * dialog's outcome comes back as signals. The dialog deletes itself when it closes. The destructor
 * deletes a dialog that is still open, after cutting its connections so that no signal reaches the
 * panel as it goes.
 */
#include "ui/controls/OpenPanel.h"

#include "platform/foundation/ContentTypes.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMimeDatabase>

namespace dp {

OpenPanel::OpenPanel(QObject* parent) : QObject(parent) {}

QStringList OpenPanel::nameFilters()
{
    // Built once, on the first call: the three MPEG-4 and QuickTime patterns first, then every
    // other "*." pattern of a movie MIME type, without repeats and sorted.
    static const QStringList filters = [] {
        QStringList patterns{QStringLiteral("*.mp4"), QStringLiteral("*.mov"), QStringLiteral("*.m4v")};
        QStringList others;
        for (const QMimeType& type : QMimeDatabase().allMimeTypes())
            if (ContentTypes::isMovieType(type.name()))
                for (const QString& pattern : type.globPatterns())
                    if (pattern.startsWith(QLatin1String("*.")) && !patterns.contains(pattern) &&
                        !others.contains(pattern))
                        others << pattern;
        others.sort();
        patterns << others;
        // Yields e.g. "Videos (*.mp4 *.mov *.m4v ...)" followed by the catch-all filter.
        return QStringList{QStringLiteral("Videos (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'),
                           QStringLiteral("All files (*)")};
    }();
    return filters;
}

OpenPanel::~OpenPanel()
{
    // Closed without a word: whoever asked is gone.
    if (dialog_) {
        dialog_->disconnect(this);
        delete dialog_;
    }
}

void OpenPanel::open()
{
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    auto* panel = new QFileDialog;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog); // the message needs the dialog's own layout
    panel->setWindowTitle(title_);
    panel->setLabelText(QFileDialog::Accept, prompt_);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setNameFilters(nameFilters());
    panel->selectNameFilter(nameFilters().front());
    // The message goes on a new row under the grid, spanning all its columns; when the layout is
    // not a grid the message is not shown.
    if (!message_.isEmpty())
        if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
            grid->addWidget(new QLabel(message_), grid->rowCount(), 0, 1, grid->columnCount());
    connect(panel, &QFileDialog::filesSelected, this, &OpenPanel::chosen);
    connect(panel, &QFileDialog::rejected, this, &OpenPanel::cancelled);
    // WA_DeleteOnClose destroys the dialog however it closes, so isOpen's change is reported from
    // its destruction.
    connect(panel, &QObject::destroyed, this, &OpenPanel::isOpenChanged);
    dialog_ = panel;
    // Emitted before the dialog shows, so handlers of isOpenChanged already see isOpen as true.
    emit isOpenChanged();
    panel->open();
    panel->raise();
    panel->activateWindow();
}

void OpenPanel::close()
{
    if (dialog_)
        dialog_->reject();
}

} // namespace dp
