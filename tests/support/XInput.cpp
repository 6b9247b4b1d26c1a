/*
 * Drives pointer and keyboard input on an X display by running xdotool once per call with DISPLAY
 * set to that display, reporting whether it exited normally with status 0. Pointer actions chain
 * several xdotool commands, most starting with a mousemove to the given point.
 */
#include "tests/support/XInput.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>

namespace dp::test {

namespace {

bool xdotool(const QString& display, const QStringList& arguments)
{
    QProcess xdotool;
    // DISPLAY is changed only in the child's environment, so the test process keeps its own
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    // Forwarded channels let xdotool's messages appear in the test's output.
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // Gives up after 10000 ms; a timeout, crash or non-zero exit all give false.
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QStringList moveTo(QPoint at)
{
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

} // namespace

bool typeKeys(const QString& display, const QString& keys)
{
    return xdotool(display, {QStringLiteral("key"), keys});
}

bool moveMouse(const QString& display, QPoint at)
{
    return xdotool(display, moveTo(at));
}

bool click(const QString& display, QPoint at, int button)
{
    return xdotool(display, moveTo(at) + QStringList{QStringLiteral("click"), QString::number(button)});
}

bool scroll(const QString& display, QPoint at, int notches)
{
    // Button 5 turns the wheel down and 4 up; e.g. notches -3 give "click --repeat 3 --delay 10
    // 4".
    const QString button = notches > 0 ? QStringLiteral("5") : QStringLiteral("4");
    return xdotool(display, moveTo(at) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                                     QString::number(std::abs(notches)), QStringLiteral("--delay"),
                                                     QStringLiteral("10"), button});
}

bool pressButton(const QString& display)
{
    return xdotool(display, {QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool releaseButton(const QString& display)
{
    return xdotool(display, {QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool drag(const QString& display, QPoint from, QPoint to)
{
    // One xdotool run carries move, press, move and release as chained commands, so they go out in
    // that order.
    return xdotool(display, moveTo(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + moveTo(to) +
                                QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
}

} // namespace dp::test
