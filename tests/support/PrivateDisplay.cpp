#include "tests/support/PrivateDisplay.h"

#include <QDeadlineTimer>

namespace dp::test {

PrivateDisplay::PrivateDisplay()
{
    server_.setProgram(QStringLiteral("Xvfb"));
    // -displayfd: the server chooses a free display and writes its number to our standard output.
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("640x480x24")});
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start();
    if (!server_.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(10000);
    while (!server_.canReadLine() && !deadline.hasExpired() && server_.state() == QProcess::Running)
        server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    const QString number = QString::fromUtf8(server_.readLine()).trimmed();
    if (!number.isEmpty())
        name_ = QLatin1Char(':') + number;
}

PrivateDisplay::~PrivateDisplay()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

} // namespace dp::test
