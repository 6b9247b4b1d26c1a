#pragma once

#include <QImage>
#include <functional>

namespace dp::test {

// The whole screen of the display Qt runs on, as RGB32.
QImage grabScreen();
// Processes events until `done` holds or `timeoutMs` have passed; gives whether it held.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 3000);

} // namespace dp::test
