#include "app/ProgramFoundation.h"
#include "platform/foundation/QuitSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Driftpane"));
    QApplication::setApplicationVersion(QStringLiteral(DRIFTPANE_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    dp::ProgramFoundation services(&app, QApplication::applicationDirPath());

    dp::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &dp::QuitSignals::quitRequested, &app, [] { QApplication::quit(); });

    return QApplication::exec();
}
