/*
 * Runs xdotool once against the given display and reports whether it finished and succeeded.
 */
#include "tests/e2e/Keyboard.h"

#include <QProcess>

namespace dp::test {

bool typeKeys(const QString& display, const QString& keys)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    // At most ten seconds are waited; a timeout, crash or nonzero exit status all give false.
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

} // namespace dp::test
