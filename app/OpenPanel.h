#pragma once

#include <QStringList>
#include <functional>

namespace dp {

// The "Choose Videos" dialog: one video, or several for a playlist. Gives the chosen files to `chosen` when the
// user confirms; nothing when cancelled.
void runOpenPanel(const std::function<void(const QStringList&)>& chosen);

} // namespace dp
