#pragma once

class QQmlEngine;

namespace dp::ui {

// Readies an engine for the program's QML modules (Driftpane.Controls, Driftpane.Dashboard, ...), which are compiled
// into the program. Every engine the program or a test makes goes through here.
void prepareEngine(QQmlEngine& engine);

} // namespace dp::ui
