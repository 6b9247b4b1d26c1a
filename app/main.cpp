#include "app/AppDelegate.h"
#include "app/ProgramServices.h"
#include "platform/desktop/BusThreadExit.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/foundation/StepLog.h"
#include "ui/QmlModules.h"
#include "ui/controls/ApplicationIcon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QIcon>
#include <QUrl>

namespace {

// Files named on the command line, as absolute paths or file URLs (a running instance may have another working
// folder). Options are left out.
QStringList filesFromArguments(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1String("--")))
            continue;
        if (argument.contains(QLatin1String("://")))
            files << argument;
        else
            files << QDir::current().absoluteFilePath(argument);
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    dp::logStep("program-loaded");
    dp::waitForTheBusThreadAtExit();
    QApplication app(argc, argv);
    dp::logStep("application-made");
    QApplication::setApplicationName(QStringLiteral("Driftpane"));
    QApplication::setApplicationVersion(QStringLiteral(DRIFTPANE_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    dp::ui::chooseSceneGraphBackend();

    const QStringList arguments = QApplication::arguments();
    const QStringList files = filesFromArguments(arguments);

    dp::SingleInstance instance(QDBusConnection::sessionBus());
    dp::noteTheBusThread(QDBusConnection::sessionBus());
    if (instance.claim(files) == dp::SingleInstance::Role::handedOver)
        return 0;
    dp::logStep("bus-name-claimed");

    // Made here, the icon's drawing code is loaded before the media module is: loading one waits for the other.
    const QIcon applicationIcon(QString(dp::applicationIconPath));
    dp::ProgramServices services(&app, QApplication::applicationDirPath(), arguments);
    dp::logStep("services-made");
    dp::AppDelegate delegate(services);
    QObject::connect(&instance, &dp::SingleInstance::openRequested, &delegate, [&delegate](const QStringList& paths) {
        if (paths.isEmpty())
            delegate.applicationShouldHandleReopen();
        else
            delegate.applicationOpenURLs(paths);
    });

    // Every window made before it would draw the icon at each of its sizes, the wallpaper's too, just before its
    // first picture: the program's windows get it once the launch is finished, before the first of them is built.
    QObject::connect(&delegate, &dp::AppDelegate::launchFinished, &app,
                     [&applicationIcon] { QApplication::setWindowIcon(applicationIcon); });
    delegate.applicationDidFinishLaunching(files);
    dp::logStep("launch-steps-done");
    return QApplication::exec();
}
