/*
 * Builds the About dialog as a fixed-size column: the program icon, its name in bold, its version,
 * and the credits line in a dimmer text colour. makeLabel gives each text line its size, weight
 * and centring. showAboutPanel keeps a single panel behind a guarded pointer. It makes the panel
 * on the first call and marks it to be deleted when closed, so a later call either brings the
 * living panel forward or makes a new one.
 */
#include "app/AboutPanel.h"

#include "ui/controls/AppInfo.h"
#include "ui/controls/ApplicationIcon.h"

#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace dp {

namespace {

// Starts from the label's own font and changes only the pixel size and weight, so the family and
// the other attributes stay those of the platform.
QLabel* makeLabel(const QString& text, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent)
    // A title and a close button, neither minimise nor zoom.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About Driftpane"));
    setWindowIcon(QIcon(QString(applicationIconPath)));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    // The icon is rendered at 64 by 64 in the Normal mode.
    icon->setPixmap(QIcon(QString(applicationIconPath)).pixmap(64, 64, QIcon::Normal));
    icon->setAlignment(Qt::AlignHCenter);

    QLabel* name = makeLabel(QStringLiteral("Driftpane"), 14, true, this);
    name->setObjectName(QStringLiteral("name"));
    QLabel* version = makeLabel(QStringLiteral("Version ") + appVersionString(), 11, false, this);
    version->setObjectName(QStringLiteral("version"));
    QLabel* creditsLine = makeLabel(QString(credits), 11, false, this);
    creditsLine->setObjectName(QStringLiteral("credits"));
    // The secondary text colour: the window's text colour at a little over half its strength.
    QPalette secondary = creditsLine->palette();
    QColor text = secondary.color(QPalette::WindowText);
    text.setAlphaF(0.55f);
    secondary.setColor(QPalette::WindowText, text);
    creditsLine->setPalette(secondary);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 20);
    layout->setSpacing(4);
    layout->addWidget(icon);
    layout->addSpacing(8);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(10);
    layout->addWidget(creditsLine);
    // With SetFixedSize the dialog takes its layout's size hint and can't be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showAboutPanel()
{
    // QPointer clears itself when WA_DeleteOnClose deletes the panel on closing, so the check
    // below then makes a fresh one.
    static QPointer<AboutPanel> panel;
    if (!panel) {
        panel = new AboutPanel;
        panel->setAttribute(Qt::WA_DeleteOnClose);
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
}

} // namespace dp
