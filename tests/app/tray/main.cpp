#include "tests/support/RunOnPrivateDisplay.h"

#include <QByteArray>

int main(int argc, char** argv)
{
    // With no session bus to offer a StatusNotifier host, Qt docks the icon through the X tray protocol, which
    // trayer speaks. A dead address also keeps the bus library from starting a bus of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/driftpane-tray-test-bus");
    return dp::test::runTestsOnPrivateDisplay(argc, argv, QSize(800, 600));
}
