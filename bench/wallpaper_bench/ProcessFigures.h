#pragma once

#include <QtGlobal>

namespace dp::bench {

// What /proc tells about a running process (all its threads together).
struct ProcessFigures {
    double processorSeconds = 0; // user + system time so far
    double mainThreadSeconds = 0; // the same for the first thread alone (a Qt program's event loop)
    qint64 residentKiB = 0;      // VmRSS
    qint64 peakResidentKiB = 0;  // VmHWM
    qint64 contextSwitches = 0;  // voluntary + involuntary, summed over the threads: how often it woke up
    int threads = 0;
    bool valid = false;
};

ProcessFigures processFigures(qint64 pid);
// The X server this process started (a child named Xvfb); 0 when there is none.
qint64 xServerPid();

} // namespace dp::bench
