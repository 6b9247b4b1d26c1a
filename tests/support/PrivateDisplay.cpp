#include "tests/support/PrivateDisplay.h"

#include <QProcessEnvironment>

namespace dp::test {

namespace {

QStringList serverArguments(QSize size, int depth)
{
    // -displayfd: the server chooses a free display and writes its number to our standard output once it accepts
    // clients. -noreset: it keeps its state when the last client goes, between one client of a test and the next.
    return {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x%3").arg(size.width()).arg(size.height()).arg(depth)};
}

} // namespace

PrivateDisplay::PrivateDisplay(QSize size, int depth) : server_(QStringLiteral("Xvfb"), serverArguments(size, depth))
{
    if (!server_.firstLine().isEmpty())
        name_ = QLatin1Char(':') + server_.firstLine();
}

void PrivateDisplay::pointQtAtIt() const
{
    qputenv("DISPLAY", name_.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_SCALE_FACTOR");
}

int PrivateDisplay::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name_);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20'000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace dp::test
