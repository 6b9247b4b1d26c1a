#pragma once

namespace dp {

// An opt-in record of when the program reaches the steps of its launch, for the launch benchmark: when the
// environment variable DRIFTPANE_STEP_LOG names a file, each call appends one line to it,
//   <monotonic clock, ns> <CPU time of the calling thread, ns> <CPU time of the process, ns>
//   <page faults of the calling thread so far> <waits of the calling thread so far> <thread id> <step>
// where the waits are the thread's voluntary context switches: each answer awaited from the X server or the bus, each
// lock and each sleep counts one, whatever the machine's load.
// Without the variable a call only reads a flag. Any thread may call it; `step` is a fixed text without spaces.
void logStep(const char* step);

} // namespace dp
