/*
 * Runs a modal file dialog drawn by Qt for picking one or more existing files of the listed video
 * types, and passes the selected paths to the callback only when the user accepts.
 */
#include "app/OpenPanel.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace dp {

void runOpenPanel(const std::function<void(const QStringList&)>& chosen)
{
    QFileDialog panel;
    panel.setOption(QFileDialog::DontUseNativeDialog); // the message needs the dialog's own layout
    panel.setWindowTitle(QStringLiteral("Choose Videos"));
    panel.setLabelText(QFileDialog::Accept, QStringLiteral("Set as Wallpaper"));
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setMimeTypeFilters({QStringLiteral("video/mp4"), QStringLiteral("video/quicktime"),
                              QStringLiteral("video/x-m4v"), QStringLiteral("application/octet-stream")});
    // The message goes in a new bottom row spanning every column of the grid; if the layout is not
    // a grid, no message is shown.
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout())) {
        auto* message = new QLabel(QStringLiteral("Pick one video, or several to rotate through as a playlist."));
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    panel.raise();
    panel.activateWindow();
    if (panel.exec() == QDialog::Accepted)
        chosen(panel.selectedFiles());
}

} // namespace dp
