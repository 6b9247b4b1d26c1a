#include "tests/support/PrivateDisplay.h"

namespace dp::test {

// -displayfd: the server chooses a free display and writes its number to our standard output.
PrivateDisplay::PrivateDisplay(QSize size)
    : server_(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                       QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())})
{
    if (!server_.firstLine().isEmpty())
        name_ = QLatin1Char(':') + server_.firstLine();
}

} // namespace dp::test
